#include "framework/AnalyticsBackends.h"

#include <sqlite3.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/StoreFile.h"

namespace Vantrel {

namespace fs = std::filesystem;

struct SqliteAnalyticsSdk::Db {
    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;

    ~Db() {
        sqlite3_finalize(insert);
        sqlite3_close(db);
    }
    bool Exec(const char* sql) {
        return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
};

namespace {

constexpr const char* WHAT = "Analytics events file";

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
                                       std::function<double()> wallClock,
                                       std::chrono::milliseconds lockWait)
    : file_(dataFolder / EVENTS_FILE),
      wallClock_(wallClock ? std::move(wallClock) : SystemSeconds),
      lockWait_(lockWait) {
    engine::CheckStoreAccess(file_, WHAT);
    std::string error;
    int rc = Open(error);
    if (rc == SQLITE_OK)
        return;
    switch (engine::ClassifyStoreFailure(rc)) {
        case engine::StoreTrouble::Inaccessible:
            throw engine::InaccessibleStore(WHAT, file_, error);
        case engine::StoreTrouble::Unavailable:
            engine::Log::Error("Analytics events cannot be stored in " + file_.string() + ": " +
                               error + "; this run's events are dropped");
            return;
        case engine::StoreTrouble::Damaged:
            break;
    }
    // A broken file is kept for a look, and a fresh one started.
    // A free name beside the file: file.broken, then file.broken-1, -2, ...
    fs::path aside = engine::FreeAsideName(file_.string() + ".broken");
    std::error_code ec;
    if (!engine::MoveStoreAside(file_, aside, ec)) {
        engine::Log::Error("Analytics events file " + file_.string() + " could not be read (" +
                           error + ") nor moved aside (" + ec.message() +
                           "); this run's events are dropped");
        return;
    }
    engine::Log::Error("Analytics events file " + file_.string() + " could not be read (" + error +
                       "); moved it to " + aside.string() + " and started a new one");
    if (Open(error) != SQLITE_OK)
        engine::Log::Error("Analytics events cannot be stored in " + file_.string() + ": " + error +
                           "; this run's events are dropped");
}

SqliteAnalyticsSdk::~SqliteAnalyticsSdk() {
    SendBufferedEvents();
}

bool SqliteAnalyticsSdk::IsOpen() const {
    return db_ != nullptr;
}

int SqliteAnalyticsSdk::Open(std::string& error) {
    auto db = std::make_unique<Db>();
    int rc = SQLITE_OK;
    db->db = engine::OpenStoreConnection(file_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                         lockWait_, rc, error);
    if (!db->db)
        return rc;
    // The table is made under the write lock, so games started together on a new
    // folder create it one after the other. A table of another layout fails the
    // insert's preparation: the file is not ours, as good as not a database.
    bool ok = db->Exec("PRAGMA journal_mode=WAL") && db->Exec("PRAGMA synchronous=NORMAL") &&
              db->Exec("BEGIN IMMEDIATE") && db->Exec(SCHEMA) && db->Exec("COMMIT");
    if (ok && (rc = sqlite3_prepare_v2(
                   db->db, "INSERT INTO events (time, name, parameters) VALUES (?, ?, ?)", -1,
                   &db->insert, nullptr)) != SQLITE_OK) {
        error = engine::StoreErrorText(db->db);
        if ((rc & 0xff) != SQLITE_ERROR)
            return rc;
        error += ": not an analytics events file of this game";
        return SQLITE_NOTADB;
    }
    if (!ok) {
        error = engine::StoreErrorText(db->db);
        return sqlite3_extended_errcode(db->db);
    }
    db_ = std::move(db);
    return SQLITE_OK;
}

void SqliteAnalyticsSdk::Buffer(const std::string& name, std::string parameters) {
    if (IsOpen())
        buffered_.push_back({wallClock_(), name, std::move(parameters)});
}

void SqliteAnalyticsSdk::ReportEvent(const std::string& name) {
    Buffer(name, "[]");
}

void SqliteAnalyticsSdk::ReportEvent(const std::string& name,
                                     const AnalyticsParameters& parameters) {
    Buffer(name, StoredParameters(parameters));
}

// The events wait in memory and go to the file in one short transaction, so no
// other game sharing the file waits on this one's write lock between sends.
void SqliteAnalyticsSdk::SendBufferedEvents() {
    if (!IsOpen() || buffered_.empty())
        return;
    sqlite3_stmt* s = db_->insert;
    bool ok = db_->Exec("BEGIN IMMEDIATE");
    for (size_t i = 0; ok && i < buffered_.size(); ++i) {
        const Event& e = buffered_[i];
        sqlite3_bind_double(s, 1, e.time);
        sqlite3_bind_text(s, 2, e.name.data(), int(e.name.size()), SQLITE_STATIC);
        sqlite3_bind_text(s, 3, e.parameters.data(), int(e.parameters.size()), SQLITE_STATIC);
        ok = sqlite3_step(s) == SQLITE_DONE;
        sqlite3_reset(s);
    }
    sqlite3_clear_bindings(s);
    if (ok && db_->Exec("COMMIT")) {
        buffered_.clear();
        return;
    }
    engine::Log::Error("Analytics events could not be written to " + file_.string() + ": " +
                       engine::StoreErrorText(db_->db) + "; they are kept for the next send");
    if (!sqlite3_get_autocommit(db_->db))
        db_->Exec("ROLLBACK");
}

void LogEngineAnalytics::CustomEvent(const std::string& name) {
    engine::Log::Info("Analytics event " + name);
}

void LogEngineAnalytics::CustomEvent(const std::string& name,
                                     const AnalyticsParameters& parameters) {
    engine::Log::Info("Analytics event " + name + " " + ToJson(parameters));
}

}  // namespace Vantrel
