// The origin that "web open" trusts for the page's messages.
#include "main/WebCommands.h"

#include <gtest/gtest.h>

namespace {

TEST(WebCommandsTest, OriginOfAnAddress) {
    struct Case {
        const char* address;
        const char* origin;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/__pages/a.html?x=1", "http://127.0.0.1:8080"},
        {"HTTPS://Games.Example.Test/play#top", "https://games.example.test"},
        {"https://games.test:443/", "https://games.test"},
        {"http://games.test:80?q", "http://games.test"},
        {"http://user:secret@games.test:8443/", "http://games.test:8443"},
        {"http://[::1]:80/", "http://[::1]"}, {"http://[::1:80]/", "http://[::1:80]"},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"http:///nohost", ""},
        {"games.test/page", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Kestro::OriginOf(c.address), c.origin) << c.address;
}

} // namespace
