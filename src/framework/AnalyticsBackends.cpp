#include "framework/AnalyticsBackends.h"

#include <sqlite3.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Log.h"

namespace Vantrel {

namespace fs = std::filesystem;

struct SqliteAnalyticsSdk::Db {
    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
    bool inTransaction = false;

    ~Db() { Close(); }
    void Close() {
        if (insert)
            sqlite3_finalize(insert);
        insert = nullptr;
        if (db)
            sqlite3_close(db);
        db = nullptr;
    }
    bool Exec(const char* sql) {
        return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    std::string Error() const { return db ? sqlite3_errmsg(db) : "out of memory"; }
};

namespace {

constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS events ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " time REAL NOT NULL,"  // seconds since 1970, UTC
    " name TEXT NOT NULL,"
    " parameters TEXT NOT NULL"  // JSON array of [name, kind, value] in reported order
    ")";

double SystemSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// The parameters with their kinds, so that a reader can tell 100 from 100.0.
std::string StoredParameters(const AnalyticsParameters& parameters) {
    nlohmann::json out = nlohmann::json::array();
    for (auto& [name, value] : parameters.Items())
        std::visit([&](const auto& v) { out.push_back({name, KindName(value), v}); }, value);
    return out.dump();
}

}  // namespace

SqliteAnalyticsSdk::SqliteAnalyticsSdk(const fs::path& dataFolder,
                                       std::function<double()> wallClock)
    : file_(dataFolder / EVENTS_FILE),
      wallClock_(wallClock ? std::move(wallClock) : SystemSeconds) {
    if (Open())
        return;
    // A file that is not a database (or a broken one) is kept for a look and a fresh one started.
    std::error_code ec;
    if (!fs::exists(file_, ec))
        return;
    fs::path aside = file_;
    aside += ".broken";
    for (int i = 1; fs::exists(aside, ec); ++i) {
        aside = file_;
        aside += ".broken-" + std::to_string(i);
    }
    fs::rename(file_, aside, ec);
    if (ec)
        return;
    engine::Log::Error("Analytics events file " + file_.string() +
                       " could not be read; moved it to " + aside.string() +
                       " and started a new one");
    Open();
}

SqliteAnalyticsSdk::~SqliteAnalyticsSdk() {
    SendBufferedEvents();
}

bool SqliteAnalyticsSdk::IsOpen() const {
    return db_ && db_->insert;
}

bool SqliteAnalyticsSdk::Open() {
    db_ = std::make_unique<Db>();
    bool ok =
        sqlite3_open_v2(file_.c_str(), &db_->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) == SQLITE_OK &&
        db_->Exec("PRAGMA journal_mode=WAL") && db_->Exec("PRAGMA synchronous=NORMAL") &&
        db_->Exec(SCHEMA) &&
        sqlite3_prepare_v2(db_->db, "INSERT INTO events (time, name, parameters) VALUES (?, ?, ?)",
                           -1, &db_->insert, nullptr) == SQLITE_OK;
    if (ok)
        return true;
    engine::Log::Error("Analytics events cannot be stored in " + file_.string() + ": " +
                       db_->Error());
    db_.reset();
    return false;
}

void SqliteAnalyticsSdk::Insert(const std::string& name, const std::string& parameters) {
    if (!IsOpen())
        return;
    if (!db_->inTransaction) {
        if (!db_->Exec("BEGIN")) {
            engine::Log::Error("Analytics events cannot be stored in " + file_.string() + ": " +
                               db_->Error());
            return;
        }
        db_->inTransaction = true;
    }
    sqlite3_stmt* s = db_->insert;
    sqlite3_bind_double(s, 1, wallClock_());
    sqlite3_bind_text(s, 2, name.c_str(), int(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 3, parameters.c_str(), int(parameters.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(s) != SQLITE_DONE)
        engine::Log::Error("Analytics event '" + name + "' was not stored: " + db_->Error());
    sqlite3_reset(s);
}

void SqliteAnalyticsSdk::ReportEvent(const std::string& name) {
    Insert(name, "[]");
}

void SqliteAnalyticsSdk::ReportEvent(const std::string& name,
                                     const AnalyticsParameters& parameters) {
    Insert(name, StoredParameters(parameters));
}

void SqliteAnalyticsSdk::SendBufferedEvents() {
    if (!db_ || !db_->inTransaction)
        return;
    if (db_->Exec("COMMIT")) {
        db_->inTransaction = false;
        return;
    }
    engine::Log::Error("Analytics events could not be written to " + file_.string() + ": " +
                       db_->Error());
    // A busy file keeps the transaction open for the next try; other failures roll it back.
    if (sqlite3_get_autocommit(db_->db))
        db_->inTransaction = false;
}

void LogEngineAnalytics::CustomEvent(const std::string& name) {
    engine::Log::Info("Analytics event " + name);
}

void LogEngineAnalytics::CustomEvent(const std::string& name,
                                     const AnalyticsParameters& parameters) {
    engine::Log::Info("Analytics event " + name + " " + ToJson(parameters));
}

}  // namespace Vantrel
