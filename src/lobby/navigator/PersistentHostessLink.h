#pragma once
// The hostess figure of the persistent-sale button: the component that animates it implements
// this, and the sale button starts it with the sale's type.
#include <cstdint>

namespace Morrowgate::KestroCasino {

class PersistentHostessLink {
public:
    virtual ~PersistentHostessLink() = default;
    virtual void StartAnimations(int32_t saleType) = 0;
    // Shows or hides the figure.
    virtual void SetShown(bool shown) = 0;
};

} // namespace Morrowgate::KestroCasino
