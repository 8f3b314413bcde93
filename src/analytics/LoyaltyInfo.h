#pragma once
// The player's VIP tier as reports read it. The loyalty controller implements it and registers
// itself; until then no loyalty reply is loaded. Main thread only.
#include <optional>
#include <string>

namespace Morrowgate::KestroCasino {

class LoyaltyInfo {
public:
    virtual ~LoyaltyInfo() = default;

    static LoyaltyInfo* Instance() { return Slot(); }
    // Not owned; null unregisters.
    static void Register(LoyaltyInfo* info) { Slot() = info; }

    // The tier name of the loaded loyalty reply ("" when the reply names none); none when no
    // reply is loaded.
    virtual std::optional<std::string> LoadedTierName() const = 0;

private:
    static LoyaltyInfo*& Slot() {
        static LoyaltyInfo* registered = nullptr;
        return registered;
    }
};

} // namespace Morrowgate::KestroCasino
