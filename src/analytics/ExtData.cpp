/*
 * Turns one variant value into text, with a separate spelling for each of two kinds of report
 * field. Both functions visit the variant with a set of lambdas and differ only in how they write
 * booleans and treat text.
 */
#include "analytics/ExtData.h"

#include "framework/text/CompositeFormat.h"

namespace Morrowgate::KestroCasino::Analytics {
namespace {

// Merges several lambdas into one visitor. A non-template lambda wins over the generic one on an
// equal match, so a bool never reaches ToText; only the integer, float and double do.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

} // namespace

std::string ParameterText(const ExtValue& value) {
    return std::visit(Overloaded{[](std::monostate) -> std::string { return "-"; },
                                 [](const std::string& text) { return text; },
                                 [](bool flag) -> std::string { return flag ? "True" : "False"; },
                                 [](auto number) { return Ostrel::Text::ToText(number); }},
                      value);
}

std::string ExtensionText(const ExtValue& value) {
    return std::visit(Overloaded{[](std::monostate) -> std::string { return "-"; },
                                 [](const std::string& text) -> std::string {
                                     // The match is case-sensitive: "True" gives "1", while "true"
                                     // passes through unchanged.
                                     if (text == "True") return "1";
                                     if (text == "False") return "0";
                                     return text.empty() ? "-" : text;
                                 },
                                 [](bool flag) -> std::string { return flag ? "1" : "0"; },
                                 [](auto number) { return Ostrel::Text::ToText(number); }},
                      value);
}

} // namespace Morrowgate::KestroCasino::Analytics
