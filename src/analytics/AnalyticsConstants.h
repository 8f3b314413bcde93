#pragma once
// The currency name several reports share.
namespace Morrowgate::KestroCasino::Analytics {

struct AnalyticsConstants {
    static constexpr const char* COINS = "coins";
};

} // namespace Morrowgate::KestroCasino::Analytics
