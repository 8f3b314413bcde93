/*
 * Table-driven tests that pin down which texts the parser turns into a number or boolean and which
 * it answers with an empty optional. Each row or direct check passes one text through Integer,
 * Double, Single or Boolean and compares the whole optional, so a refusal is an expected value
 * like any other and no exception is involved. The style argument decides whether surrounding
 * blanks, a leading plus and thousands separators are tolerated. The later tests concentrate on
 * range limits, very long inputs and rounding, where a simple conversion would wrap, overflow or
 * round twice.
 */
#include "framework/text/InvariantParse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace Ostrel::Text {
namespace {

using IntegerStyle = InvariantParse::IntegerStyle;
using FloatStyle = InvariantParse::FloatStyle;

// Pairs an input with its expected result; std::nullopt means the text must be refused, which
// keeps a refusal distinct from a parsed zero or false.
template <class T>
struct Row {
    // Held as std::string rather than a C string so that a row can carry an embedded NUL.
    std::string text;
    std::optional<T> expected;
};

// Serves the failure messages only. std::to_string prints six decimals for a double, so a very
// small result would show as 0.000000 even though the comparison itself is exact.
template <class T>
std::string Shown(const std::optional<T>& value) {
    return value ? std::to_string(*value) : std::string("nothing");
}

// Without a style argument, blanks around the number and one leading sign are accepted, but blanks
// inside it, a second sign, a decimal point, a separator, a hex prefix or an exponent are not.
// Even "1.0" is refused, although its value is whole.
TEST(InvariantParseTest, Int32InTheIntegerStyle) {
    // The minimum is written -2147483647 - 1 because 2147483648 does not fit a 32-bit int, so
    // negating that literal would not give an int. The last row passes a length of 2 to keep the
    // NUL after the digit; without the length the string would end at "1" and be accepted.
    const Row<std::int32_t> rows[] = {
        {"42", 42},
        {" 42 ", 42},
        {"\t-3\r\n", -3},
        {"+7", 7},
        {"-0", 0},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"3000000000", std::nullopt},
        {"99999999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"- 1", std::nullopt},
        {"1 2", std::nullopt},
        {"1.5", std::nullopt},
        {"1.0", std::nullopt},
        {"1,000", std::nullopt},
        {"12abc", std::nullopt},
        {"0x10", std::nullopt},
        {"1e3", std::nullopt},
        {"\xD9\xA1", std::nullopt},
        {std::string("1\0", 2), std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(InvariantParse::Integer<std::int32_t>(row.text), row.expected)
            << "'" << row.text << "' gave " << Shown(InvariantParse::Integer<std::int32_t>(row.text));
}

// Exact drops the tolerance for blanks and for a plus sign, so " 42", "42 " and "+7", all fine in
// the default style, give nothing here.
TEST(InvariantParseTest, ExactIntegersTakeOnlyDigitsAndAMinus) {
    const Row<std::int32_t> rows[] = {
        {"42", 42}, {"-3", -3}, {"0", 0}, {" 42", std::nullopt}, {"42 ", std::nullopt},
        {"+7", std::nullopt}, {"", std::nullopt}, {"-", std::nullopt}, {"4 2", std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(InvariantParse::Integer<std::int32_t>(row.text, IntegerStyle::Exact), row.expected) << row.text;
}

// The range check follows the requested type: one step past a limit must give an empty optional,
// not a wrapped or clamped value. For example, 65535 fits std::uint16_t and 65536 is refused
// instead of becoming 0.
TEST(InvariantParseTest, WiderAndUnsignedIntegersKeepTheirOwnRange) {
    using I64 = std::numeric_limits<std::int64_t>;
    EXPECT_EQ(InvariantParse::Integer<std::int64_t>(" 9223372036854775807"), I64::max());
    EXPECT_EQ(InvariantParse::Integer<std::int64_t>("-9223372036854775808"), I64::min());
    EXPECT_EQ(InvariantParse::Integer<std::int64_t>("9223372036854775808"), std::nullopt);
    EXPECT_EQ(InvariantParse::Integer<std::int64_t>("-9223372036854775809"), std::nullopt);
    EXPECT_EQ(InvariantParse::Integer<std::uint64_t>("18446744073709551615"), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(InvariantParse::Integer<std::uint64_t>("18446744073709551616"), std::nullopt);
    EXPECT_EQ(InvariantParse::Integer<std::uint64_t>("-1"), std::nullopt);
    // A minus is not refused outright for unsigned types. "-0" has the value zero, which is in
    // range, while "-1" above falls below it.
    EXPECT_EQ(InvariantParse::Integer<std::uint64_t>("-0"), 0u);
    EXPECT_EQ(InvariantParse::Integer<std::uint16_t>("65535"), 65535);
    EXPECT_EQ(InvariantParse::Integer<std::uint16_t>("65536"), std::nullopt);
    EXPECT_EQ(InvariantParse::Integer<std::int8_t>("-128"), -128);
    EXPECT_EQ(InvariantParse::Integer<std::int8_t>("128"), std::nullopt);
    // A long run of leading zeros is still a small number.
    EXPECT_EQ(InvariantParse::Integer<std::int32_t>(std::string(100000, '0') + "5"), 5);
}

// The default float style accepts a point with digits on just one side, as in ".5" and "5.", and
// an exponent with an optional sign. At least one mantissa digit is needed, and an exponent mark
// must be followed by digits, so "e5", "1e" and "1e+" fail.
TEST(InvariantParseTest, DoublesInTheFloatStyle) {
    // The expected values are compared with plain equality, so "2.5E-2" must give the very double
    // that the literal 0.025 denotes. Names for infinity and NaN are refused, and 1e400 is refused
    // as well instead of turning into infinity.
    const Row<double> rows[] = {
        {"250", 250.0},
        {" 250 ", 250.0},
        {"+250", 250.0},
        {"-1.5", -1.5},
        {".5", 0.5},
        {"5.", 5.0},
        {"1e3", 1000.0},
        {"2.5E-2", 0.025},
        {"1e+2", 100.0},
        {"\n-0.125\t", -0.125},
        {"1,000", std::nullopt},
        {".", std::nullopt},
        {"-.", std::nullopt},
        {"e5", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1 000", std::nullopt},
        {"- 1", std::nullopt},
        {"++1", std::nullopt},
        {"NaN", std::nullopt},
        {"Infinity", std::nullopt},
        {"-Infinity", std::nullopt},
        {"inf", std::nullopt},
        {"0x1p3", std::nullopt},
        {"1d", std::nullopt},
        {"1e400", std::nullopt},
        {"-1e400", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(InvariantParse::Double(row.text), row.expected)
            << "'" << row.text << "' gave " << Shown(InvariantParse::Double(row.text));
}

// Separators are skipped without checking the group size, so "12,34" reads as 1234 and "1,,000" as
// 1000. They count only after a first digit and before the point or exponent: ",5", "1,000.5,0"
// and "1e1,0" are all refused.
TEST(InvariantParseTest, ThousandsSeparatorsOnlyInTheStyleThatAllowsThem) {
    const Row<double> rows[] = {
        {"1,000", 1000.0},
        {"1,000.5", 1000.5},
        {" +2,500 ", 2500.0},
        {"-1,234", -1234.0},
        {"12,34", 1234.0},
        {"1,,000", 1000.0},
        {"1,.5", 1.5},
        {"1,", 1.0},
        {"1,000e3", 1e6},
        {",5", std::nullopt},
        {"-,5", std::nullopt},
        {"1.000,5", std::nullopt},
        {"1,000.5,0", std::nullopt},
        {"1e1,0", std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(InvariantParse::Double(row.text, FloatStyle::FloatAndThousands), row.expected)
            << "'" << row.text << "' gave " << Shown(InvariantParse::Double(row.text, FloatStyle::FloatAndThousands));
}

// Exact still allows a minus, a fraction and an exponent, so "-2e3" gives -2000; what it removes
// is the blanks, the plus sign and the separators.
TEST(InvariantParseTest, ExactFloatsTakeNoBlanksPlusOrSeparators) {
    const Row<double> rows[] = {
        {"1.5", 1.5}, {"-2e3", -2000.0}, {"0.25", 0.25}, {" 1.5", std::nullopt}, {"1.5 ", std::nullopt},
        {"+1.5", std::nullopt}, {"1,000", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(InvariantParse::Double(row.text, FloatStyle::Exact), row.expected) << row.text;
}

// The two ends of the range are treated differently: a nonzero text too small for the type gives
// zero, while one too large gives nothing.
TEST(InvariantParseTest, ValuesTooSmallReadAsZeroAndTooLargeAreRefused) {
    auto tiny = InvariantParse::Double("-1e-400");
    ASSERT_TRUE(tiny);
    EXPECT_EQ(*tiny, 0.0);
    // Negative zero compares equal to 0.0, so the equality check above cannot tell whether the
    // sign survived; signbit can.
    EXPECT_TRUE(std::signbit(*tiny));
    EXPECT_EQ(InvariantParse::Double("0." + std::string(100000, '0') + "1"), 0.0);
    EXPECT_EQ(InvariantParse::Double(std::string(100000, '1')), std::nullopt);
    // The exponent has 21 digits, more than a 64-bit integer can hold, so it has to be handled
    // without wrapping. The thousand leading digits raise the magnitude by only about 999 powers
    // of ten, so the result is still zero.
    EXPECT_EQ(InvariantParse::Double(std::string(1000, '1') + "e-999999999999999999999"), 0.0);
    // Here the overlong exponent is positive. The five zeros after the point shift the value by a
    // few powers of ten, far too little to bring it back into range.
    EXPECT_EQ(InvariantParse::Double("0.000001e99999999999999999999"), std::nullopt);
    // A zero mantissa wins over any exponent size, so this must not be refused as too large.
    EXPECT_EQ(InvariantParse::Double("0e99999"), 0.0);
    EXPECT_EQ(InvariantParse::Double("1.7976931348623157e308"), std::numeric_limits<double>::max());
    // The smallest subnormal is about 4.94e-324, so the shorter 4.9e-324 has to round up to it,
    // not fall to zero.
    EXPECT_EQ(InvariantParse::Double("4.9e-324"), std::numeric_limits<double>::denorm_min());
}

// Checks that text goes directly to float. Rounding first to double and then to float can change
// the last bit near a tie.
TEST(InvariantParseTest, SinglesRoundOnceToSinglePrecision) {
    EXPECT_EQ(InvariantParse::Single("0.1"), 0.1f);
    EXPECT_EQ(InvariantParse::Single(" 250"), 250.0f);
    EXPECT_EQ(InvariantParse::Single("1,000", FloatStyle::FloatAndThousands), 1000.0f);
    // 16777217 is 2^24 + 1, halfway between the floats 16777216 and 16777218, and the tie goes to
    // the one with the even significand.
    EXPECT_EQ(InvariantParse::Single("16777217"), 16777216.0f);
    // This text lies slightly above the largest float but rounds to it, so the overflow check must
    // apply to the rounded result.
    EXPECT_EQ(InvariantParse::Single("3.4028235e38"), std::numeric_limits<float>::max());
    EXPECT_EQ(InvariantParse::Single("1e39"), std::nullopt);
    EXPECT_EQ(InvariantParse::Single("1e-50"), 0.0f);
    // Just above the tie between 1 and 1 + 2^-23: through a double it would become the tie and
    // round to even, 1; rounded once it is 1 + 2^-23.
    EXPECT_EQ(InvariantParse::Single("1.000000059604644775390625000001"), 1.0f + std::ldexp(1.0f, -23));
    // Just below the same tie, so it rounds down to 1; with the case above it brackets the tie
    // from both sides.
    EXPECT_EQ(InvariantParse::Single("1.0000000596046447753906249"), 1.0f);
}

// Only the two words count, in any mix of case and with blanks around them; digits, abbreviations
// and trailing characters give nothing.
TEST(InvariantParseTest, BooleansInAnyCaseWithBlanksAround) {
    const Row<bool> rows[] = {
        {"true", true}, {"True", true}, {"TRUE", true}, {" false\t", false}, {"FaLsE", false},
        {"\r\ntrue\n", true}, {"1", std::nullopt}, {"0", std::nullopt}, {"yes", std::nullopt},
        {"", std::nullopt}, {"t", std::nullopt}, {"true1", std::nullopt}, {"tru e", std::nullopt},
        {"truefalse", std::nullopt},
    };
    for (const auto& row : rows) EXPECT_EQ(InvariantParse::Boolean(row.text), row.expected) << row.text;
}

} // namespace
} // namespace Ostrel::Text
