// The areas of src/ include only areas below them (or beside them in the same tier):
//   platform <- framework <- events <- server <- audio, analytics, ads <- app <- ui
//   <- lobby, games, iap, store, rewards <- main
// A higher area's fact reaches a lower one through a value source or link declared below.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::map<std::string, int>& Tiers() {
    static const std::map<std::string, int> tiers{
        {"platform", 0}, {"framework", 1}, {"events", 2}, {"server", 3}, {"audio", 4},  {"analytics", 4},
        {"ads", 4},      {"app", 5},       {"ui", 6},     {"lobby", 7},  {"games", 7}, {"iap", 7},
        {"store", 7},    {"rewards", 7},   {"main", 8},
    };
    return tiers;
}

fs::path SourceRoot() { return fs::path(KESTRO_TEST_PEER_DIR).parent_path().parent_path() / "src"; }

// "file:line includes area/..." for every include of an area above the file's own tier.
std::vector<std::string> UpwardIncludes(const fs::path& root) {
    static const std::regex include(R"re(^\s*#\s*include\s*"([a-z]+)/)re");
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const auto ext = entry.path().extension();
        if (ext != ".h" && ext != ".cpp") continue;
        const std::string area = fs::relative(entry.path(), root).begin()->string();
        const auto own = Tiers().find(area);
        if (own == Tiers().end()) continue;
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch match;
            if (!std::regex_search(line, match, include)) continue;
            const std::string target = match[1];
            const auto tier = Tiers().find(target);
            // Below, or a sibling of the same tier: allowed.
            if (tier == Tiers().end() || target == area || tier->second <= own->second) continue;
            found.push_back(fs::relative(entry.path(), root).string() + ":" + std::to_string(number) + " includes " +
                            target + "/");
        }
    }
    return found;
}

TEST(IncludeLayersTest, EveryAreaIncludesOnlyTheAreasBelowIt) {
    const fs::path root = SourceRoot();
    ASSERT_TRUE(fs::is_directory(root / "analytics")) << root;
    const auto upward = UpwardIncludes(root);
    std::string listed;
    for (const auto& line : upward) listed += "\n  " + line;
    EXPECT_TRUE(upward.empty()) << "includes against the dependency order:" << listed;
}

// The check itself: an include of a higher area is found, one of a lower area or of a sibling
// in the same tier is not.
TEST(IncludeLayersTest, TheCheckFindsAnUpwardInclude) {
    const fs::path root = fs::temp_directory_path() / ("kestro-layers-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "analytics");
    fs::create_directories(root / "lobby");
    std::ofstream(root / "analytics" / "Up.cpp") << "#include \"analytics/Up.h\"\n"
                                                    "#include \"server/core/GameService.h\"\n"
                                                    "#include \"ads/AdProvider.h\"\n"
                                                    "  #  include \"app/App.h\"\n";
    std::ofstream(root / "lobby" / "Down.h") << "#include \"games/WebGameHost.h\"\n#include \"ui/Dialog.h\"\n";
    EXPECT_EQ(UpwardIncludes(root), std::vector<std::string>{"analytics/Up.cpp:4 includes app/"});
    fs::remove_all(root);
}

} // namespace
