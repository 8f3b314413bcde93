/*
 * Keeps the settings in one SQLite table, read whole into memory on opening and written back whole
 * by Commit. Opening checks the file before use; a damaged one is renamed with its journals and an
 * empty one takes its place, and the same happens within a save whose failure comes from the
 * file's content. When no file can be opened, db_ stays null and the store works from memory, with
 * each Save failing. The SQLite helpers that return an optional Failure give an empty one for
 * success.
 */
#include "platform/storage/SqliteLocalSettings.h"

#include <limits>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <system_error>

#include "platform/log/Log.h"
#include "platform/storage/AppData.h"

namespace Platform {
namespace {

// How long SQLite keeps retrying a locked file before a call gives SQLITE_BUSY; opening and saving
// can block for that time with the mutex held.
constexpr int kBusyTimeoutMs = 2000;

// kind tells an int from a float when the row is read back, and its three words must match those
// in BindValue and Load. value has no declared type, so SQLite keeps each value in the type it was
// bound with.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS local_settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'string')),"
    " value)";
constexpr const char* kSelectAll = "SELECT key, kind, value FROM local_settings";
constexpr const char* kDeleteAll = "DELETE FROM local_settings";
constexpr const char* kInsert = "INSERT INTO local_settings (key, kind, value) VALUES (?1, ?2, ?3)";

// A failed SQLite step: its result code and message.
struct Failure {
    int code;
    std::string message;
};

// Copying is off because two owners would finalize the same statement twice; finalizing null,
// after a failed Prepare, does nothing.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt); }
};

// The message belongs to the connection's latest call, so it is copied at once, before a rollback
// or close can change it. db is null when SQLite had no memory for a handle.
Failure FailureOf(sqlite3* db, int code) {
    return {code, db ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
}

std::optional<Failure> Prepare(sqlite3* db, const char* sql, Statement& out) {
    int rc = sqlite3_prepare_v2(db, sql, -1, &out.stmt, nullptr);
    if (rc != SQLITE_OK) return FailureOf(db, rc);
    return std::nullopt;
}

std::optional<Failure> Exec(sqlite3* db, const char* sql) {
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return FailureOf(db, rc);
    return std::nullopt;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    // The text comes first because fetching it may convert the value, and the byte count must be
    // that of the converted text. Using the count keeps NUL characters inside a text.
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    int size = sqlite3_column_bytes(stmt, column);
    return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

// A lock held by another process is not damage; everything else that stops a read is.
bool IsBusy(int code) {
    // Extended codes carry the primary one in the low byte: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
    // 0xff is 5, SQLITE_BUSY.
    int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Its journal moves with it, so it is never played into the new file.
void MoveAside(const std::filesystem::path& file) {
    // SQLite finds these files by the database's name plus the suffix, so "x.db-wal" becomes
    // "x.db.corrupt-wal" and still belongs to the moved file. An older .corrupt file is replaced.
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        std::filesystem::path from = file.string() + suffix;
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(from, ec))) continue;
        std::filesystem::path to = file.string() + ".corrupt" + suffix;
        std::filesystem::rename(from, to, ec);
        if (ec) {
            Log::Error("local settings: cannot move " + from.string() + " aside: " + ec.message());
            std::filesystem::remove(from, ec);
        }
    }
}

} // namespace

// Owns the open connection; resetting db_ closes it, which Commit does before moving the file
// aside.
struct SqliteLocalSettings::Database {
    sqlite3* db = nullptr;
    explicit Database(sqlite3* handle) : db(handle) {}
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database() { sqlite3_close_v2(db); }
};

namespace {

std::optional<Failure> Check(sqlite3* db);

// Opens the file and makes sure the table exists; with check, the file is checked first, so that
// nothing is written into a damaged file before it is moved aside. On failure the handle is
// closed.
std::optional<Failure> OpenFile(const std::filesystem::path& file, sqlite3*& out, bool check) {
    out = nullptr;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        Failure f = FailureOf(db, rc);
        sqlite3_close_v2(db);
        return f;
    }
    sqlite3_extended_result_codes(db, 1);
    // Set before the first statement, so that the check and the table creation already wait for a
    // lock.
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    std::optional<Failure> f = check ? Check(db) : std::nullopt;
    if (!f) f = Exec(db, kCreateTable);
    if (f) {
        sqlite3_close_v2(db);
        return f;
    }
    out = db;
    return std::nullopt;
}

// Checks the whole file, not only the pages the load touches.
std::optional<Failure> Check(sqlite3* db) {
    Statement check;
    if (auto f = Prepare(db, "PRAGMA quick_check", check)) return f;
    int rc = sqlite3_step(check.stmt);
    if (rc != SQLITE_ROW) return FailureOf(db, rc);
    std::string verdict = ColumnText(check.stmt, 0);
    if (verdict != "ok") return Failure{SQLITE_CORRUPT, verdict};
    // A sound file whose schema refuses or redirects the store's writes (a trigger, a view in
    // place of the table) would lose every save: it is as unusable as a damaged one. SQLite reads
    // an object's kind and name without regard to case, and so does this check.
    Statement schema;
    if (auto f = Prepare(db,
                         "SELECT count(*) FROM sqlite_master WHERE type = 'trigger' COLLATE NOCASE"
                         " OR (name = 'local_settings' COLLATE NOCASE AND type <> 'table' COLLATE NOCASE)",
                         schema))
        return f;
    rc = sqlite3_step(schema.stmt);
    if (rc != SQLITE_ROW) return FailureOf(db, rc);
    if (sqlite3_column_int(schema.stmt, 0) != 0)
        return Failure{SQLITE_CORRUPT, "a trigger or view that the settings store does not make"};
    return std::nullopt;
}

// Failures that come from what the file holds (its schema refuses the store's rows, or it is
// damaged), as against a lock, a full disk or a file that may only be read.
bool IsDamage(int code) {
    // By the low byte again: a failed CHECK is SQLITE_CONSTRAINT_CHECK, 275, and 275 & 0xff is 19,
    // SQLITE_CONSTRAINT.
    switch (code & 0xff) {
    case SQLITE_ERROR:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
    case SQLITE_SCHEMA:
    case SQLITE_FORMAT:
        return true;
    default:
        return false;
    }
}

// Rows whose kind and stored type do not fit are counted and left out. As a save rewrites the
// table from memory, the next one that writes removes them from the file too. On failure out may
// be partly filled, so Open uses it only on success.
std::optional<Failure> Load(sqlite3* db, const std::filesystem::path& file, SettingsValues::Map& out) {
    Statement select;
    if (auto f = Prepare(db, kSelectAll, select)) return f;
    int skipped = 0;
    int rc;
    while ((rc = sqlite3_step(select.stmt)) == SQLITE_ROW) {
        std::string key = ColumnText(select.stmt, 0);
        std::string kind = ColumnText(select.stmt, 1);
        int type = sqlite3_column_type(select.stmt, 2);
        if (kind == "int" && type == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(select.stmt, 2);
            // An int row holding 3000000000 is beyond a 32-bit int; it reaches no continue and
            // counts as skipped.
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                out[key] = static_cast<int>(v);
                continue;
            }
        } else if (kind == "float" && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            out[key] = static_cast<float>(sqlite3_column_double(select.stmt, 2));
            continue;
        } else if (kind == "float" && type == SQLITE_NULL) {
            // SQLite keeps a NaN as NULL.
            out[key] = std::numeric_limits<float>::quiet_NaN();
            continue;
        } else if (kind == "string" && type == SQLITE_TEXT) {
            out[key] = ColumnText(select.stmt, 2);
            continue;
        }
        ++skipped;
    }
    if (rc != SQLITE_DONE) return FailureOf(db, rc);
    if (skipped > 0)
        Log::Warning("local settings: skipped " + std::to_string(skipped) + " unreadable value(s) in " +
                     file.string());
    return std::nullopt;
}

std::optional<Failure> BindValue(sqlite3_stmt* insert, const std::string& key,
                                 const SettingsValues::Value& value) {
    // SQLITE_STATIC means SQLite keeps the pointer without copying, so key and value must stay
    // unchanged until the row is stepped; here they lie in the map being saved. rc holds the first
    // failure, and the binds after it are passed over.
    int rc = sqlite3_bind_text64(insert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (auto* i = std::get_if<int>(&value)) {
        if (rc == SQLITE_OK) rc = sqlite3_bind_text(insert, 2, "int", -1, SQLITE_STATIC);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int64(insert, 3, *i);
    } else if (auto* f = std::get_if<float>(&value)) {
        if (rc == SQLITE_OK) rc = sqlite3_bind_text(insert, 2, "float", -1, SQLITE_STATIC);
        if (rc == SQLITE_OK) rc = sqlite3_bind_double(insert, 3, static_cast<double>(*f));
    } else {
        const auto& text = std::get<std::string>(value);
        if (rc == SQLITE_OK) rc = sqlite3_bind_text(insert, 2, "string", -1, SQLITE_STATIC);
        if (rc == SQLITE_OK)
            rc = sqlite3_bind_text64(insert, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    if (rc != SQLITE_OK) return Failure{rc, sqlite3_errstr(rc)};
    return std::nullopt;
}

// Replaces the stored rows with these values in one transaction.
std::optional<Failure> WriteAllOnce(sqlite3* db, const SettingsValues::Map& values) {
    // Takes the write lock at the start, so a lock held elsewhere stops the save before any row is
    // deleted.
    if (auto f = Exec(db, "BEGIN IMMEDIATE")) return f;
    if (auto f = Exec(db, kDeleteAll)) return f;
    {
        Statement insert;
        if (auto f = Prepare(db, kInsert, insert)) return f;
        for (const auto& [key, value] : values) {
            // A stepped statement must be reset before it takes new values; on the first round
            // this does nothing.
            sqlite3_reset(insert.stmt);
            if (auto f = BindValue(insert.stmt, key, value)) return f;
            int rc = sqlite3_step(insert.stmt);
            if (rc != SQLITE_DONE) return FailureOf(db, rc);
        }
    }
    return Exec(db, "COMMIT");
}

// The same, rolled back when it fails.
std::optional<Failure> WriteAll(sqlite3* db, const SettingsValues::Map& values) {
    auto failure = WriteAllOnce(db, values);
    // Autocommit is off only inside a transaction. It is on when BEGIN failed or SQLite itself has
    // already rolled back, and ROLLBACK would then be an error.
    if (failure && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return failure;
}

} // namespace

SqliteLocalSettings::SqliteLocalSettings(std::filesystem::path file) : file_(std::move(file)) {
    std::lock_guard lock(mutex_);
    Open();
}

// Defined here because destroying db_ needs the complete Database type, which the header does not
// have.
SqliteLocalSettings::~SqliteLocalSettings() = default;

std::unique_ptr<SqliteLocalSettings> SqliteLocalSettings::OpenDefault() {
    // The folder is settled now: a later AppData::SetPath does not move an open store.
    return std::make_unique<SqliteLocalSettings>(AppData::Path() / DefaultFileName);
}

void SqliteLocalSettings::Open() {
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);

    sqlite3* db = nullptr;
    SettingsValues::Map loaded;
    std::optional<Failure> failure = OpenFile(file_, db, true);
    if (!failure) failure = Load(db, file_, loaded);
    if (!failure) {
        db_ = std::make_unique<Database>(db);
        values_.Replace(std::move(loaded));
        if (sqlite3_db_readonly(db, "main") == 1)
            Log::Error("local settings: " + file_.string() + " is read-only; saving will fail");
        return;
    }
    // Set only when Load failed after a good open; OpenFile closes its own handle on failure and
    // leaves db null.
    if (db) sqlite3_close_v2(db);

    // A locked file may be whole, so it stays in place and this store does without it; no later
    // save tries to open it again.
    if (IsBusy(failure->code)) {
        Log::Error("local settings: " + file_.string() + " is locked by another process (" +
                   failure->message + "); keeping values in memory only");
        return;
    }

    const auto cannotCreate = [this](const std::string& why) {
        Log::Error("local settings: cannot create " + file_.string() + " (" + why +
                   "); keeping values in memory only");
    };
    // The status is that of a link itself, so a dangling link counts as present and is moved
    // aside. With nothing there, there is nothing to move.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file_, ec))) {
        cannotCreate(failure->message);
        return;
    }
    Log::Error("local settings: " + file_.string() + " is corrupt or unreadable (" + failure->message +
               "); moving it aside to " + file_.string() + ".corrupt and starting empty");
    MoveAside(file_);
    if (auto again = OpenFile(file_, db, false)) {
        cannotCreate(again->message);
        return;
    }
    db_ = std::make_unique<Database>(db);
}

bool SqliteLocalSettings::IsPersistent() const {
    std::lock_guard lock(mutex_);
    return db_ != nullptr;
}

bool SqliteLocalSettings::IsReadOnly() const {
    std::lock_guard lock(mutex_);
    return db_ && sqlite3_db_readonly(db_->db, "main") == 1;
}

// Save already holds the mutex, so IsPersistent and IsReadOnly, which lock it, cannot be called
// from here.
bool SqliteLocalSettings::Commit(SettingsValues& values) {
    // Tested before Dirty, so a store without a file reports failure even when nothing changed.
    if (!db_) {
        Log::Error("local settings: not saved, " + file_.string() + " is not in use");
        return false;
    }
    if (!values.Dirty()) return true;

    auto failure = WriteAll(db_->db, values.All());
    if (failure && IsDamage(failure->code)) {
        // A file that refuses every save is damaged: it goes aside and the values go into a
        // fresh file, so the failure is reported once and not on every later save.
        Log::Error("local settings: saving to " + file_.string() + " failed (" + failure->message +
                   "); moving it aside to " + file_.string() + ".corrupt and saving into a new file");
        db_.reset();
        MoveAside(file_);
        sqlite3* db = nullptr;
        if (auto again = OpenFile(file_, db, false)) {
            Log::Error("local settings: cannot create " + file_.string() + " (" + again->message +
                       "); keeping values in memory only");
            return false;
        }
        db_ = std::make_unique<Database>(db);
        failure = WriteAll(db, values.All());
    }
    if (failure) {
        Log::Error("local settings: saving to " + file_.string() + " failed: " + failure->message);
        // The changed mark stays up, so the next Save tries again.
        return false;
    }
    values.MarkSaved();
    return true;
}

} // namespace Platform
