#include "framework/EventLog.h"

#include <sqlite3.h>

#include <cmath>
#include <ctime>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "framework/AnalyticsBackends.h"

namespace Vantrel {

namespace {

std::string UtcText(double seconds) {
    std::time_t t = std::time_t(std::floor(seconds));
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

// [[name, kind, value], ...] as {"name": value, ...}; the values keep their kinds.
nlohmann::ordered_json ParametersObject(const nlohmann::json& stored) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    if (!stored.is_array())
        return out;
    for (auto& item : stored)
        if (item.is_array() && item.size() == 3 && item[0].is_string())
            out[item[0].get<std::string>()] = item[2];
    return out;
}

struct Statement {
    sqlite3_stmt* s = nullptr;
    ~Statement() { sqlite3_finalize(s); }
};

struct Connection {
    sqlite3* db = nullptr;
    ~Connection() { sqlite3_close(db); }
};

}  // namespace

int PrintEvents(const std::filesystem::path& dataDir, bool summary, std::ostream& out,
                std::ostream& err) {
    std::filesystem::path file = dataDir / SqliteAnalyticsSdk::EVENTS_FILE;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        out << "No analytics events recorded in " << dataDir.string() << "\n";
        return 0;
    }
    Connection c;
    Statement q;
    if (sqlite3_open_v2(file.c_str(), &c.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(c.db, "SELECT time, name, parameters FROM events ORDER BY id", -1, &q.s,
                           nullptr) != SQLITE_OK) {
        err << "Cannot read the analytics events in " << file.string() << ": "
            << (c.db ? sqlite3_errmsg(c.db) : "out of memory") << "\n";
        return 1;
    }
    std::map<std::string, int> perName;
    std::map<std::string, int> perResult;
    int total = 0;
    int rc;
    while ((rc = sqlite3_step(q.s)) == SQLITE_ROW) {
        double time = sqlite3_column_double(q.s, 0);
        auto* nameText = reinterpret_cast<const char*>(sqlite3_column_text(q.s, 1));
        auto* parametersText = reinterpret_cast<const char*>(sqlite3_column_text(q.s, 2));
        std::string name = nameText ? nameText : "";
        nlohmann::json stored =
            nlohmann::json::parse(parametersText ? parametersText : "[]", nullptr, false);
        nlohmann::ordered_json parameters = ParametersObject(stored);
        ++total;
        if (!summary) {
            out << UtcText(time) << " " << name << " " << parameters.dump() << "\n";
            continue;
        }
        ++perName[name];
        if (name == "level_finish") {
            auto result = parameters.find("result");
            perResult[result != parameters.end() && result->is_string() ? result->get<std::string>()
                                                                        : "(none)"]++;
        }
    }
    if (rc != SQLITE_DONE) {
        err << "Cannot read the analytics events in " << file.string() << ": "
            << sqlite3_errmsg(c.db) << "\n";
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
