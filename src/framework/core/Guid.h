#pragma once
// New random identifiers in the usual text form: 32 lower-case hexadecimal digits in groups of
// 8-4-4-4-12 joined by "-", version 4. Any thread.
#include <string>

namespace Ostrel::Core {

std::string NewGuidText();

} // namespace Ostrel::Core
