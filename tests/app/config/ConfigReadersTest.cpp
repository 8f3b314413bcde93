// The typed readers of a configuration group: what each reads, what it refuses, and that a
// refused read leaves the target as it was.
#include <gtest/gtest.h>

#include <locale>
#include <optional>
#include <string>
#include <vector>

#include "app/config/KCConfig.h"
#include "app/config/groups/ConfigGroupLevelUp.h"
#include "app/config/groups/ConfigGroupTosPp.h"
#include "app/config/groups/ConfigGroupUrlLinks.h"
#include "framework/exceptions/Exceptions.h"

namespace {

using Value = std::optional<std::string>;

// Gives the tests a group with no fields of its own, so the readers can be tried directly. The
// name passed to the base is the prefix expected in error messages.
class ProbeGroup final : public Assets::Scripts::Config::KCConfig {
public:
    explicit ProbeGroup(const std::optional<ConfigGroup>& group) : KCConfig("ProbeGroup", group) {}
};

// Builds a record from raw pairs; a key or value may be null, as in a server answer that lacks
// one.
ConfigGroupBase::ConfigGroup Record(std::vector<ConfigGroupBase::KeyValue> pairs) {
    ConfigGroupBase::ConfigGroup group;
    group.Name = "probe";
    group.Data = std::move(pairs);
    return group;
}

// A group holding the one pair "k" = value.
ProbeGroup With(Value value) { return ProbeGroup(Record({{"k", std::move(value)}})); }

// One row of a reader table: the raw value, whether the reader should report success, and the
// result. On a refused row the expected value is ignored, because the target must then equal the
// sentinel.
template <class T>
struct ReadCase {
    Value value;
    bool read;
    T expected; // the target afterwards
    friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << (c.value ? "\"" + *c.value + "\"" : "null"); }
};

// Runs each row against a fresh target preset to the sentinel. The sentinel should differ from the
// expected results; where the two are equal, the row can't show that anything was written. The
// closing check uses a readable value under another key, so only the missing key can cause the
// refusal.
template <class T>
void ExpectReads(const std::vector<ReadCase<T>>& cases, T sentinel) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? "\"" + *c.value + "\"" : std::string("null"));
        T target = sentinel;
        EXPECT_EQ(With(c.value).AssignValueViaKey("k", target), c.read);
        EXPECT_EQ(target, c.read ? c.expected : sentinel);
    }
    T target = sentinel;
    EXPECT_FALSE(With("1").AssignValueViaKey("missing", target)) << "an absent key is never read";
    EXPECT_EQ(target, sentinel);
}

// The target starts as true, so a row such as "0" proves that false was really written. Unknown
// text counts as a successful read of false; only null is refused and leaves the target alone.
TEST(ConfigReaders, FlagIsTrueOnlyForOneAndLowerCaseTrue) {
    ExpectReads<bool>({{"1", true, true},
                       {"true", true, true},
                       {"0", true, false},
                       {"True", true, false},
                       {"TRUE", true, false},
                       {"yes", true, false},
                       {" true", true, false},
                       {"", true, false},
                       {std::nullopt, false, false}},
                      true);
    ExpectReads<bool>({{"false", true, false}, {std::nullopt, false, true}}, true);
}

// Null is a successful read of 0, but empty or blank text is refused. The limits are exact:
// 2147483647 is read and 2147483648 is refused, not wrapped or clamped. "007" gives 7, so a
// leading zero doesn't mean octal.
TEST(ConfigReaders, Int32TakesPlainDecimalsWithBlanksAndSignWithinRange) {
    ExpectReads<int32_t>({{" 42 ", true, 42},
                          {"-3", true, -3},
                          {"+7", true, 7},
                          {"\t12\n", true, 12},
                          {"2147483647", true, 2147483647},
                          {"-2147483648", true, INT32_MIN},
                          {"007", true, 7},
                          {std::nullopt, true, 0},
                          {"2147483648", false, 0},
                          {"3000000000", false, 0},
                          {"1.5", false, 0},
                          {"12abc", false, 0},
                          {"1,000", false, 0},
                          {"4 2", false, 0},
                          {"+-3", false, 0},
                          {"-", false, 0},
                          {"0x10", false, 0},
                          {"", false, 0},
                          {"   ", false, 0}},
                         99);
}

// Digits may be absent on one side of the dot but not on both: ".5" and "5." are read, "." is not.
// "1e400" is refused because it exceeds the range of a double, and "1e" because its exponent has
// no digits.
TEST(ConfigReaders, DoubleTakesPlainDecimalsWithADotWhateverTheLocale) {
    ExpectReads<double>({{"1.5", true, 1.5},
                         {" -0.25 ", true, -0.25},
                         {"+2", true, 2.0},
                         {".5", true, 0.5},
                         {"5.", true, 5.0},
                         {"1e3", true, 1000.0},
                         {"2.5E-1", true, 0.25},
                         {std::nullopt, true, 0.0},
                         {"1,5", false, 0},
                         {"1,000.5", false, 0},
                         {"NaN", false, 0},
                         {"Infinity", false, 0},
                         {"1e400", false, 0},
                         {"1e", false, 0},
                         {".", false, 0},
                         {"0x10", false, 0},
                         {"", false, 0}},
                        -9.0);
}

// A device whose locale writes "1,5" changes nothing.
TEST(ConfigReaders, NumbersIgnoreTheProcessLocale) {
    struct CommaDecimal : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        // The character with value 3 asks for groups of three digits, so this locale would write a
        // thousand as "1.000".
        std::string do_grouping() const override { return "\3"; }
    };
    // The new locale takes ownership of the facet and frees it with its last reference, so no
    // delete is needed.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    double number = -1.0;
    int32_t whole = -1;
    const bool dotRead = With("1.5").AssignValueViaKey("k", number);
    const bool commaRead = With("1,5").AssignValueViaKey("k", number);
    // Under the comma locale "1.000" could pass for one thousand; the reader must still refuse it
    // as a whole number.
    const bool groupedRead = With("1.000").AssignValueViaKey("k", whole);
    // The global locale is restored before the expectations, so a failing check can't leave it
    // changed for later tests.
    std::locale::global(previous);
    EXPECT_TRUE(dotRead);
    EXPECT_DOUBLE_EQ(number, 1.5);
    EXPECT_FALSE(commaRead);
    EXPECT_FALSE(groupedRead);
}

// Text is stored untouched, surrounding blanks included. Null is refused here, whereas the number
// readers turn it into zero.
TEST(ConfigReaders, TextTakesAnyPresentValueTheEmptyOneIncluded) {
    ExpectReads<std::string>({{"https://a.test/?x=1", true, "https://a.test/?x=1"},
                              {"", true, ""},
                              {" padded ", true, " padded "},
                              {std::nullopt, false, ""}},
                             "before");
}

// The cleaned text is split at commas and every piece is kept. "[]" is left with nothing between
// its brackets and still yields one empty piece, not an empty list; "," yields two. Null is
// refused and keeps the old list.
TEST(ConfigReaders, ListDropsBracketsQuotesAndSpacesLowerCasesAndKeepsEmptyPieces) {
    using List = std::vector<std::string>;
    ExpectReads<List>({{"[\"ABC\", \"def\"]", true, {"abc", "def"}},
                       {"[]", true, {""}},
                       {"", true, {""}},
                       {"a,,b", true, {"a", "", "b"}},
                       {"Lucky Reels,GOLD", true, {"luckyreels", "gold"}},
                       {",", true, {"", ""}},
                       {std::nullopt, false, {}}},
                      List{"kept"});
}

// Every row reports success, even unreadable text, so a caller can detect a bad date only by
// comparing with MinDateTime. "26/12/2026" falls there because the month comes first and 26 is no
// month.
TEST(ConfigReaders, DateTimeReadsUsFormsAndTurnsTheRestIntoTheSmallestDate) {
    using namespace std::chrono;
    using DateTime = ConfigGroupBase::DateTime;
    const DateTime afternoon = local_days{2026y / December / 26} + 15h + 4min + 5s;
    const DateTime sentinel = local_days{2000y / January / 1};
    ExpectReads<DateTime>({{"12/26/2026 3:04:05 PM", true, afternoon},
                           {"12/26/2026 15:04:05", true, afternoon},
                           {"2026-12-26T15:04:05", true, afternoon},
                           {"12/26/2026", true, local_days{2026y / December / 26}},
                           {"26/12/2026", true, ConfigValueParsers::MinDateTime},
                           {"not a date", true, ConfigValueParsers::MinDateTime},
                           {std::nullopt, true, ConfigValueParsers::MinDateTime}},
                          sentinel);
}

// Unlike the Assign readers, which return false, GetValue throws for an absent key. FAIL catches
// the case where nothing is thrown.
TEST(ConfigReaders, GetValueNamesTheGroupClassAndTheKey) {
    ProbeGroup probe = With("v");
    EXPECT_EQ(probe.GetValue("k"), "v");
    try {
        probe.GetValue("nope");
        FAIL() << "no error";
    } catch (const Ostrel::Exceptions::ArgumentException& error) {
        EXPECT_STREQ(error.what(), "ProbeGroup.GetValue() - key does not exist: [nope]");
    }
}

TEST(ConfigReaders, AGroupMadeWithoutARecordFailsWithItsOwnClassName) {
    // Returns the exception text, or "no error" if construction succeeds, so each group class
    // needs just one comparison.
    auto message = [](auto make) {
        try {
            make();
        } catch (const Ostrel::Exceptions::ArgumentException& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([] { ConfigGroupUrlLinks group(std::nullopt); }),
              "ConfigGroupUrlLinks.ConfigGroupBase() configGroup passed in was null");
    EXPECT_EQ(message([] { ConfigGroupLevelUp group(std::nullopt); }),
              "ConfigGroupLevelUp.ConfigGroupBase() configGroup passed in was null");
    EXPECT_EQ(message([] { ConfigGroupTosPp group(std::nullopt); }),
              "ConfigGroupTosPp.ConfigGroupBase() configGroup passed in was null");
}

// Of the four pairs, a=1 is kept, the keyless x is dropped, b stays with its null value, and the
// second a is ignored, leaving a=1 and b=null.
TEST(ConfigReaders, ARepeatedKeyKeepsItsFirstPairAndAPairWithoutAKeyIsLeftOut) {
    auto dict = ConfigGroupBase::ConvertDataToDict({{"a", "1"}, {std::nullopt, "x"}, {"b", std::nullopt}, {"a", "2"}});
    std::vector<std::pair<std::string, Value>> pairs(dict.begin(), dict.end());
    EXPECT_EQ(pairs, (std::vector<std::pair<std::string, Value>>{{"a", "1"}, {"b", std::nullopt}}));
}

} // namespace
