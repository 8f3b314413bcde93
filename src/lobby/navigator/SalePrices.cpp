/*
 * Formats a sale's amounts as button texts, each function working from its arguments alone; digit
 * grouping is left to InvariantFormat, while dollars are split into whole and cents here.
 */
#include "lobby/navigator/SalePrices.h"

#include <cmath>
#include <cstdio>

#include "framework/text/InvariantFormat.h"

namespace Morrowgate::KestroCasino::SalePrices {

using Ostrel::Text::InvariantFormat;

std::string Dollars(double amount) {
    if (!std::isfinite(amount)) return "$" + InvariantFormat::N0(amount);
    // Whole cents, halves away from zero as the price formats round.
    const double cents = std::round(std::fabs(amount) * 100);
    // Splitting after the rounding lets cents carry over: 1.999 becomes 200 cents, so whole is 2
    // and fraction 0.
    const double whole = std::floor(cents / 100);
    const int fraction = static_cast<int>(cents - whole * 100);
    char digits[330];
    const int n = std::snprintf(digits, sizeof digits, "%.0f", whole);
    std::string text = InvariantFormat::GroupThousands(std::string_view(digits, static_cast<size_t>(n)));
    char decimals[4];
    std::snprintf(decimals, sizeof decimals, ".%02d", fraction);
    // An amount that rounds to 0 cents loses its sign: -0.004 gives "$0.00".
    const bool negative = amount < 0 && cents > 0;
    return std::string(negative ? "$-" : "$") + text + decimals;
}

std::string Credits(int64_t coins) { return InvariantFormat::N0(coins); }

std::string Saving(double originalPrice, double price) {
    // The negated comparison also refuses a NaN original price.
    if (!(originalPrice > 0) || !std::isfinite(price)) return {};
    return InvariantFormat::N0((originalPrice - price) * 100 / originalPrice) + "%";
}

} // namespace Morrowgate::KestroCasino::SalePrices
