/*
 * Runs one table of reads against two settings stores, one in memory and one reopened from a
 * SQLite file, so that both follow the same rule: a value is given back only as the type it was
 * stored as, otherwise the caller's default is. Write fills a store, and Read picks the getter
 * from the type of the default. Separate tests cover going back to the last save in memory and
 * swapping the current store, which is shared by the process.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "platform/storage/MemoryLocalSettings.h"
#include "platform/storage/SqliteLocalSettings.h"
#include "support/TempFolder.h"

namespace {

using Platform::LocalSettings;
using Platform::MemoryLocalSettings;
using Platform::SqliteLocalSettings;

using Value = std::variant<int, float, std::string>;

// A read as the type of `fallback`, with `fallback` as its default.
Value Read(const LocalSettings& s, const std::string& key, const Value& fallback) {
    // get_if gives a pointer only for the type held, so after int and float are ruled out the last
    // std::get cannot throw.
    if (auto* i = std::get_if<int>(&fallback)) return s.GetInt(key, *i);
    if (auto* f = std::get_if<float>(&fallback)) return s.GetFloat(key, *f);
    return s.GetString(key, std::get<std::string>(fallback));
}

struct ReadCase {
    const char* key;
    Value fallback;
    Value expected;
};

// No value is converted: the text 12 read as an int with default 4 gives 4, and the int 42 read as
// a float with default 1.5 gives 1.5. The floats are all exact in binary, so comparing with
// equality is sound.
const ReadCase kReads[] = {
    {"int", 0, 42},
    {"int", 1.5f, 1.5f},
    {"int", std::string("d"), std::string("d")},
    {"float", 0.0f, 2.25f},
    {"float", 3, 3},
    {"text", std::string("d"), std::string("12")},
    {"text", 4, 4},
    {"emptyText", std::string("d"), std::string("")},
    {"retyped", 9, 9},
    {"retyped", std::string(), std::string("now text")},
    {"missing", -1, -1},
    {"missing", 0.5f, 0.5f},
    {"missing", std::string("d"), std::string("d")},
    {"deleted", 8, 8},
};

// The order matters for two keys: retyped is an int first and must end up as text only, and
// deleted must exist before it is removed.
void Write(LocalSettings& s) {
    s.SetInt("int", 42);
    s.SetFloat("float", 2.25f);
    s.SetString("text", "12");
    s.SetString("emptyText", "");
    s.SetInt("retyped", 5);
    s.SetString("retyped", "now text");
    s.SetInt("deleted", 6);
    s.DeleteKey("deleted");
}

struct StoreCase {
    const char* name;
    // Writes the values into a store and returns the store to read them from.
    std::function<std::unique_ptr<LocalSettings>(const TestSupport::TempFolder&)> make;
};

// googletest finds this by its name and prints the case's name in place of raw bytes.
void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.name; }

class LocalSettingsReadTest : public ::testing::TestWithParam<StoreCase> {
protected:
    TestSupport::TempFolder temp;
};

TEST_P(LocalSettingsReadTest, ReadsAsTheStoredTypeOrGivesTheDefault) {
    auto s = GetParam().make(temp);
    for (const auto& c : kReads) {
        // The index is the position in Value: 0 for int, 1 for float, 2 for string.
        SCOPED_TRACE(std::string(c.key) + " read as type " + std::to_string(c.fallback.index()));
        EXPECT_EQ(Read(*s, c.key, c.fallback), c.expected);
    }
    // An empty string is a stored value, not a missing one.
    EXPECT_TRUE(s->HasKey("emptyText"));
    EXPECT_FALSE(s->HasKey("missing"));
    EXPECT_FALSE(s->HasKey("deleted"));
}

INSTANTIATE_TEST_SUITE_P(
    Stores, LocalSettingsReadTest,
    ::testing::Values(
        StoreCase{"Memory",
                  [](const TestSupport::TempFolder&) -> std::unique_ptr<LocalSettings> {
                      auto s = std::make_unique<MemoryLocalSettings>();
                      Write(*s);
                      return s;
                  }},
        StoreCase{"SqliteReopened",
                  [](const TestSupport::TempFolder& temp) -> std::unique_ptr<LocalSettings> {
                      auto file = temp.Path() / "settings.sqlite";
                      {
                          // The block closes this store before the file is opened again, so the
                          // reads can only be served from what was saved.
                          SqliteLocalSettings s(file);
                          Write(s);
                          EXPECT_TRUE(s.Save());
                      }
                      return std::make_unique<SqliteLocalSettings>(file);
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MemoryLocalSettingsTest, DiscardUnsavedGoesBackToTheLastSave) {
    MemoryLocalSettings s;
    s.SetInt("a", 1);
    EXPECT_TRUE(s.HasUnsavedChanges());
    EXPECT_TRUE(s.Save());
    EXPECT_FALSE(s.HasUnsavedChanges());
    s.SetInt("a", 2);
    s.SetString("b", "x");
    // Three kinds of unsaved change are pending by now: a new value for a, a new key b, and the
    // removal of everything. Discarding must undo them together and must not count as a save.
    s.DeleteAll();
    s.DiscardUnsaved();
    EXPECT_EQ(s.GetInt("a"), 1);
    EXPECT_FALSE(s.HasKey("b"));
    EXPECT_EQ(s.SaveCount(), 1);
}

TEST(LocalSettingsCurrentTest, InstallsAStoreAndHandsBackThePreviousOne) {
    // The raw pointer is kept only to compare identities; ownership moves to the unique_ptr on the
    // next line and on into SetCurrent.
    auto* store = new MemoryLocalSettings;
    auto before = LocalSettings::SetCurrent(std::unique_ptr<LocalSettings>(store));
    EXPECT_EQ(LocalSettings::Current(), store);
    LocalSettings::Current()->SetInt("seen", 1);
    // Puts the earlier store back and returns ownership of the test's store, which therefore stays
    // valid until back is destroyed.
    auto back = LocalSettings::SetCurrent(std::move(before));
    EXPECT_EQ(back.get(), store);
    EXPECT_EQ(back->GetInt("seen"), 1);
    EXPECT_NE(LocalSettings::Current(), store);
}

} // namespace
