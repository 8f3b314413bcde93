/*
 * Derives a wire name from a member name by lowering ASCII capitals at its start, whatever the
 * locale.
 */
#include "framework/json/CamelCase.h"

namespace Ostrel::Json {
namespace {

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
char Lower(char c) { return IsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

std::string ToCamelCase(std::string_view name) {
    std::string out(name);
    if (out.empty() || !IsUpper(out[0])) return out;
    std::size_t run = 0;
    while (run < out.size() && IsUpper(out[run])) ++run;
    std::size_t lowered = run;
    // In "IDToken" the run is 3 and 'o' follows, so only two letters are lowered.
    if (run > 1 && run < out.size() && IsLower(out[run])) lowered = run - 1;
    for (std::size_t i = 0; i < lowered; ++i) out[i] = Lower(out[i]);
    return out;
}

} // namespace Ostrel::Json
