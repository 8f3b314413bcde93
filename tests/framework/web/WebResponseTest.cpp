/*
 * A new response holds no code, headers, body, object or error, its error state follows the stored
 * exception pointer, and its header map treats names that differ in case as one key.
 */
#include "framework/web/WebResponse.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Ostrel::Web {
namespace {

TEST(WebResponseTest, StartsEmptyAndReportsAnErrorOnlyWhenOneIsSet) {
    WebResponse response;
    EXPECT_EQ(response.ReponseCode, 0);
    EXPECT_TRUE(response.Headers.empty());
    EXPECT_EQ(response.Response, "");
    EXPECT_FALSE(response.ReponseObject.has_value());
    EXPECT_FALSE(response.ErrorOccured());
    response.Exception = std::make_exception_ptr(std::runtime_error("timed out"));
    EXPECT_TRUE(response.ErrorOccured());
}

TEST(WebResponseTest, HeaderNamesIgnoreCase) {
    WebResponse response;
    response.Headers["Content-Type"] = "application/json";
    // This write replaces the value stored above instead of adding an entry, so the size stays 1.
    response.Headers["content-type"] = "text/plain";
    EXPECT_EQ(response.Headers.size(), 1u);
    EXPECT_EQ(response.Headers.at("CONTENT-TYPE"), "text/plain");
}

} // namespace
} // namespace Ostrel::Web
