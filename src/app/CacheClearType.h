#pragma once
// The reasons carried by the three cache-clear events.
namespace Morrowgate::KestroCasino {

struct CacheClearType {
    // The server raised its cache-clear counter.
    static constexpr const char* AUTO = "automatic";
    // The player pressed the clear-cache button.
    static constexpr const char* MANUAL = "manual";
};

} // namespace Morrowgate::KestroCasino
