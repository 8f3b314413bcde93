/*
 * Checks a settings store kept in a SQLite file: what survives a reopening, and what happens when
 * the file is damaged, refuses writes, is read-only or cannot be created. Tests mostly fill and
 * save a store, close it, change the file by raw bytes or SQL, then open it again and look at the
 * values, the log and the copy moved aside under the suffix .corrupt. The log capture is cleared
 * just before a step whose messages matter, so earlier ones cannot satisfy a check.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <sqlite3.h>
#include <string>

#include "platform/log/Log.h"
#include "platform/storage/SqliteLocalSettings.h"
#include "support/TempFolder.h"

namespace {

using Platform::SqliteLocalSettings;
using Platform::Log::Capture;
using Platform::Log::Level;
using TestSupport::ReadBytes;
using TestSupport::TempFolder;

class SqliteLocalSettingsTest : public ::testing::Test {
protected:
    // The fixture does not create the data folder, so the store has to make it before it can open
    // the file.
    std::filesystem::path File() const { return temp.Path() / "data" / "settings.sqlite"; }
    // Each call builds a separate store on the same file, so a test can have two open at once.
    std::unique_ptr<SqliteLocalSettings> Open() const {
        return std::make_unique<SqliteLocalSettings>(File());
    }

    TempFolder temp;
    Capture log;
};

// The length of 20 is given because the text has a NUL at offset 9; without it the string would
// end after the word with.
const std::string kBinaryText("line\nwith\0nul and \xC3\xA9", 20);

TEST_F(SqliteLocalSettingsTest, SavedValuesSurviveReopening) {
    auto first = Open();
    EXPECT_TRUE(first->IsPersistent());
    EXPECT_FALSE(first->IsReadOnly());
    // The smallest int. It is written as a subtraction because 2147483648 does not fit an int, so
    // its negation would have a wider type.
    first->SetInt("coins", -2147483647 - 1);
    // 0.1 has no exact binary form, so the equality check below needs the very same float back,
    // not a rounded one.
    first->SetFloat("volume", 0.1f);
    // SQLite turns a NaN bound as a number into NULL, so this value needs its own treatment to
    // come back.
    first->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    first->SetString("text", kBinaryText);
    first->SetString("empty", "");
    first->SetString("gone", "deleted before the save");
    first->DeleteKey("gone");
    // The quote and the semicolon would break a statement built by pasting the key into the SQL
    // text. The key must be handled as data.
    first->SetString("it's; DROP TABLE local_settings;--", "quoted");
    ASSERT_TRUE(first->Save());

    // Saved means on disk: a second connection sees it while the first is still open.
    auto check = [](const SqliteLocalSettings& s) {
        EXPECT_EQ(s.GetInt("coins"), -2147483647 - 1);
        EXPECT_EQ(s.GetFloat("volume"), 0.1f);
        // NaN is not equal to itself, hence isnan. The default of 1 would show up if the key had
        // been lost.
        EXPECT_TRUE(std::isnan(s.GetFloat("nan", 1.0f)));
        EXPECT_EQ(s.GetString("text"), kBinaryText);
        EXPECT_TRUE(s.HasKey("empty"));
        EXPECT_EQ(s.GetString("empty", "default"), "");
        EXPECT_FALSE(s.HasKey("gone"));
        EXPECT_EQ(s.GetString("it's; DROP TABLE local_settings;--"), "quoted");
    };
    check(*Open());
    // Closes the first store, so the second check runs with no other connection on the file.
    first.reset();
    check(*Open());
    EXPECT_TRUE(log.Messages(Level::Error).empty());
}

TEST_F(SqliteLocalSettingsTest, UnsavedChangesAreLostWhenClosedWithoutSave) {
    {
        auto s = Open();
        s->SetInt("kept", 1);
        s->SetString("replaced", "saved");
        s->SetInt("deleted", 3);
        ASSERT_TRUE(s->Save());
        s->SetInt("kept", 100);
        s->SetString("replaced", "unsaved");
        s->DeleteKey("deleted");
        // With a replaced int, a replaced string, a removal and a new key pending, the block ends
        // and destroys the store. Closing must not save them.
        s->SetInt("new", 4);
    }
    auto s = Open();
    EXPECT_EQ(s->GetInt("kept"), 1);
    EXPECT_EQ(s->GetString("replaced"), "saved");
    EXPECT_EQ(s->GetInt("deleted"), 3);
    EXPECT_FALSE(s->HasKey("new"));

    // DeleteAll is a change like any other: it lasts only once saved.
    s->DeleteAll();
    ASSERT_TRUE(s->Save());
    // Opened as a further store while s is still alive, so this reads the file and not the memory
    // of s.
    EXPECT_FALSE(Open()->HasKey("kept"));
}

struct CorruptCase {
    const char* name;
    // Damages the file (which holds a few saved values) in place.
    std::function<void(const std::filesystem::path&, const TempFolder&)> damage;
};

void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }

// The parameter comes in through WithParamInterface because the base fixture already derives from
// Test; TestWithParam would add a second Test base.
class SqliteLocalSettingsCorruptTest : public SqliteLocalSettingsTest,
                                       public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(SqliteLocalSettingsCorruptTest, IsReportedMovedAsideAndReplacedByAnEmptyStore) {
    {
        auto s = Open();
        // 200 values of 100 characters are over 20000 bytes, which makes the file longer than the
        // three pages of 4096 bytes that the damage below needs.
        for (int i = 0; i < 200; ++i) s->SetString("key" + std::to_string(i), std::string(100, 'v'));
        ASSERT_TRUE(s->Save());
    }
    GetParam().damage(File(), temp);
    // A fatal assertion inside the damage function only leaves that function, so the test has to
    // stop itself here.
    if (HasFatalFailure()) return;
    // Taken before the store opens the file again. The copy moved aside must equal these bytes, so
    // the store may not write to the file before it has found the damage.
    const std::string damaged = ReadBytes(File());
    log.Clear();

    auto s = Open();
    EXPECT_TRUE(log.Contains(Level::Error, "corrupt")) << "no error was logged";
    EXPECT_EQ(ReadBytes(File().string() + ".corrupt"), damaged);
    EXPECT_TRUE(s->IsPersistent());
    // Nothing is carried over from the damaged file, even in the cases where its rows could still
    // be read.
    EXPECT_FALSE(s->HasKey("key0"));

    s->SetInt("fresh", 5);
    ASSERT_TRUE(s->Save());
    s.reset();
    log.Clear();
    // The replacement has to behave like any ordinary file: it keeps the new value and opens
    // without another error.
    EXPECT_EQ(Open()->GetInt("fresh"), 5);
    EXPECT_TRUE(log.Messages(Level::Error).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, SqliteLocalSettingsCorruptTest,
    ::testing::Values(
        CorruptCase{"GarbageBytes",
                    [](const std::filesystem::path& file, const TempFolder& temp) {
                        std::string garbage;
                        // A fixed pattern, so each run sees the same bytes: i = 0 gives 7, i = 1
                        // gives 138, i = 2 gives 269 % 251 = 18. The first byte is not the S that
                        // starts a SQLite header.
                        for (int i = 0; i < 8192; ++i) garbage += static_cast<char>((i * 131 + 7) % 251);
                        // Write takes a path inside the temporary folder, so the full path is made
                        // relative first.
                        temp.Write(std::filesystem::relative(file, temp.Path()), garbage);
                    }},
        CorruptCase{"DamagedPagesBehindAValidHeader",
                    [](const std::filesystem::path& file, const TempFolder& temp) {
                        std::string bytes = ReadBytes(file);
                        // The replaced range is bytes 4096 to 12287, pages 2 and 3. Page 1 with
                        // the header stays whole, so the file still looks like a database when
                        // opened.
                        ASSERT_GT(bytes.size(), 3 * 4096u);
                        bytes.replace(4096, 8192, std::string(8192, '\xAB'));
                        temp.Write(std::filesystem::relative(file, temp.Path()), bytes);
                    }},
        CorruptCase{"DamagedIndexOnly",
                    [](const std::filesystem::path& file, const TempFolder& temp) {
                        // Reading every row still works; only a full check finds this.
                        sqlite3* db = nullptr;
                        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
                        sqlite3_stmt* stmt = nullptr;
                        sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE type = 'index'", -1,
                                           &stmt, nullptr);
                        ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
                        const int page = sqlite3_column_int(stmt, 0);
                        sqlite3_finalize(stmt);
                        sqlite3_close(db);
                        // Page 1 holds the header and the schema, so overwriting it would be a
                        // different kind of damage.
                        ASSERT_GT(page, 1);
                        std::string bytes = ReadBytes(file);
                        // SQLite counts pages from 1: page 3 starts at (3 - 1) * 4096 = 8192. The
                        // table's own pages are left alone.
                        bytes.replace(static_cast<size_t>(page - 1) * 4096, 4096, std::string(4096, '\xAB'));
                        temp.Write(std::filesystem::relative(file, temp.Path()), bytes);
                    }},
        CorruptCase{"ForeignTableLayout",
                    [](const std::filesystem::path& file, const TempFolder&) {
                        // A sound SQLite file whose table is not ours.
                        std::filesystem::remove(file);
                        sqlite3* db = nullptr;
                        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
                        // The name is the store's, but the columns key, kind and value are
                        // missing, so the check has to look at the layout and not just the name.
                        EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE local_settings (name TEXT, data BLOB)",
                                               nullptr, nullptr, nullptr),
                                  SQLITE_OK);
                        sqlite3_close(db);
                    }},
        CorruptCase{"DamagedFileWithoutTheTable",
                    [](const std::filesystem::path& file, const TempFolder& temp) {
                        // The store's table would be written into it before the damage is found.
                        std::filesystem::remove(file);
                        sqlite3* db = nullptr;
                        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
                        // The recursive query yields 1 to 200, and each number is padded with
                        // zeros to 100 digits. That gives about 20000 bytes of rows, enough for
                        // the page overwritten below to exist.
                        EXPECT_EQ(sqlite3_exec(db,
                                               "CREATE TABLE other (v); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL"
                                               " SELECT i + 1 FROM n WHERE i < 200)"
                                               " INSERT INTO other SELECT printf('%0100d', i) FROM n",
                                               nullptr, nullptr, nullptr),
                                  SQLITE_OK);
                        sqlite3_close(db);
                        std::string bytes = ReadBytes(file);
                        ASSERT_GT(bytes.size(), 3 * 4096u);
                        // Overwrites bytes 8192 to 12287, which is page 3, and leaves the header
                        // and schema on page 1 readable.
                        bytes.replace(2 * 4096, 4096, std::string(4096, '\xAB'));
                        temp.Write(std::filesystem::relative(file, temp.Path()), bytes);
                    }},
        CorruptCase{"TriggerThatRefusesWrites",
                    [](const std::filesystem::path& file, const TempFolder&) {
                        // Sound, and every row reads, but no save could ever be written.
                        sqlite3* db = nullptr;
                        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
                        // RAISE(ABORT) makes an insert into the table fail, while selects do not
                        // fire the trigger. Reading the rows is therefore not enough to judge the
                        // file.
                        EXPECT_EQ(sqlite3_exec(db,
                                               "CREATE TRIGGER refuse BEFORE INSERT ON local_settings"
                                               " BEGIN SELECT RAISE(ABORT, 'no'); END",
                                               nullptr, nullptr, nullptr),
                                  SQLITE_OK);
                        sqlite3_close(db);
                    }},
        CorruptCase{"ViewInPlaceOfTheTable",
                    [](const std::filesystem::path& file, const TempFolder&) {
                        std::filesystem::remove(file);
                        sqlite3* db = nullptr;
                        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
                        // The view has the right columns and offers a row for key0, so a store
                        // that read from it would fail the check that key0 is gone.
                        EXPECT_EQ(sqlite3_exec(db,
                                               "CREATE VIEW local_settings AS"
                                               " SELECT 'key0' AS key, 'string' AS kind, 'v' AS value",
                                               nullptr, nullptr, nullptr),
                                  SQLITE_OK);
                        sqlite3_close(db);
                    }},
        CorruptCase{"ViewUnderAnotherSpelling",
                    [](const std::filesystem::path& file, const TempFolder&) {
                        // SQLite names ignore case: this view is the store's table.
                        std::filesystem::remove(file);
                        sqlite3* db = nullptr;
                        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
                        // Only the capitals differ from the store's table name, so an exact
                        // comparison of names would overlook this view.
                        EXPECT_EQ(sqlite3_exec(db,
                                               "CREATE VIEW Local_Settings AS"
                                               " SELECT 'key0' AS key, 'string' AS kind, 'v' AS value",
                                               nullptr, nullptr, nullptr),
                                  SQLITE_OK);
                        sqlite3_close(db);
                    }},
        CorruptCase{"TriggerWhoseKindIsInCapitals",
                    [](const std::filesystem::path& file, const TempFolder&) {
                        // SQLite reads an object's kind without regard to case too.
                        sqlite3* db = nullptr;
                        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
                        // RAISE(IGNORE) skips the insert without an error, so a save would seem to
                        // work and keep nothing. writable_schema allows the direct edit of
                        // sqlite_master that puts the kind in capitals, where a search for the
                        // lower-case word would miss it.
                        EXPECT_EQ(sqlite3_exec(db,
                                               "CREATE TRIGGER drop_writes BEFORE INSERT ON local_settings"
                                               " BEGIN SELECT RAISE(IGNORE); END;"
                                               " PRAGMA writable_schema = ON;"
                                               " UPDATE sqlite_master SET type = 'TRIGGER' WHERE name = 'drop_writes';"
                                               " PRAGMA writable_schema = OFF;",
                                               nullptr, nullptr, nullptr),
                                  SQLITE_OK);
                        sqlite3_close(db);
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// Opens a second connection to the file and runs this SQL on it.
void ExecOn(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // SQLite allocates the message, so it has to be released with sqlite3_free, which accepts the
    // null left by a success.
    sqlite3_free(error);
    sqlite3_close(db);
}

struct RefusingCase {
    const char* name;
    // Makes the file refuse the store's writes; true when done before the store opens it.
    bool beforeOpen;
    const char* sql;
};

void PrintTo(const RefusingCase& c, std::ostream* os) { *os << c.name; }

class SqliteLocalSettingsRefusingTest : public SqliteLocalSettingsTest,
                                        public ::testing::WithParamInterface<RefusingCase> {};

// Unlike a file found corrupt on opening, one that turns out to refuse a save loses no values: the
// store still has them in memory, moves the file aside and writes them into a new one.
TEST_P(SqliteLocalSettingsRefusingTest, FailedSaveIsReportedOnceAndTheValuesGoIntoANewFile) {
    {
        auto s = Open();
        s->SetString("kept", "from before");
        ASSERT_TRUE(s->Save());
    }
    // The change comes either before or after the store opens the file, so exactly one of the two
    // ExecOn calls runs.
    if (GetParam().beforeOpen) ExecOn(File(), GetParam().sql);
    auto s = Open();
    if (!GetParam().beforeOpen) ExecOn(File(), GetParam().sql);
    if (HasFatalFailure()) return;
    const std::string refusing = ReadBytes(File());
    log.Clear();

    s->SetInt("coins", 5);
    // The save counts as successful, because the values did reach a file, though not the one that
    // was opened. The refusal shows only in the single logged error.
    EXPECT_TRUE(s->Save());
    EXPECT_EQ(log.Messages(Level::Error).size(), 1u);
    EXPECT_TRUE(log.Contains(Level::Error, "moving it aside"));
    EXPECT_EQ(ReadBytes(File().string() + ".corrupt"), refusing);

    log.Clear();
    // A second save goes straight to the new file and must not report anything again.
    s->SetInt("coins", 6);
    EXPECT_TRUE(s->Save());
    s.reset();
    auto reopened = Open();
    EXPECT_EQ(reopened->GetInt("coins"), 6);
    // This key was not changed after the reopening, so the new file must receive all values and
    // not only the changed ones. In the view case the file itself says x by then, so the text has
    // to come from memory.
    EXPECT_EQ(reopened->GetString("kept"), "from before");
    EXPECT_TRUE(log.Messages(Level::Error).empty());
}

// The first case puts the kept row back by hand, since dropping the table removed it, and gives
// extra a value. An insert that names only the other columns leaves extra NULL and breaks NOT
// NULL. The second case drops the table under an open store, so the trouble appears only at the
// save.
INSTANTIATE_TEST_SUITE_P(
    Files, SqliteLocalSettingsRefusingTest,
    ::testing::Values(
        // Every row reads, but no insert can fill the extra column.
        RefusingCase{"TableWithAColumnTheStoreDoesNotFill", true,
                     "DROP TABLE local_settings;"
                     " CREATE TABLE local_settings (key TEXT PRIMARY KEY, kind TEXT, value, extra NOT NULL);"
                     " INSERT INTO local_settings VALUES ('kept', 'string', 'from before', 1)"},
        // Another program puts a view in place of the table while the store is open.
        RefusingCase{"ViewMadeWhileOpen", false,
                     "DROP TABLE local_settings;"
                     " CREATE VIEW LOCAL_SETTINGS AS SELECT 'kept' AS key, 'string' AS kind, 'x' AS value"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteLocalSettingsTest, ReadOnlyFileIsKeptAndSavesFail) {
    {
        auto s = Open();
        s->SetString("kept", "yes");
        ASSERT_TRUE(s->Save());
    }
    // Byte 18 is the file format a writer must understand; a newer one makes the file read-only.
    std::string bytes = ReadBytes(File());
    // SQLite knows the write versions 1 and 2, so 3 counts as newer. The read version sits in the
    // next byte and is left alone, which is why the values can still be read.
    bytes[18] = 3;
    temp.Write(std::filesystem::relative(File(), temp.Path()), bytes);
    log.Clear();

    auto s = Open();
    // The two flags are independent: the file is in use, yet it cannot be written.
    EXPECT_TRUE(s->IsPersistent());
    EXPECT_TRUE(s->IsReadOnly());
    EXPECT_EQ(s->GetString("kept"), "yes");
    s->SetString("kept", "changed");
    EXPECT_FALSE(s->Save());
    // A newer format is not damage, so the file must stay in its place with its bytes unchanged,
    // even after the failed save.
    EXPECT_FALSE(std::filesystem::exists(File().string() + ".corrupt"));
    EXPECT_EQ(ReadBytes(File()), bytes);
}

TEST_F(SqliteLocalSettingsTest, UnusableLocationKeepsValuesInMemoryAndSaveFails) {
    // A regular file takes the name of the data folder, so the folder cannot be made whatever
    // rights the test runs with.
    temp.Write("data", "a file where the folder should be");
    auto s = Open();
    EXPECT_FALSE(s->IsPersistent());
    EXPECT_FALSE(log.Messages(Level::Error).empty());
    s->SetInt("coins", 7);
    EXPECT_EQ(s->GetInt("coins"), 7);
    // Opening has already logged an error, so the log is emptied to make sure that the next
    // message comes from Save.
    log.Clear();
    EXPECT_FALSE(s->Save());
    EXPECT_TRUE(log.Contains(Level::Error, "not saved"));
}

} // namespace
