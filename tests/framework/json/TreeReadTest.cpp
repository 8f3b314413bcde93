// The fast tree reader against the reference reader (the nlohmann document walked by the same
// Decode): for every text, the same record or the same error message.
#include "Records.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace JsonTest {
namespace {

// Has no operator==, because the tests in this file compare written text rather than records.
struct Leaf {
    std::string Name;
    std::int32_t Count = 0;
    static constexpr auto Members() {
        return std::tuple{Json::Field("Name", &Leaf::Name), Json::Field("Count", &Leaf::Count)};
    }
};

// Orders keys without regard to case, so that which of two case variants a map keeps shows.
struct FoldedLess {
    bool operator()(const std::string& a, const std::string& b) const {
        // A and a count as equal here, so a map with this order holds one entry for both. The
        // casts are needed because std::tolower is undefined for negative char values.
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
        });
    }
};

// Every kind of member the record reader reads.
struct Every {
    bool Flag = false;
    // std::int8_t and std::uint8_t are character types in C++, yet they must be read as numbers,
    // such as -128 and 255.
    std::int8_t Tiny = 0;
    std::uint8_t Byte = 0;
    std::int16_t Short = 0;
    std::uint16_t Word = 0;
    std::int32_t Int = 0;
    std::uint32_t Natural = 0;
    std::int64_t Long = 0;
    std::uint64_t Huge = 0;
    Tier Level = Tier::Bronze;
    // The defaults here, in Name and in Numbers are not empty, so an outcome shows whether a null
    // or a missing member kept them or wiped them.
    float Scale = 1.5f;
    double Ratio = 0;
    std::string Name = "unnamed";
    std::string Code;
    // Maybe, Shared and Extra are the members that can be absent; a null empties them instead of
    // failing as it does for Int.
    std::optional<std::int32_t> Maybe;
    std::shared_ptr<Leaf> Shared;
    std::vector<std::int64_t> Numbers{7};
    std::vector<Leaf> Leaves;
    std::vector<std::optional<std::string>> Slots;
    Leaf Nested;
    std::optional<Leaf> Extra;
    std::map<std::string, std::string> Texts;
    std::map<std::string, Leaf> LeafMap;
    // Given the keys b, A, a and B, this map ends up with A and B, which come first in byte order.
    // A reader that filled it in text order would keep b and A instead.
    std::map<std::string, std::int32_t, FoldedLess> Folded;
    // The raw members take a value of any kind undecoded, so number kinds, duplicate keys and
    // depth have to come out right without a typed member to check them.
    Json::Document Raw;
    Json::OrderedDocument RawOrdered;
    std::string Id;
    std::string UserID;

    // Each member above must be listed here, or neither reader would touch it and a difference
    // would go unnoticed. Three names exercise special matching: lvl and _id are fixed, and UserID
    // becomes userID.
    static constexpr auto Members() {
        return std::tuple{
            Json::Field("Flag", &Every::Flag),         Json::Field("Tiny", &Every::Tiny),
            Json::Field("Byte", &Every::Byte),         Json::Field("Short", &Every::Short),
            Json::Field("Word", &Every::Word),         Json::Field("Int", &Every::Int),
            Json::Field("Natural", &Every::Natural),   Json::Field("Long", &Every::Long),
            Json::Field("Huge", &Every::Huge),         Json::Field("Level", &Every::Level, "lvl"),
            Json::Field("Scale", &Every::Scale),       Json::Field("Ratio", &Every::Ratio),
            Json::Field("Name", &Every::Name),         Json::Field("Code", &Every::Code),
            Json::Field("Maybe", &Every::Maybe),       Json::Field("Shared", &Every::Shared),
            Json::Field("Numbers", &Every::Numbers),   Json::Field("Leaves", &Every::Leaves),
            Json::Field("Slots", &Every::Slots),       Json::Field("Nested", &Every::Nested),
            Json::Field("Extra", &Every::Extra),       Json::Field("Texts", &Every::Texts),
            Json::Field("LeafMap", &Every::LeafMap),   Json::Field("Folded", &Every::Folded),
            Json::Field("Raw", &Every::Raw),           Json::Field("RawOrdered", &Every::RawOrdered),
            Json::Field("Id", &Every::Id, "_id"),      Json::Field("UserID", &Every::UserID),
        };
    }
};

// The kind of every value of a document, which its written text does not show (0 and 0u).
std::string KindsOf(const Json::Document& document) {
    // Writes the type as one digit, followed by the children in brackets. With nlohmann's
    // numbering, the list [1,-1] gives 2(65): a list holding an unsigned and a signed number.
    std::string kinds(1, static_cast<char>('0' + static_cast<int>(document.type())));
    // Lists and objects alike. For an object the loop visits the values; the keys already show in
    // the written text.
    if (document.is_structured()) {
        kinds += '(';
        for (const auto& item : document) kinds += KindsOf(item);
        kinds += ')';
    }
    return kinds;
}

// Turns a value into text, so that two readers can be compared for types without operator==, and
// an error can be compared in the same way as a record.
template <class T>
std::string Outcome(const T& value) {
    std::string out = Json::Write(value);
    // Has to be if constexpr, because value.Raw would not compile for the other types.
    if constexpr (std::is_same_v<T, Every>) out += " raw kinds " + KindsOf(value.Raw);
    if constexpr (std::is_same_v<T, Json::Document>) out += " kinds " + KindsOf(value);
    return out;
}

// Parses to a document first and decodes that, which never involves the tree. A JsonError becomes
// part of the answer; any other exception escapes and fails the test.
template <class T>
std::string Reference(const std::string& text) {
    try {
        return Outcome(Json::FromDocument<T>(Json::Parse(text)));
    } catch (const Json::JsonError& error) {
        return std::string("error: ") + error.what();
    }
}

// Goes through Json::Read, the entry that callers use, so its answer has to be right whichever
// reader produced it.
template <class T>
std::string ThroughRead(const std::string& text) {
    try {
        return Outcome(Json::Read<T>(text));
    } catch (const Json::JsonError& error) {
        return std::string("error: ") + error.what();
    }
}

// What the tree alone gives, without the reference reader behind it; none when it hands over.
template <class T>
std::optional<std::string> ThroughTreeAlone(const std::string& text) {
    // Build gives nothing for text the tree does not take, for example malformed JSON.
    auto tree = Json::ValueTree::Build(text);
    if (!tree) return std::nullopt;
    // The second place to hand over: the text did become a tree, but a value in it does not fit T,
    // as with text for an integer. No error message is made here; that is left to the reference
    // reader.
    auto value = Json::Detail::TryTree<T>(*tree);
    if (!value) return std::nullopt;
    return Outcome(*value);
}

// Reference means that the tree hands over, not that reading fails. The text "from -0 up" is a
// valid name, yet it is handed over.
enum class Road { Tree, Reference };

struct DiffCase {
    const char* name;
    std::string text;
    Road road; // which reader gives the answer
};

// Lets googletest print the name of a case instead of its bytes.
void PrintTo(const DiffCase& c, std::ostream* os) { *os << c.name; }

// Makes three checks: Read agrees with the reference, the tree on its own agrees whenever it
// answers, and it answers exactly when the case says so. Without the last check, a tree that
// handed over everything would pass unnoticed, and one that took too much would show up only by
// chance.
template <class T>
void ExpectSameAsReference(const DiffCase& c) {
    // The text is cut to 120 characters, since some cases are long runs of digits or brackets.
    SCOPED_TRACE(std::string(c.name) + ": " + c.text.substr(0, 120));
    const std::string reference = Reference<T>(c.text);
    EXPECT_EQ(ThroughRead<T>(c.text), reference);
    const auto alone = ThroughTreeAlone<T>(c.text);
    // Compared separately from Read, so a failure tells whether the tree itself misread the text
    // or the way to the reference went wrong.
    if (alone) EXPECT_EQ(*alone, reference) << "the tree read a different record";
    EXPECT_EQ(alone.has_value(), c.road == Road::Tree) << (alone ? "read by the tree" : "handed over");
}

// Puts core inside depth lists: depth 2 with core 1 gives [[1]].
std::string Nested(int depth, const std::string& core) {
    return std::string(static_cast<std::size_t>(depth), '[') + core + std::string(static_cast<std::size_t>(depth), ']');
}

// The object around raw is a level of its own, so kMaxDepth - 1 lists inside it just reach the
// limit; with an object at the core, too, kMaxDepth - 2 do. Texts with a NUL need an explicit
// length, which has to change with the text. In "NUL inside a number" the literal is split because
// \0 followed by 2 would be read as one octal escape. A row added here must also state its road,
// as a wrong one fails even when the answers agree.
const DiffCase kRecordCases[] = {
    {"empty object", "{}", Road::Tree},
    {"every member",
     R"({"flag":true,"tiny":-128,"byte":255,"short":-32768,"word":65535,"int":-2147483648,)"
     R"("natural":4294967295,"long":-9223372036854775808,"huge":18446744073709551615,"lvl":2,)"
     R"("scale":0.1,"ratio":-2.5e-3,"name":"n","code":"c","maybe":4,"shared":{"name":"s"},)"
     R"("numbers":[1,-2,3],"leaves":[{"name":"a","count":1},{}],"slots":["x",null,3],)"
     R"("nested":{"name":"in","count":9},"extra":{"count":1},"texts":{"k":"v","n":5},)"
     R"("leafMap":{"a":{"name":"x"}},"folded":{"b":1},"raw":{"z":[1,-1,1.5,"t",null,false]},)"
     R"("rawOrdered":{"z":1,"a":[2]},"_id":"i","userID":"u"})",
     Road::Tree},
    {"unknown members are skipped", R"({"nobody":{"deep":[1,{"x":[]}]},"int":1,"id":"not _id"})", Road::Tree},
    // Of duplicate keys the last is kept.
    {"duplicate scalar", R"({"int":1,"int":2})", Road::Tree},
    {"duplicate text", R"({"name":"a","name":"b","name":"c"})", Road::Tree},
    {"duplicate record is replaced, not merged", R"({"nested":{"name":"x"},"nested":{"count":3}})", Road::Tree},
    {"earlier duplicate of a bad kind is never read", R"({"int":"x","int":5})", Road::Tree},
    {"later duplicate of a bad kind", R"({"int":5,"int":"x"})", Road::Reference},
    {"duplicate raw document", R"({"raw":[1],"raw":{"a":1,"a":2,"b":-3}})", Road::Tree},
    {"duplicate in a text map", R"({"texts":{"a":"1","b":2,"a":"3"}})", Road::Tree},
    {"earlier bad duplicate in a map", R"({"leafMap":{"k":{"count":"x"},"k":{"count":1}}})", Road::Reference},
    {"later bad duplicate in a map", R"({"leafMap":{"k":{"count":1},"k":{"count":"x"}}})", Road::Reference},
    {"case-folding map keeps the first key in byte order",
     R"({"folded":{"b":1,"A":2,"a":3,"B":4,"a":5}})", Road::Tree},
    // Without an exact key, the smallest key in byte order among those that match without case.
    {"case variant alone", R"({"INT":4,"NAME":"n","LVL":1,"_ID":"i","USERID":"u"})", Road::Tree},
    {"case variants, smaller first", R"({"INT":1,"Int":2})", Road::Tree},
    {"case variants, smaller last", R"({"Int":2,"iNT":3,"INT":1})", Road::Tree},
    {"case variants with an exact key", R"({"INT":1,"int":3,"Int":2})", Road::Tree},
    {"exact key before its variants", R"({"int":3,"INT":1,"Int":2})", Road::Tree},
    {"duplicated case variant keeps its last", R"({"INT":1,"Int":2,"INT":4})", Road::Tree},
    {"exact key of a bad kind beside good variants", R"({"INT":1,"Int":2,"int":[]})", Road::Reference},
    {"variant not chosen of a bad kind", R"({"INT":1,"Int":"x"})", Road::Tree},
    {"exact key wins over a bad variant", R"({"Int":"x","int":6})", Road::Tree},
    {"fixed and camel-case names in other cases", R"({"_Id":"b","_ID":"a","userid":"c","USERID":"d"})", Road::Tree},
    {"variant of a record member", R"({"NESTED":{"NAME":"a"},"Nested":{"count":2}})", Road::Tree},
    {"keys with escapes", R"({"na\u006de":"escaped key","\u0049NT":8})", Road::Tree},
    // Nulls.
    {"nulls keep or empty",
     R"({"maybe":null,"shared":null,"name":null,"numbers":null,"nested":null,"extra":null,)"
     R"("texts":null,"raw":null,"rawOrdered":null,"leaves":[null],"slots":[null]})",
     Road::Tree},
    {"null bool", R"({"flag":null})", Road::Reference},
    {"null integer", R"({"int":null})", Road::Reference},
    {"null double", R"({"ratio":null})", Road::Reference},
    {"null in a list of numbers", R"({"numbers":[1,null]})", Road::Reference},
    // Every mismatch of kinds.
    {"bool from a number", R"({"flag":1})", Road::Reference},
    {"bool from text", R"({"flag":"true"})", Road::Reference},
    {"bool from a list", R"({"flag":[]})", Road::Reference},
    {"integer from text", R"({"int":"1"})", Road::Reference},
    {"integer from a bool", R"({"int":true})", Road::Reference},
    {"integer from a fraction", R"({"int":1.5})", Road::Reference},
    {"integer from an object", R"({"int":{}})", Road::Reference},
    {"enum from text", R"({"lvl":"gold"})", Road::Reference},
    {"float from text", R"({"scale":"1"})", Road::Reference},
    {"double from a list", R"({"ratio":[1]})", Road::Reference},
    {"text from a bool", R"({"name":false})", Road::Reference},
    {"text from a list", R"({"name":["a"]})", Road::Reference},
    {"text from an object", R"({"code":{}})", Road::Reference},
    {"list from an object", R"({"numbers":{}})", Road::Reference},
    {"list from text", R"({"leaves":"x"})", Road::Reference},
    {"record from a list", R"({"nested":[]})", Road::Reference},
    {"record from a number", R"({"shared":3})", Road::Reference},
    {"map from a list", R"({"texts":[]})", Road::Reference},
    {"map value of a bad kind", R"({"texts":{"a":[]}})", Road::Reference},
    {"bad item deep in a list", R"({"leaves":[{},{"count":1},{"count":"x"}]})", Road::Reference},
    // Numbers.
    {"whole doubles read as integers", R"({"int":3.0,"long":-2e3,"huge":1.8e19,"lvl":1.0})", Road::Tree},
    {"integer limits", R"({"tiny":127,"byte":0,"short":32767,"word":0,"natural":0})", Road::Tree},
    {"signed one beyond", R"({"tiny":128})", Road::Reference},
    {"unsigned below zero", R"({"byte":-1})", Road::Reference},
    {"largest 64-bit", R"({"long":9223372036854775807,"huge":18446744073709551615})", Road::Tree},
    {"2^63 into signed", R"({"long":9223372036854775808})", Road::Reference},
    {"2^63 into unsigned", R"({"huge":9223372036854775808})", Road::Tree},
    {"2^64", R"({"huge":18446744073709551616})", Road::Reference},
    {"below the smallest 64-bit", R"({"long":-9223372036854775809})", Road::Reference},
    {"beyond 64 bits as text", R"({"code":123456789012345678901234567890})", Road::Reference},
    {"beyond 64 bits as a double", R"({"ratio":123456789012345678901234567890})", Road::Reference},
    {"beyond 64 bits in a raw document", R"({"raw":[18446744073709551616]})", Road::Reference},
    {"minus zero as an integer", R"({"int":-0})", Road::Reference},
    {"minus zero into unsigned", R"({"natural":-0})", Road::Reference},
    {"minus zero as text", R"({"code":-0})", Road::Reference},
    {"minus zero in a raw document", R"({"raw":[-0,0]})", Road::Reference},
    {"minus zero as a double", R"({"ratio":-0.0,"scale":-0e0})", Road::Tree},
    {"minus zero after white space", "{\"raw\":[1,\n -0],\"int\": -0}", Road::Reference},
    {"names and dates are not minus zero", R"({"name":"2024-01-05","code":"cat-0","_id":"a-0:b","raw":"x-0"})", Road::Tree},
    {"minus zero look-alike in a text", R"({"name":"from -0 up"})", Road::Reference},
    {"tiny doubles", R"({"ratio":1e-400,"scale":-1e-400,"raw":[4.9e-324,2.2250738585072014e-308]})", Road::Tree},
    {"extreme exponents", R"({"ratio":1e-99999,"scale":0e99999,"raw":[1E+2,1e-2,0.0e-0]})", Road::Tree},
    {"long mantissa", R"({"ratio":0.)" + std::string(700, '0') + R"(1,"raw":[1)" + std::string(300, '0') + ".5e-300]}", Road::Tree},
    {"double beyond range", R"({"ratio":1e400})", Road::Reference},
    {"float beyond range", R"({"scale":3.5e38})", Road::Reference},
    {"numbers as text",
     R"({"name":12,"code":-12,"_id":1.5,"userID":1e21,"texts":{"a":0.1,"b":18446744073709551615,"c":1E2}})",
     Road::Tree},
    {"raw numbers keep their kinds", R"({"raw":[0,1,-1,18446744073709551615,1.0,-2.5e300]})", Road::Tree},
    {"many digits", R"({"ratio":3.14159265358979323846264338327950288,"raw":0.30000000000000004})", Road::Tree},
    // Text.
    {"escapes", R"({"name":"a\"b\\c\/d\b\f\n\r\t\u00e9\ud83d\ude00"})", Road::Tree},
    {"escaped NUL", R"({"name":"x\u0000y","texts":{"\u0000":"z"}})", Road::Tree},
    {"lone surrogate", R"({"name":"\ud800"})", Road::Reference},
    {"unescaped control character", "{\"name\":\"a\tb\"}", Road::Reference},
    {"bad UTF-8", "{\"name\":\"\xff\"}", Road::Reference},
    {"UTF-8 text", "{\"name\":\"\xc3\xa9t\xc3\xa9\"}", Road::Tree},
    {"byte order mark", "\xEF\xBB\xBF{\"int\":1}", Road::Reference},
    // Shape.
    {"deep but allowed", R"({"raw":)" + Nested(Json::kMaxDepth - 1, "1") + "}", Road::Tree},
    {"too deep", R"({"raw":)" + Nested(Json::kMaxDepth, "1") + "}", Road::Reference},
    {"deep but allowed in objects", R"({"raw":)" + Nested(Json::kMaxDepth - 2, R"({"a":1})") + "}", Road::Tree},
    {"too deep in objects", R"({"raw":)" + Nested(Json::kMaxDepth - 1, R"({"a":1})") + "}", Road::Reference},
    // A NUL byte anywhere is refused, as the outside-JSON screen refuses it.
    {"NUL inside a text", std::string("{\"name\":\"a\0b\"}", 14), Road::Reference},
    {"NUL between members", std::string("{\"int\":1,\0\"name\":\"b\"}", 21), Road::Reference},
    {"NUL after the object", std::string("{\"int\":1}\0", 10), Road::Reference},
    {"NUL before the object", std::string("\0{\"int\":1}", 10), Road::Reference},
    {"NUL inside a number", std::string("{\"int\":1\0" "2}", 11), Road::Reference},
    {"lists of records", R"({"leaves":[{"NAME":"a"},{"Count":2},{"name":"c","name":"d"}]})", Road::Tree},
    {"empty containers",
     R"({"numbers":[],"leaves":[],"slots":[],"texts":{},"leafMap":{},"nested":{},"raw":{},"rawOrdered":[]})",
     Road::Tree},
    {"raw ordered document", R"({"rawOrdered":{"z":1,"a":{"y":2,"b":3},"z":4}})", Road::Tree},
    {"white space around", " \r\n\t{ \"int\" : 1 , \"numbers\" : [ 1 , 2 ] }\n ", Road::Tree},
    // Not records.
    {"a list at the top", "[1]", Road::Reference},
    {"text at the top", R"("x")", Road::Reference},
    {"null at the top", "null", Road::Tree},
    {"empty text", "", Road::Reference},
    {"white space only", "  ", Road::Reference},
    {"not JSON", "<html>Bad Gateway</html>", Road::Reference},
    {"trailing bytes", R"({"int":1} x)", Road::Reference},
    {"two documents", R"({"int":1}{"int":2})", Road::Reference},
    {"cut short", R"({"leaves":[{"name":"a")", Road::Reference},
    {"NUL byte", std::string("{\"int\":1}\0{}", 11), Road::Reference},
    {"single quotes", "{'int':1}", Road::Reference},
    {"trailing comma", R"({"int":1,})", Road::Reference},
    {"comment", "{/*c*/\"int\":1}", Road::Reference},
};

// TEST_P needs a suite with a parameter type. Each row runs as a test of its own, so one failure
// does not hide the others.
class TreeReadRecordTest : public ::testing::TestWithParam<DiffCase> {};

TEST_P(TreeReadRecordTest, GivesWhatTheReferenceGives) { ExpectSameAsReference<Every>(GetParam()); }

// No name generator is given, so the tests are numbered by row: the case names contain spaces,
// which googletest does not allow in test names.
INSTANTIATE_TEST_SUITE_P(Texts, TreeReadRecordTest, ::testing::ValuesIn(kRecordCases));

// Uses types other than Every as the target, so lists, maps and single values are also read
// without a record around them.
TEST(TreeReadTest, TopLevelValuesOfEveryKind) {
    // COUNT is matched without case inside a list item, and of the two counts in the third item
    // the last, 3, is kept. One bad item makes the tree hand over the whole list, not just that
    // item.
    const DiffCase lists[] = {
        {"records", R"([{"name":"a"},{"COUNT":2},{"count":1,"count":3}])", Road::Tree},
        {"bad record", R"([{"name":"a"},{"count":true}])", Road::Reference},
        {"empty", "[]", Road::Tree},
    };
    for (const auto& c : lists) ExpectSameAsReference<std::vector<Leaf>>(c);
    // Map keys are not matched without case, so k and K stay apart: k ends as 3 and K as 2.
    const DiffCase maps[] = {
        {"duplicates", R"({"k":1,"K":2,"k":3})", Road::Tree},
        {"whole double", R"({"a":2.0})", Road::Tree},
    };
    for (const auto& c : maps) ExpectSameAsReference<std::map<std::string, std::int32_t>>(c);
    ExpectSameAsReference<std::int64_t>({"negative", " -5 ", Road::Tree});
    ExpectSameAsReference<std::uint64_t>({"minus zero", "-0", Road::Reference});
    // 1e-400 lies below the smallest positive double, about 4.9e-324, and must still be read
    // rather than refused.
    ExpectSameAsReference<double>({"underflow", "1e-400", Road::Tree});
    ExpectSameAsReference<std::string>({"number as text", "1.25e5", Road::Tree});
    ExpectSameAsReference<bool>({"bool", "true", Road::Tree});
    ExpectSameAsReference<Json::Document>({"document", R"({"b":[1,{"c":-1}],"a":0.5,"b":null})", Road::Tree});
    // Two optionals are nested here: the outer one tells whether the tree answered, the inner one
    // is the value read from null.
    ExpectSameAsReference<std::optional<Leaf>>({"null", "null", Road::Tree});
    ExpectSameAsReference<std::shared_ptr<Leaf>>({"record", R"({"Name":"p"})", Road::Tree});
}

// Gives the expected answer for ReadOptional as text, with "none" standing for no value.
std::string OptionalReference(const std::string& text) {
    // ReadOptional as it reads without the tree.
    try {
        // These four characters are the white space JSON allows. An empty text also gives npos, so
        // it counts as blank.
        if (text.find_first_not_of(" \t\r\n") == std::string::npos) return "none";
        auto document = Json::Parse(text);
        // Has to come before decoding: a record decoded from null is a record with its defaults,
        // not an absent one.
        if (document.is_null()) return "none";
        return Outcome(Json::FromDocument<Every>(document));
    } catch (const Json::JsonError& error) {
        return std::string("error: ") + error.what();
    }
}

TEST(TreeReadTest, ReadOptionalGivesWhatTheReferenceGives) {
    // The texts mix absent values, good records, bad members and malformed input. "nul" and the
    // null behind a byte order mark are near misses, which must not be taken for null unless the
    // reference does so too.
    const std::string texts[] = {"", " \r\n", "null", " null ", "{}", R"({"int":2,"INT":3})",
                                 R"({"int":"x"})", "nul", "\xEF\xBB\xBFnull", R"({"natural":-0})", "[]"};
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        std::string read;
        try {
            auto value = Json::ReadOptional<Every>(text);
            // An empty optional becomes the same word that OptionalReference uses, so one text
            // comparison covers no value, a record and an error.
            read = value ? Outcome(*value) : "none";
        } catch (const Json::JsonError& error) {
            read = std::string("error: ") + error.what();
        }
        EXPECT_EQ(read, OptionalReference(text));
    }
}

TEST(TreeReadTest, TheTreeKeepsEveryValueInTextOrder) {
    // Slots are numbered in text order, and a key takes one too: 0 the object, 1 key b, 2 the
    // list, 3 to 5 its numbers, 6 key a, 7 its text, 8 the second key b, 9 the inner object, 10
    // and 11 c with null, 12 and 13 d with true.
    auto tree = Json::ValueTree::Build(R"({"b":[1,-2,2.5],"a":"x","b":{"c":null,"d":true}})");
    ASSERT_TRUE(tree.has_value());
    using Kind = Json::ValueTree::Kind;
    // An ASSERT, so that the indexes used below are known to exist.
    ASSERT_EQ(tree->Size(), 14u);
    EXPECT_EQ(tree->At(0).kind, Kind::Object);
    // Counts members as written, so both b members are included; the tree does not drop
    // duplicates.
    EXPECT_EQ(tree->At(0).count, 3u);
    // One past the last slot inside the object, which here is also the size of the tree.
    EXPECT_EQ(tree->At(0).end, 14u);
    EXPECT_EQ(tree->TextAt(1), "b");
    EXPECT_EQ(tree->At(2).kind, Kind::List);
    // Steps over the list and its three numbers, from slot 2 to slot 6, without visiting them.
    // This is how a value can be skipped whole.
    EXPECT_EQ(tree->After(2), 6u);
    // A whole number without a minus sign is kept as unsigned and a negative one as signed, which
    // keeps the kinds in raw documents the same as in the reference.
    EXPECT_EQ(tree->At(3).kind, Kind::Unsigned);
    EXPECT_EQ(tree->At(4).kind, Kind::Signed);
    EXPECT_EQ(tree->At(4).integer, -2);
    EXPECT_EQ(tree->At(5).kind, Kind::Float);
    EXPECT_EQ(tree->TextAt(7), "x");
    // The first b is still in slot 1, so which of the two counts is settled when a record is read,
    // not when the tree is built.
    EXPECT_EQ(tree->TextAt(8), "b");
    EXPECT_EQ(tree->At(9).kind, Kind::Object);
    EXPECT_EQ(tree->At(13).kind, Kind::True);
    // A trailing comma is malformed, and Build reports that as no tree rather than by throwing.
    EXPECT_FALSE(Json::ValueTree::Build("[1,]").has_value());
}

} // namespace
} // namespace JsonTest
