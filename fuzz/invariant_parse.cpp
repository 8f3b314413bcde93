// Numbers and booleans from outside (stored values, configuration values, analytics parameters)
// through the invariant parse. Each looser style reads what a stricter one reads, to the same
// value; an integer text reads as the same number when read as a float; what is read is finite
// and written back reads the same.
#include <cmath>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "framework/text/InvariantParse.h"

namespace {

using Ostrel::Text::InvariantParse;
using IntegerStyle = InvariantParse::IntegerStyle;
using FloatStyle = InvariantParse::FloatStyle;

// The signed 64-bit reading in the default style is the reference that the other readings are
// compared with. The comparisons run one way where a stricter style or narrower type may refuse
// what the reference accepts.
void Integers(std::string_view text) {
    const auto wide = InvariantParse::Integer<std::int64_t>(text);
    const auto exact = InvariantParse::Integer<std::int64_t>(text, IntegerStyle::Exact);
    if (exact) Fuzz::Check(wide == exact, "an exact integer reads otherwise in the integer style");
    const auto narrow = InvariantParse::Integer<std::int32_t>(text);
    // 3000000000 fits 64 bits but not 32, so an empty narrow result proves nothing; a value that
    // was read must match.
    if (narrow) Fuzz::Check(wide == *narrow, "a 32-bit integer reads otherwise in 64 bits");
    const auto unsignedValue = InvariantParse::Integer<std::uint64_t>(text);
    // Starts from the signed value because 9223372036854775808 fits the unsigned type alone.
    if (wide && *wide >= 0)
        Fuzz::Check(unsignedValue == static_cast<std::uint64_t>(*wide), "a positive integer reads otherwise unsigned");
    if (!wide) return;
    Fuzz::Check(InvariantParse::Integer<std::int64_t>(std::to_string(*wide), IntegerStyle::Exact) == wide,
                "an integer written back does not read the same");
    const auto asFloat = InvariantParse::Double(text);
    // Both sides are doubles, so rounding above 2^53 agrees: 9007199254740993 becomes
    // 9007199254740992 on either side.
    Fuzz::Check(asFloat && *asFloat == static_cast<double>(*wide), "an integer text reads otherwise as a float");
}

// Reads the text in three styles from strict to loose, where a success in one must carry over
// unchanged to the next.
void Floats(std::string_view text) {
    const auto exact = InvariantParse::Double(text, FloatStyle::Exact);
    const auto plain = InvariantParse::Double(text, FloatStyle::Float);
    const auto grouped = InvariantParse::Double(text, FloatStyle::FloatAndThousands);
    for (const auto& value : {exact, plain, grouped})
        if (value) Fuzz::Check(std::isfinite(*value), "a float was read as NaN or an infinity");
    if (exact) Fuzz::Check(plain == exact, "an exact float reads otherwise in the float style");
    if (plain) Fuzz::Check(grouped == plain, "a float reads otherwise when thousands separators are allowed");
    // Without a comma the two styles must agree in both directions, refusals included, which is
    // stronger than the check above.
    if (text.find(',') == std::string_view::npos)
        Fuzz::Check(grouped == plain, "a text without separators reads otherwise with them");
    const auto single = InvariantParse::Single(text, FloatStyle::FloatAndThousands);
    // Holds one way only: 1e39 is a finite double but too large for a single.
    if (single) Fuzz::Check(std::isfinite(*single) && grouped, "a single was read where a double was not");
}

void Booleans(std::string_view text) {
    const auto value = InvariantParse::Boolean(text);
    if (!value) return;
    const std::size_t first = text.find_first_not_of(" \t\n\v\f\r");
    const std::size_t last = text.find_last_not_of(" \t\n\v\f\r");
    // Text of white space alone leaves first at npos and fails before the subtraction counts. For
    // " true " first is 1 and last is 4, giving the 4 letters of true; false needs 5.
    Fuzz::Check(first != std::string_view::npos && last - first + 1 == (*value ? 4u : 5u),
                "a boolean was read from a text that is no true or false");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = Fuzz::Text(data, size);
    // Integers may return early on text that is no integer, and the same text still goes on to the
    // float and boolean checks.
    Integers(text);
    Floats(text);
    Booleans(text);
    return 0;
}
