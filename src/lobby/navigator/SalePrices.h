#pragma once
// The texts of the persistent-sale button, always in the invariant culture: "$7.50", never
// "$7,50". Pure functions.
#include <cstdint>
#include <string>

namespace Morrowgate::KestroCasino::SalePrices {

// "$" and the amount with two decimals and thousands separators: 1234.5 -> "$1,234.50", -5 -> "$-5.00".
std::string Dollars(double amount);
// Thousands separators, no decimals: 2500000 -> "2,500,000".
std::string Credits(int64_t coins);
// The saving off the original price, rounded to whole percent with "%": (10, 7.5) -> "25%".
// Empty when the original price is not above 0.
std::string Saving(double originalPrice, double price);

} // namespace Morrowgate::KestroCasino::SalePrices
