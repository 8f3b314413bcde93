/*
 * Checks the exact text that Write produces and that reading it back gives an equal record. The
 * expected texts fix the member order, the names, which members are left out, and how numbers and
 * broken text are written.
 */
#include "Records.h"

#include <gtest/gtest.h>

#include <memory>

namespace JsonTest {
namespace {

// Sets each member of Sample, mostly to values that are easy to lose in writing or reading.
Sample Filled() {
    Sample s;
    s.PackageId = "pack.1";
    s.Hash = "h\"ash";
    s.Id = "a1";
    s.Coins = -7;
    // This is 2^53 + 1, the first positive integer a double cannot hold, so a detour through
    // double would end in 992.
    s.Chips = 9007199254740993;
    s.FBUser = true;
    // Must come out as 0.1; widened to double first, it would show as 0.10000000149011612.
    s.Scale = 0.1f;
    s.Ratio = 0.25;
    // Zero is a value, so the member is written, unlike an empty optional.
    s.Level = 0;
    s.Items = {{"x", 1}, {"y", 2}};
    s.Counts = {{"b", 2}, {"a", 1}};
    s.Featured = Item{"f", 3};
    s.Extra = nlohmann::json::parse(R"({"k":[1,null]})");
    s.VipTier = Tier::Gold;
    s.machineID = "m";
    // Empty on purpose: reading back has to replace the default list, not keep or extend it.
    s.Tags = {};
    return s;
}

struct WriteCase {
    const char* name;
    Sample value;
    const char* expected;
};

TEST(RecordWriteTest, WritesCompactCamelCaseInDeclarationOrder) {
    // In the first case hash, level, featured and extra are missing because they hold nothing. In
    // the second, counts comes out as a, b although it was filled as b, a, since std::map sorts
    // its keys.
    const WriteCase cases[] = {
        {"defaults leave absent members out", Sample{},
         R"({"packageId":"","_id":"","coins":0,"chips":0,"fbUser":false,"scale":1.5,)"
         R"("ratio":0.0,"items":[],"counts":{},"lType":0,"machineID":"","tags":["default"]})"},
        {"every member present", Filled(),
         R"({"packageId":"pack.1","hash":"h\"ash","_id":"a1","coins":-7,)"
         R"("chips":9007199254740993,"fbUser":true,"scale":0.1,"ratio":0.25,"level":0,)"
         R"("items":[{"name":"x","count":1},{"name":"y","count":2}],"counts":{"a":1,"b":2},)"
         R"("featured":{"name":"f","count":3},"extra":{"k":[1,null]},"lType":2,)"
         R"("machineID":"m","tags":[]})"},
    };
    for (const auto& c : cases) EXPECT_EQ(Ostrel::Json::Write(c.value), c.expected) << c.name;
}

struct Holder {
    // A null pointer is left out of the record, like an empty optional.
    std::shared_ptr<Item> Linked;
    // An empty item in a list is written as null, since leaving it out would shift the items
    // behind it.
    std::vector<std::optional<std::int32_t>> Slots;
    std::string Text;
    static constexpr auto Members() {
        return std::tuple{Json::Field("Linked", &Holder::Linked),
                          Json::Field("Slots", &Holder::Slots), Json::Field("Text", &Holder::Text)};
    }
};

TEST(RecordWriteTest, PointersListsAndText) {
    Holder empty;
    EXPECT_EQ(Json::Write(empty), R"({"slots":[],"text":""})");

    Holder full;
    full.Linked = std::make_shared<Item>(Item{"n", 1});
    full.Slots = {1, std::nullopt};
    // The space after \x01 matters: a hex escape takes in all hex digits that follow, and b, a and
    // d are such digits.
    full.Text = "caf\xc3\xa9 \x01 bad:\xff";
    // UTF-8 stays as it is; control characters are escaped; a broken byte becomes U+FFFD.
    EXPECT_EQ(Json::Write(full),
              "{\"linked\":{\"name\":\"n\",\"count\":1},\"slots\":[1,null],"
              "\"text\":\"caf\xc3\xa9 \\u0001 bad:\xef\xbf\xbd\"}");
}

TEST(RecordWriteTest, WrittenRecordReadsBackEqual) {
    // The default record also survives, because members left out of the text read back as empty.
    for (const Sample& s : {Sample{}, Filled()})
        EXPECT_EQ(Json::Read<Sample>(Json::Write(s)), s);
}

} // namespace
} // namespace JsonTest
