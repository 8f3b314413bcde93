/*
 * Checks how ToCamelCase turns C++ member names into JSON names, case by case.
 */
#include "framework/json/CamelCase.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    const char* member;
    const char* wire;
};

TEST(CamelCaseTest, MemberNamesBecomeWireNames) {
    // The first capital is always lowered. In a longer run of leading capitals, the last one stays
    // if a lower-case letter follows: FBUser gives fbUser and ABc gives aBc, but AB1 gives ab1.
    const NameCase cases[] = {
        {"PackageId", "packageId"}, {"ID", "id"},           {"UserID", "userID"},
        {"SKU", "sku"},             {"CsNote", "csNote"},   {"Msg", "msg"},
        {"FBUser", "fbUser"},       {"IDToken", "idToken"}, {"QMAUserId", "qmaUserId"},
        {"URL", "url"},             {"A", "a"},             {"ABc", "aBc"},
        {"X1", "x1"},               {"AB1", "ab1"},         {"AB_c", "ab_c"},
        {"_id", "_id"},             {"machineID", "machineID"}, {"userHash", "userHash"},
        {"1Up", "1Up"},             {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Ostrel::Json::ToCamelCase(c.member), c.wire) << c.member;
}

} // namespace
