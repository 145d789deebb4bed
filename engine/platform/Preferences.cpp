/*
 * Loads a whole SQLite file of preferences into a map, serves reads and writes from that map, and
 * puts it back on disk when Flush is called. The constructor keeps a connection in db_ only when
 * the file was read or newly created. Without one the values still work in memory, but Flush
 * fails; a store with no file path is memory only and its Flush succeeds. A damaged or foreign
 * file is moved aside and replaced, while one that is merely unavailable is left as it is.
 * Preferences hands out the installed store or a shared in-memory one.
 */
#include "engine/platform/Preferences.h"

#include <sqlite3.h>

#include <climits>
#include <ctime>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/StoreFile.h"

namespace engine {

namespace {

// Bumped when the table's layout changes; a file with another version is not ours to read.
constexpr int SCHEMA_VERSION = 1;
// The value column has no declared type, so SQLite stores each value in the kind it was bound
// with. ReadStore relies on that to tell integers, floats and texts apart; a numeric column would
// turn 2.0 into the integer 2.
constexpr const char* CREATE_SQL =
    "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, value NOT NULL);";

std::string Quoted(const std::filesystem::path& p) {
    return "\"" + p.string() + "\"";
}

// The error text is not returned; callers read it from the connection before running anything else
// on it.
bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}


}  // namespace

// Owns the connection and closes it with the store. SQLite refuses to close while statements are
// open, so each must be finalised before then.
struct PreferencesStore::Db {
    sqlite3* handle = nullptr;
    ~Db() {
        if (handle)
            sqlite3_close(handle);
    }
};

namespace {

constexpr const char* WHAT = "Preferences store";

// What reading an existing file found. Only a file that SQLite finds damaged or
// that is not a store this code wrote is moved aside; a busy disk is no reason
// to discard one, and a file the game may not use stops it.
enum class ReadResult { Read, NotOurs, Inaccessible, Unavailable };

ReadResult FromTrouble(int rc) {
    switch (ClassifyStoreFailure(rc)) {
        case StoreTrouble::Damaged:
            return ReadResult::NotOurs;
        case StoreTrouble::Inaccessible:
            return ReadResult::Inaccessible;
        case StoreTrouble::Unavailable:
            return ReadResult::Unavailable;
    }
    // Reached only by a value outside the enum; it picks the answer that leaves the file in place.
    return ReadResult::Unavailable;
}

// Reads every row of an existing store into values.
ReadResult ReadStore(sqlite3* db, std::map<std::string, PreferencesStore::Value>& values,
                     std::string& reason) {
    sqlite3_stmt* stmt = nullptr;
    int version = -1;
    int rc = sqlite3_prepare_v2(db, "PRAGMA user_version;", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            version = sqlite3_column_int(stmt, 0);
            // A row is success here, so it is mapped to OK and the check below sees just real
            // failures.
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK) {
        reason = StoreErrorText(db);
        return FromTrouble(rc);
    }
    // SQLite reports 0 for a database that never set its version, so an ordinary foreign database
    // stops here.
    if (version != SCHEMA_VERSION) {
        reason = "not a preferences store of this game";
        return ReadResult::NotOurs;
    }
    rc = sqlite3_prepare_v2(db, "SELECT key, value FROM preferences;", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        // The low byte is the primary result code; extended codes add detail above it, as in 257 &
        // 0xff = 1, which is SQLITE_ERROR.
        if ((rc & 0xff) == SQLITE_ERROR) {  // no such table or column
            reason = "not a preferences store of this game";
            return ReadResult::NotOurs;
        }
        reason = StoreErrorText(db);
        return FromTrouble(rc);
    }
    // Rows gather in a local map, so a failure halfway leaves the caller's values untouched.
    std::map<std::string, PreferencesStore::Value> read;
    std::string badValue;
    while (badValue.empty() && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) {
            badValue = "a stored key is not a text";
            break;
        }
        // The byte count is passed along so that a text with a zero byte inside is kept whole.
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                        size_t(sqlite3_column_bytes(stmt, 0)));
        switch (sqlite3_column_type(stmt, 1)) {
            case SQLITE_INTEGER: {
                sqlite3_int64 v = sqlite3_column_int64(stmt, 1);
                // SQLite integers have 64 bits. A value such as 3000000000 is above INT_MAX, so
                // the file is rejected instead of the number being cut.
                if (v < INT_MIN || v > INT_MAX)
                    badValue = "the value of \"" + key + "\" is outside the 32-bit integer range";
                else
                    read[key] = int(v);
                break;
            }
            case SQLITE_FLOAT:
                read[key] = float(sqlite3_column_double(stmt, 1));
                break;
            case SQLITE_TEXT:
                read[key] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)),
                                        size_t(sqlite3_column_bytes(stmt, 1)));
                break;
            default:
                badValue = "a stored value has an unknown kind";
        }
    }
    std::string error = StoreErrorText(db);
    sqlite3_finalize(stmt);
    if (!badValue.empty()) {
        reason = badValue;
        return ReadResult::NotOurs;
    }
    // SQLITE_DONE is the normal end of the rows; any other code means the read broke off, and a
    // partial set must not pass as the whole store.
    if (rc != SQLITE_DONE) {
        reason = error;
        return FromTrouble(rc);
    }
    values = std::move(read);
    return ReadResult::Read;
}

// IMMEDIATE takes the write lock first (waiting for it), so games started
// together on a new folder create the table one after the other and agree on it.
bool CreateStore(sqlite3* db) {
    // Table and version are committed together, so no file gets the version without the table. The
    // chain stops at the first failure, possibly with the transaction open; the constructor then
    // closes the connection, which rolls it back.
    return Exec(db, "BEGIN IMMEDIATE;") && Exec(db, CREATE_SQL) &&
           Exec(db, ("PRAGMA user_version = " + std::to_string(SCHEMA_VERSION) + ";").c_str()) &&
           Exec(db, "COMMIT;");
}

}  // namespace

PreferencesStore::PreferencesStore() = default;

PreferencesStore::PreferencesStore(std::filesystem::path file, std::chrono::milliseconds lockWait)
    : file_(std::move(file)) {
    namespace fs = std::filesystem;
    CheckStoreAccess(file_, WHAT);
    std::error_code ec;
    auto status = fs::status(file_, ec);
    bool exists = fs::exists(status);
    // An empty file holds nothing to lose (a store whose creation was cut short,
    // or one another game has only just created).
    bool empty = exists && fs::is_regular_file(status) && fs::file_size(file_, ec) == 0 && !ec;

    if (exists && !empty) {
        std::string reason;
        // This default stands for a path that is not a regular file, such as a folder, which is
        // then moved aside like a foreign file.
        ReadResult result = ReadResult::NotOurs;
        sqlite3* db = nullptr;
        int rc = SQLITE_OK;
        if (!fs::is_regular_file(status)) {
            reason = "not a file";
        } else if (!(db =
                         OpenStoreConnection(file_, SQLITE_OPEN_READWRITE, lockWait, rc, reason))) {
            result = FromTrouble(rc);
        } else {
            result = ReadStore(db, values_, reason);
        }
        if (result == ReadResult::Read) {
            db_ = std::make_unique<Db>();
            db_->handle = db;
            return;
        }
        // Closed before the file is moved, so that no connection stays open on the renamed file.
        if (db)
            sqlite3_close(db);
        values_.clear();
        if (result == ReadResult::Inaccessible)
            throw InaccessibleStore(WHAT, file_, reason);
        // Returning with db_ null is what keeps this run from writing: Flush refuses without a
        // connection.
        if (result == ReadResult::Unavailable) {
            Log::Error("Preferences store " + Quoted(file_) + " cannot be read now (" + reason +
                       "); starting from defaults, and this run will not write to it");
            return;
        }
        // A name beside the file that nothing uses yet: file.corrupt-STAMP, then -1, -2, ...
        fs::path aside = FreeAsideName(file_.string() + ".corrupt-" + TimeStamp());
        if (!MoveStoreAside(file_, aside, ec)) {
            Log::Error("Preferences store " + Quoted(file_) + " cannot be read (" + reason +
                       ") and could not be moved aside to " + Quoted(aside) + " (" + ec.message() +
                       "); starting from defaults, and this run will not write to it");
            return;
        }
        // Control goes on from here to create a new store under the original name.
        Log::Error("Preferences store " + Quoted(file_) + " cannot be read (" + reason +
                   "); moved it to " + Quoted(aside) + " and starting from defaults");
    }

    std::string error;
    int rc = SQLITE_OK;
    sqlite3* db =
        OpenStoreConnection(file_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, lockWait, rc, error);
    if (db && !CreateStore(db)) {
        // The code and text describe the latest call on the connection, so both are taken before
        // it is closed.
        rc = sqlite3_extended_errcode(db);
        error = StoreErrorText(db);
    }
    // A non-empty error marks failure of either step, opening or creating.
    if (!error.empty()) {
        if (db)
            sqlite3_close(db);
        if (ClassifyStoreFailure(rc) == StoreTrouble::Inaccessible)
            throw InaccessibleStore(WHAT, file_, error);
        Log::Error("Preferences store " + Quoted(file_) + " cannot be created (" + error +
                   "); preferences will not be saved");
        return;
    }
    db_ = std::make_unique<Db>();
    db_->handle = db;
}

PreferencesStore::~PreferencesStore() = default;

namespace {
// The stored kind must match exactly; nothing is converted. After SetInt("k", 5), GetFloat("k", 1)
// returns 1, not 5.
template <class T>
T Read(const std::map<std::string, PreferencesStore::Value>& values, const std::string& key,
       const T& fallback) {
    auto it = values.find(key);
    if (it == values.end())
        return fallback;
    if (const T* v = std::get_if<T>(&it->second))
        return *v;
    return fallback;
}
}  // namespace

int PreferencesStore::GetInt(const std::string& key, int defaultValue) const {
    return Read(values_, key, defaultValue);
}
float PreferencesStore::GetFloat(const std::string& key, float defaultValue) const {
    return Read(values_, key, defaultValue);
}
std::string PreferencesStore::GetString(const std::string& key,
                                        const std::string& defaultValue) const {
    return Read(values_, key, defaultValue);
}
void PreferencesStore::SetInt(const std::string& key, int value) {
    // Replaces whatever the key held, even a value of another kind. Like the other setters it
    // changes memory only, until Flush.
    values_[key] = value;
}
void PreferencesStore::SetFloat(const std::string& key, float value) {
    values_[key] = value;
}
void PreferencesStore::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
}
bool PreferencesStore::HasKey(const std::string& key) const {
    return values_.count(key) != 0;
}
void PreferencesStore::DeleteKey(const std::string& key) {
    values_.erase(key);
}
void PreferencesStore::DeleteAll() {
    values_.clear();
}

bool PreferencesStore::Flush() {
    if (file_.empty())
        return true;  // memory only
    if (!db_) {
        Log::Error("Preferences store " + Quoted(file_) +
                   " is not open; the values were not saved");
        return false;
    }
    sqlite3* db = db_->handle;
    auto fail = [&](const char* step) {
        // Copied before the rollback, which would replace the connection's message.
        std::string message = sqlite3_errmsg(db);
        // Autocommit is on when no transaction is open, as after a failed BEGIN or when SQLite has
        // already rolled back by itself; a ROLLBACK would then be an error.
        if (!sqlite3_get_autocommit(db))
            Exec(db, "ROLLBACK;");
        Log::Error("Preferences store " + Quoted(file_) + " could not be written (" + step + ": " +
                   message + "); the values are kept for the next flush");
        return false;
    };
    // The whole table is replaced in one transaction, so a crash leaves either
    // the previous flush or this one, never a mix.
    if (!Exec(db, "BEGIN IMMEDIATE;"))
        return fail("begin");
    if (!Exec(db, "DELETE FROM preferences;"))
        return fail("clear");
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT INTO preferences (key, value) VALUES (?1, ?2);", -1, &insert,
                           nullptr) != SQLITE_OK)
        return fail("prepare");
    for (auto& [key, value] : values_) {
        // SQLITE_STATIC makes SQLite use the map's own bytes without copying, so values_ must not
        // change until the row is stepped and the bindings are cleared.
        sqlite3_bind_text(insert, 1, key.data(), int(key.size()), SQLITE_STATIC);
        if (auto* i = std::get_if<int>(&value)) {
            sqlite3_bind_int(insert, 2, *i);
        } else if (auto* f = std::get_if<float>(&value)) {
            // Every finite float fits a double exactly, so the cast back in ReadStore gives the
            // same number.
            sqlite3_bind_double(insert, 2, double(*f));
        } else {
            auto& s = std::get<std::string>(value);
            sqlite3_bind_text(insert, 2, s.data(), int(s.size()), SQLITE_STATIC);
        }
        if (sqlite3_step(insert) != SQLITE_DONE) {
            // fail does not know about the statement, so it is finalised here; left open, it would
            // keep the connection from closing later.
            sqlite3_finalize(insert);
            return fail("insert");
        }
        // A stepped statement must be reset before it accepts new bindings for the next pair.
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
    }
    sqlite3_finalize(insert);
    // A failed commit can leave the transaction open; fail then rolls it back, and the old rows
    // remain.
    if (!Exec(db, "COMMIT;"))
        return fail("commit");
    return true;
}

namespace {
PreferencesStore* installed = nullptr;
}  // namespace

// The store is not owned, so it must outlive its installation. The previous pointer is returned
// for the caller to put back; null returns to the in-memory store.
PreferencesStore* Preferences::Install(PreferencesStore* store) {
    PreferencesStore* old = installed;
    installed = store;
    return old;
}

PreferencesStore& Preferences::Store() {
    if (installed)
        return *installed;
    // Created on first use and kept until the program ends. Values set here before a store is
    // installed are not carried over to it.
    static PreferencesStore memory;
    return memory;
}

}  // namespace engine
