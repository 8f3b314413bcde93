/*
 * Reads JSON text into the records of Records.h and compares the result with a record built by
 * hand. The success table covers name matching, defaults, nulls and conversions. The error table
 * checks that a message names the place and the kinds involved without repeating the value. The
 * last tests cover ReadOptional and top-level lists and maps.
 */
#include "Records.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace JsonTest {
namespace {

// Starts from a default Sample, so a case states just the members that its text sets, and members
// missing from the text must keep their defaults.
Sample With(const std::function<void(Sample&)>& change) {
    Sample s;
    change(s);
    return s;
}

struct ReadCase {
    const char* name;
    std::string text;
    Sample expected;
};

TEST(RecordReadTest, ReadsMembersByWireName) {
    // An exact wire name beats the same name in another case wherever it stands: of Coins 1, coins
    // 2 and cOINS 3, the 2 is kept. A null keeps the default of a plain member, so Tags still
    // holds "default". A number read into text keeps its digits: 18446744073709551615 would be
    // rounded if it went through a double.
    const ReadCase cases[] = {
        {"empty object keeps constructor values", "{}", Sample{}},
        {"exact names",
         R"({"packageId":"p","hash":"h","_id":"i","coins":3,"chips":-5000000000,"fbUser":true,)"
         R"("scale":2,"ratio":0.5,"level":4,"lType":1,"machineID":"m","tags":["a"]})",
         With([](Sample& s) {
             s.PackageId = "p"; s.Hash = "h"; s.Id = "i"; s.Coins = 3; s.Chips = -5000000000;
             s.FBUser = true; s.Scale = 2; s.Ratio = 0.5; s.Level = 4; s.VipTier = Tier::Silver;
             s.machineID = "m"; s.Tags = {"a"};
         })},
        {"names in another case", R"({"PackageID":"p","COINS":3,"_ID":"i","Machineid":"m","LTYPE":2})",
         With([](Sample& s) {
             s.PackageId = "p"; s.Coins = 3; s.Id = "i"; s.machineID = "m"; s.VipTier = Tier::Gold;
         })},
        {"exact name wins over another case", R"({"Coins":1,"coins":2,"cOINS":3})",
         With([](Sample& s) { s.Coins = 2; })},
        {"unknown members are ignored", R"({"nobody":{"deep":[1,2]},"coins":1,"id":"not _id"})",
         With([](Sample& s) { s.Coins = 1; })},
        {"numbers read as text", R"({"packageId":42,"_id":-1.5,"machineID":18446744073709551615})",
         With([](Sample& s) { s.PackageId = "42"; s.Id = "-1.5"; s.machineID = "18446744073709551615"; })},
        {"whole floats read as integers", R"({"coins":3.0,"chips":-2e3})",
         With([](Sample& s) { s.Coins = 3; s.Chips = -2000; })},
        {"null empties optionals and keeps the rest",
         R"({"hash":null,"level":null,"featured":null,"packageId":null,"tags":null,"counts":null})",
         Sample{}},
        {"nested records, lists, maps and raw documents",
         R"({"items":[{"NAME":"a","count":1},{}],"counts":{"x":1,"Y":2},"featured":{"name":"f"},)"
         R"("extra":[true,{"z":null}]})",
         With([](Sample& s) {
             // The second item is {}, which gives an Item with its own defaults. NAME shows that
             // matching without case also works inside nested records.
             s.Items = {{"a", 1}, {"", 0}};
             // Map keys are data, not member names, so Y keeps its case.
             s.Counts = {{"x", 1}, {"Y", 2}};
             s.Featured = Item{"f", 0};
             s.Extra = nlohmann::json::parse(R"([true,{"z":null}])");
         })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Json::Read<Sample>(c.text), c.expected);
    }
}

struct ErrorCase {
    std::string text;
    const char* fragment;
};

TEST(RecordReadTest, RejectsWhatDoesNotFitWithAClearMessage) {
    // The numbers sit beyond limits: 3000000000 is above the int32 maximum 2147483647, and
    // 9223372036854775808 is one above the int64 maximum. 1e300 fits a double but not a float,
    // while 1e999 fits neither and is refused as JSON. The last text needs its explicit length 23,
    // because a plain literal would end at the NUL. That NUL follows the 11 bytes of the first
    // object, so it is byte 12, counted from 1.
    const ErrorCase cases[] = {
        {"<html><body>Bad Gateway</body></html>", "not valid JSON"},
        {"", "not valid JSON"},
        {R"({"coins":1} trailing)", "not valid JSON"},
        {R"({"coins":)", "not valid JSON"},
        {"[1]", "at the top level: expected an object, found a list"},
        {R"({"coins":"secret-value"})", "at 'coins': expected an integer, found text"},
        {R"({"coins":2.5})", "at 'coins': expected an integer, found a number"},
        {R"({"coins":3000000000})", "at 'coins': number does not fit"},
        {R"({"chips":9223372036854775808})", "at 'chips': number does not fit"},
        {R"({"coins":null})", "at 'coins': expected an integer, found null"},
        {R"({"fbUser":1})", "at 'fbUser': expected true or false, found an integer"},
        {R"({"packageId":true})", "at 'packageId': expected text, found true or false"},
        {R"({"scale":1e300})", "at 'scale': number does not fit a float"},
        {R"({"items":{}})", "at 'items': expected a list, found an object"},
        {R"({"items":[{},{"count":"x"}]})", "at 'items[1].count': expected an integer"},
        {R"({"counts":{"a":"b"}})", "at 'counts.a': expected an integer, found text"},
        {R"({"featured":[]})", "at 'featured': expected an object, found a list"},
        {R"({"extra":)" + std::string(1000, '[') + std::string(1000, ']') + "}", "nested deeper"},
        {R"({"scale":1e999})", "not valid JSON: a number out of range"},
        {std::string("{\"coins\":1}\0{\"coins\":2}", 23), "not valid JSON: a NUL byte at byte 12"},
    };
    for (const auto& c : cases) {
        // Cut to 60 characters because one text holds 2000 brackets.
        SCOPED_TRACE(c.text.substr(0, 60));
        try {
            (void)Json::Read<Sample>(c.text);
            // ADD_FAILURE, unlike FAIL, does not return, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const Json::JsonError& error) {
            std::string message = error.what();
            EXPECT_NE(message.find(c.fragment), std::string::npos) << message;
            // One case holds "secret-value" as its data. Messages may end up in logs, so they must
            // not quote the text they refuse.
            EXPECT_EQ(message.find("secret"), std::string::npos) << message;
        }
    }
}

TEST(RecordReadTest, ReadOptionalGivesNoValueForAnEmptyReply) {
    EXPECT_FALSE(Json::ReadOptional<Sample>("").has_value());
    EXPECT_FALSE(Json::ReadOptional<Sample>(" \r\n").has_value());
    EXPECT_FALSE(Json::ReadOptional<Sample>("null").has_value());
    auto read = Json::ReadOptional<Sample>(R"({"coins":5})");
    // An ASSERT, since reading through an empty optional below would be undefined behaviour.
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->Coins, 5);
    // An unfinished null is malformed, not absent, so it has to throw rather than give no value.
    EXPECT_THROW((void)Json::ReadOptional<Sample>("nul"), Json::JsonError);
}

TEST(RecordReadTest, ReadsTopLevelListsAndMaps) {
    EXPECT_EQ(Json::Read<std::vector<Item>>(R"([{"name":"a"},{"Count":2}])"),
              (std::vector<Item>{{"a", 0}, {"", 2}}));
    EXPECT_EQ((Json::Read<std::map<std::string, std::string>>(R"({"k":"v","n":1})")),
              (std::map<std::string, std::string>{{"k", "v"}, {"n", "1"}}));
}

} // namespace
} // namespace JsonTest
