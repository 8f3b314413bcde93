// The web script commands of the kestro program against the real browser: "web shot" writes the
// page's PNG or says why it cannot, "eval-app" posts from the app's own scope.
#include "support/AppSettingsEnv.h"
#include "support/ChildProcess.h"
#include "support/PeerProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

TEST(WebShotBrowserTest, WritesThePagesPictureOrSaysWhyNot) {
    TestSupport::PeerProcess simulator("simulator.js", {"--port", "0"});
    ASSERT_TRUE(simulator.Start()) << simulator.Error();
    TestSupport::TempFolder temp;
    TestSupport::AppSettingsEnv settings;
    const auto picture = temp.Path() / "page.png";
    const std::string page = "http://127.0.0.1:" + std::to_string(simulator.Port()) + "/__pages/paint.html";
    auto script = temp.Write("shot.txt", "web open " + page + "\nweb shot " + picture.string() +
                                             "\nweb shot " + (temp.Path() / "no-such-folder" / "x.png").string() +
                                             "\nweb eval typeof kestroPostMessage\nweb eval-app kestroPostMessage('hello'); 1\nweb messages"
                                             "\nweb close\nquit\n");
    auto result = TestSupport::RunChild({KESTRO_PROGRAM, "--script", script.string(), "--data-dir",
                                         (temp.Path() / "data").string()},
                                        {}, std::chrono::seconds(60));
    ASSERT_TRUE(result.started) << result.errors;
    ASSERT_FALSE(result.timedOut) << result.output;
    EXPECT_NE(result.output.find("web: loaded " + page), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("web: wrote " + picture.string()), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("web: error: cannot write " + (temp.Path() / "no-such-folder" / "x.png").string() +
                                 ": No such file or directory"),
              std::string::npos)
        << result.output;

    // The message function is the app's alone; from there a message reaches "web messages".
    EXPECT_NE(result.output.find("web: = \"undefined\""), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("web message: hello"), std::string::npos) << result.output;

    std::ifstream in(picture, std::ios::binary);
    std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND") << "the whole picture was written";
}

} // namespace
