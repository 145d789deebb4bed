/*
 * Reads the events table of the data folder without changing it and prints either its rows or
 * counts of them. The path is checked first, so that a wrong folder, a missing file and an empty
 * file each get their own message before SQLite is involved. Each row then passes through UtcText
 * and ParametersObject, which accept malformed values, so one bad row does not stop the listing.
 * The counts are gathered during the same pass and printed only once the read has ended without an
 * error.
 */
#include "framework/EventLog.h"

#include <sqlite3.h>

#include <cmath>
#include <ctime>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/platform/StoreFile.h"
#include "framework/AnalyticsBackends.h"

namespace Vantrel {

namespace {

// Times the listing can show: from 1970 to the end of year 9999.
constexpr double LAST_SHOWN_TIME = 253402300800.0;

// The stored time as UTC text, or nothing when it is not a number in the range
// above (a file another program wrote): such a value has no time_t.
std::optional<std::string> UtcText(sqlite3_stmt* row, int column) {
    // Checked before the value is read, because SQLite converts a null or non-numeric text to 0,
    // which would print as a time in 1970.
    int type = sqlite3_column_type(row, column);
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT)
        return std::nullopt;
    double seconds = sqlite3_column_double(row, column);
    // Written as a negated range test so that NaN, which fails both comparisons, is rejected too.
    if (!(seconds >= 0 && seconds < LAST_SHOWN_TIME))
        return std::nullopt;
    std::time_t t = std::time_t(std::floor(seconds));
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

// [[name, kind, value], ...] as {"name": value, ...}; the values keep their kinds.
nlohmann::ordered_json ParametersObject(const nlohmann::json& stored) {
    // For example [["result","text","win"],["time","int",42]] becomes {"result":"win","time":42}.
    // Items of another shape are skipped, and a repeated name keeps its first place with the last
    // value.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    if (!stored.is_array())
        return out;
    for (auto& item : stored)
        if (item.is_array() && item.size() == 3 && item[0].is_string())
            out[item[0].get<std::string>()] = item[2];
    return out;
}

// Finalizes the statement on each return path; finalizing a null pointer does nothing.
struct Statement {
    sqlite3_stmt* s = nullptr;
    ~Statement() { sqlite3_finalize(s); }
};

// The exit code for a folder or file that holds no events of this game.
constexpr int NOT_EVENTS = 2;

// SQLite usually hands out a connection even when opening fails, and it has to be closed then as
// well.
struct Connection {
    sqlite3* db = nullptr;
    ~Connection() { sqlite3_close(db); }
};

}  // namespace

int PrintEvents(const std::filesystem::path& dataDir, bool summary, std::ostream& out,
                std::ostream& err) {
    namespace fs = std::filesystem;
    const std::string folder = "\"" + dataDir.string() + "\"";
    fs::path file = dataDir / SqliteAnalyticsSdk::EVENTS_FILE;
    const std::string fileName = "\"" + file.string() + "\"";
    std::error_code ec;
    // A folder that does not exist passes this check and ends at the next one, as nothing recorded
    // yet with exit code 0.
    fs::file_status folderStatus = fs::status(dataDir, ec);
    if (fs::exists(folderStatus) && !fs::is_directory(folderStatus)) {
        err << folder << " is not a data folder, so it holds no recorded events; pass --data-dir "
            << "with the game's data folder\n";
        return NOT_EVENTS;
    }
    if (!fs::exists(file, ec)) {
        out << "No analytics events recorded in " << dataDir.string() << "\n";
        return 0;
    }
    // SQLite takes a file of zero bytes for a valid database without tables, so without this check
    // the message would be the one about a foreign file.
    if (fs::is_regular_file(file, ec) && fs::file_size(file, ec) == 0 && !ec) {
        err << folder << " holds no recorded events: " << fileName << " is empty\n";
        return NOT_EVENTS;
    }
    // The order matters: q is destroyed before c, and sqlite3_close refuses to close a connection
    // that still has an open statement.
    Connection c;
    Statement q;
    int rc = sqlite3_open_v2(file.c_str(), &c.db, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(c.db, "SELECT time, name, parameters FROM events ORDER BY id", -1,
                                &q.s, nullptr);
    if (rc == SQLITE_ERROR) {  // no such table or column: some other program's database
        err << folder << " holds no recorded events: " << fileName
            << " is not an analytics events file of this game\n";
        return NOT_EVENTS;
    }
    if (rc != SQLITE_OK) {
        // The handle is null only when SQLite could not allocate it, and then there is no
        // connection to ask for an error text.
        err << "Cannot read the analytics events in " << file.string() << ": "
            << (c.db ? engine::StoreErrorText(c.db) : "out of memory") << "\n";
        return 1;
    }
    std::map<std::string, int> perName;
    std::map<std::string, int> perResult;
    int total = 0;
    // rc outlives the loop because it tells the normal end, SQLITE_DONE, from a read that broke
    // off.
    while ((rc = sqlite3_step(q.s)) == SQLITE_ROW) {
        std::optional<std::string> time = UtcText(q.s, 0);
        auto* nameText = reinterpret_cast<const char*>(sqlite3_column_text(q.s, 1));
        auto* parametersText = reinterpret_cast<const char*>(sqlite3_column_text(q.s, 2));
        std::string name = nameText ? nameText : "";
        // With exceptions off, bad JSON gives a discarded value. That is not an array, so the row
        // shows {} as its parameters.
        nlohmann::json stored =
            nlohmann::json::parse(parametersText ? parametersText : "[]", nullptr, false);
        nlohmann::ordered_json parameters = ParametersObject(stored);
        ++total;
        if (!summary) {
            out << time.value_or("(invalid time)") << " " << name << " " << parameters.dump()
                << "\n";
            continue;
        }
        ++perName[name];
        if (name == "level_finish") {
            auto result = parameters.find("result");
            // A missing or non-text result is counted under "(none)", so the result counts add up
            // to the level_finish count.
            perResult[result != parameters.end() && result->is_string() ? result->get<std::string>()
                                                                        : "(none)"]++;
        }
    }
    // In the listing, rows read before the failure have already been printed; a summary prints
    // nothing.
    if (rc != SQLITE_DONE) {
        err << "Cannot read the analytics events in " << file.string() << ": "
            << engine::StoreErrorText(c.db) << "\n";
        return 1;
    }
    if (summary) {
        out << total << (total == 1 ? " event" : " events") << "\n";
        for (auto& [name, count] : perName) {
            out << name << ": " << count << "\n";
            if (name == "level_finish")
                for (auto& [result, n] : perResult)
                    out << "  result " << result << ": " << n << "\n";
        }
    }
    return 0;
}

}  // namespace Vantrel
