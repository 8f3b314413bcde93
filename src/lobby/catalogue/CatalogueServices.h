#pragma once
// What the catalogue needs of the application object: the game-hub client and the session hash.
// The application object implements it and is the current one while it lives; the program and
// tests may supply their own. Main thread only.
#include <string>

#include "server/connection/SupervisorLinks.h"

namespace Ostrel::GameHub {
class GameService;
}

namespace Morrowgate::KestroCasino {

class CatalogueServices : public CurrentLink<CatalogueServices> {
public:
    // Null when there is no client (after quit).
    virtual Ostrel::GameHub::GameService* GameService() const = 0;
    // "" before sign-in.
    virtual std::string AuthHash() const = 0;

protected:
    ~CatalogueServices() = default;
};

} // namespace Morrowgate::KestroCasino
