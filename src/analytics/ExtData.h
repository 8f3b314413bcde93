#pragma once
// The extension data of one report: pairs in the order their keys were first set (a key set
// again keeps its place), each value a text, a boolean, a number or absent.
#include <cstdint>
#include <string>
#include <variant>

#include "framework/core/OrderedMap.h"

namespace Morrowgate::KestroCasino::Analytics {

using ExtValue = std::variant<std::monostate, std::string, bool, std::int64_t, float, double>;
using ExtData = Ostrel::Core::OrderedMap<std::string, ExtValue>;

// The value's text as an event parameter: absent "-", booleans "True" / "False", numbers in
// their shortest round-trip form (invariant).
std::string ParameterText(const ExtValue& value);
// The value's text as an extension value: absent or empty "-", booleans and the texts "True" /
// "False" as "1" / "0", numbers as above.
std::string ExtensionText(const ExtValue& value);

} // namespace Morrowgate::KestroCasino::Analytics
