// Analytics: reporting 10,000 level events through the service to the SQLite
// adapter and the log adapter, and sending them (a commit; target: at most
// 50 ms), beside raw SQLite inserts of the same rows.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "framework/AnalyticsService.h"

using namespace Vantrel;
namespace fs = std::filesystem;

namespace {

// Times the two halves of event reporting apart, then the bare database work. The first benchmark
// covers building parameters and buffering them through AnalyticsService, the second just
// SendBufferedEvents on an adapter filled beforehand, and the third drives SQLite directly with as
// many rows in one transaction. Each iteration works in a new Folder, so no rows carry over from
// the one before, and the objects using that folder are gone before it is removed.
constexpr int EVENTS = 10000;

class Folder {
public:
    Folder() {
        std::random_device rd;
        // The random suffix keeps runs that overlap, or follow one that left its folder behind,
        // out of each other's files.
        path_ = fs::temp_directory_path() / ("bowsiege-bench-" + std::to_string(rd()));
        fs::create_directories(path_);
    }
    ~Folder() {
        std::error_code ec;
        // The error_code overload reports failure instead of throwing, which matters in a
        // destructor, where an escaping exception would end the program. A folder that cannot be
        // removed is left behind.
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// The log adapter's lines go nowhere: the cost of making them is measured, not the terminal's.
class Discard final : public engine::LogSink {
public:
    void Write(engine::LogLevel, std::string_view) override {}
};

using Clock = std::chrono::steady_clock;

void BM_Analytics_Report10000LevelFinishes(benchmark::State& state) {
    Discard discard;
    engine::LogSink* previous = engine::Log::SetSink(&discard);
    for (auto _ : state) {
        state.PauseTiming();
        // Held by pointer so that it can be deleted explicitly after the inner scope has destroyed
        // the service, with the timer still paused.
        auto folder = std::make_unique<Folder>();
        {
            LevelService levels;
            // The callback returns 0.0 on every call, so nothing that depends on it varies between
            // runs.
            AnalyticsService analytics(levels, [] { return 0.0; });
            analytics.SetSdk(std::make_unique<SqliteAnalyticsSdk>(folder->Path()));
            state.ResumeTiming();
            // The service sends after each level event; report through ReportEvent so
            // that all 10,000 stay buffered for the flush benchmark's single commit.
            for (int i = 0; i < EVENTS; ++i) {
                // Built inside the timed loop, so the cost of making ten parameters and their
                // strings counts towards each event.
                AnalyticsParameters p{{"level_number", i + 1},
                                      {"level_name", std::string("castle_of_the_north")},
                                      {"level_count", i + 1},
                                      {"level_diff", std::string("medium")},
                                      {"level_type", std::string("default")},
                                      {"game_mode", std::string("classic")},
                                      {"result", std::string("lose")},
                                      {"progress", 45},
                                      {"continue", 0},
                                      {"time", 83}};
                analytics.ReportEvent("level_finish", p);
            }
            // Pauses before the scope closes, which keeps the destructors of the service and the
            // level service out of the time.
            state.PauseTiming();
        }
        folder.reset();
        state.ResumeTiming();
    }
    // The discarding sink is a local, so the previous one must be back in place before this
    // function returns and leaves the log with a dangling pointer.
    engine::Log::SetSink(previous);
}
BENCHMARK(BM_Analytics_Report10000LevelFinishes)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Analytics_Send10000BufferedEvents(benchmark::State& state) {
    for (auto _ : state) {
        Folder folder;
        // Declared after the folder, so it is destroyed first and the folder is removed last.
        SqliteAnalyticsSdk sdk(folder.Path());
        for (int i = 0; i < EVENTS; ++i) {
            AnalyticsParameters p{
                {"level_number", i + 1}, {"result", std::string("win")}, {"progress", 100.0f}};
            sdk.ReportEvent("level_finish", p);
        }
        auto start = Clock::now();
        sdk.SendBufferedEvents();
        // Hands over the seconds spent in the send alone. UseManualTime below makes this the
        // reported figure; the 10,000 reports that fill the buffer do not count.
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}
BENCHMARK(BM_Analytics_Send10000BufferedEvents)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

// The floor: prepared inserts of three columns and one commit, with no JSON and no service.
void BM_Baseline_RawSqlite10000InsertsAndCommit(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Folder folder;
        sqlite3* db = nullptr;
        sqlite3_open((folder.Path() / "raw.db").c_str(), &db);
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE events (id INTEGER PRIMARY KEY AUTOINCREMENT, time REAL, name "
                     "TEXT, parameters TEXT)",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO events (time, name, parameters) VALUES (?, ?, ?)", -1,
                           &insert, nullptr);
        // One fixed text serves for each row, so no formatting is timed. It has to outlive the
        // inserts, because SQLITE_STATIC tells SQLite to use the caller's bytes without copying
        // them.
        const std::string parameters =
            R"([["level_number","int",1],["result","text","win"],["progress","float",100.0]])";
        state.ResumeTiming();
        // Groups the inserts into one transaction; without it SQLite would commit after each row,
        // and the figure would be that of 10,000 commits.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (int i = 0; i < EVENTS; ++i) {
            sqlite3_bind_double(insert, 1, 1.0 * i);
            sqlite3_bind_text(insert, 2, "level_finish", -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 3, parameters.c_str(), int(parameters.size()), SQLITE_STATIC);
            sqlite3_step(insert);
            // Makes the statement ready to be bound and stepped again, so it is compiled once and
            // run 10,000 times.
            sqlite3_reset(insert);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        // The statement goes before the connection, since sqlite3_close refuses to close while a
        // prepared statement is still open.
        sqlite3_finalize(insert);
        sqlite3_close(db);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Baseline_RawSqlite10000InsertsAndCommit)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
