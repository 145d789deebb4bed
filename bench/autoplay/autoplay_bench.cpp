// The battle as the game plays it, headless: a whole battle played by the
// built-in player as fast as the machine allows (simulated seconds per wall
// second), and one frame of battle logic and physics with a volley in flight
// beside the same frame with none.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <cstdio>
#include <memory>
#include <sstream>

#include "autoplay/AutoplayDriver.h"
#include "autoplay/InverseDrag.h"
#include "autoplay/ShotPlanner.h"
#include "bench/support/MedianReporter.h"
#include "content/BattleScene.h"
#include "content/CastleDesc.h"
#include "content/GameContent.h"
#include "gameplay/start/StartupScene.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "engine/render/RenderSystem.h"
#include "framework/StoredKeys.h"
#include "gameplay/battle/BattleRandom.h"
#include "gameplay/battle/Unit.h"
#include "gameplay/destruction/DestructionPiece.h"
#include "gameplay/level/Level.h"

namespace {

using namespace engine;
using namespace Bowsiege;
namespace keys = Vantrel::StoredKeys;

// The level of both benchmarks, counted from 0.
constexpr int LEVEL_INDEX = 5;

// A fresh install at LEVEL_INDEX with no coins to spend: the starting upgrades.
// The battle scene is loaded and built; nothing has been pressed.
class Game {
public:
    explicit Game(int armyLevel = 0, int castleLevel = 0) {
        previous_ = Preferences::Install(&store_);
        store_.SetInt(keys::CURRENT_LEVEL, LEVEL_INDEX);
        store_.SetInt(keys::LEVELS_PLAYED, LEVEL_INDEX);
        store_.SetInt(keys::START_MONEY_GIVEN, 1);
        store_.SetInt(keys::ARMY_LEVEL, armyLevel);
        store_.SetInt(keys::CASTLE_LEVEL, castleLevel);
        // A returning player: consent given, so the start-up scene goes straight on.
        store_.SetInt(keys::GDPR_CONSENT, 1);
        Random::InitState(1);
        BattleRandom::Seed(1);
        world_ = std::make_unique<World>(MakeVirtualClock());
        // As `bowsiege --headless` runs: no window, so no frame is built.
        world_->System<RenderSystem>().SetHeadless(true);
        world_->RegisterScene(0, "Startup", Vantrel::BuildStartupScene);
        RegisterBattleScene(*world_, BattleSceneOptions{false});
        world_->LoadSceneNow(0);
        // The start-up scene goes on to the battle at the end of its first frame.
        while (!Level::Instance()) world_->Frame();
        world_->Frame();
    }
    ~Game() {
        world_.reset();
        Preferences::Install(previous_);
    }

    World& GetWorld() { return *world_; }
    Level& GetLevel() { return *Level::Instance(); }
    double Simulated() { return world_->GetTimeState().unscaledTime; }

private:
    PreferencesStore store_;  // in memory
    PreferencesStore* previous_ = nullptr;
    std::unique_ptr<World> world_;
};

void InstallContent(const std::filesystem::path& folder) {
    Log::SetMinimumLevel(LogLevel::Error);
    if (!GameContent::LoadAtStart(folder))
        std::fprintf(stderr, "the content in %s did not load\n", folder.string().c_str());
}

// The game's content and settings as shipped: the ad network starts as in the game.
void InstallGameContent() {
    InstallContent(BOWSIEGE_CONTENT_DIR);
    Settings::Install(Settings::Load(std::filesystem::path(BOWSIEGE_CONTENT_DIR) / "settings.json"));
}

// The game's content with every castle's masonry laid in finer bricks: twice the
// columns and rows of half the width and height. The castles keep their shapes,
// seats and heights and hold four times the pieces, read and built by the game's
// own content code. Written once into a folder of its own.
void InstallFineMasonryContent() {
    static const std::filesystem::path folder = [] {
        namespace fs = std::filesystem;
        fs::path out =
            fs::temp_directory_path() / ("bowsiege_fine_masonry_" + std::to_string(::getpid()));
        fs::create_directories(out);
        for (const auto& file : fs::directory_iterator(BOWSIEGE_CONTENT_DIR))
            fs::copy_file(file.path(), out / file.path().filename(),
                          fs::copy_options::overwrite_existing);
        std::ifstream in(out / CASTLES_FILE);
        nlohmann::json castles = nlohmann::json::parse(in);
        in.close();
        for (auto& [name, castle] : castles.items())
            for (auto& module : castle["modules"])
                if (module.contains("blocks"))
                    for (auto& block : module["blocks"])
                        for (int axis : {0, 1}) {
                            block["pieces"][axis] = block["pieces"][axis].get<int>() * 2;
                            block["pieceSize"][axis] = block["pieceSize"][axis].get<double>() / 2;
                        }
        std::ofstream(out / CASTLES_FILE) << castles.dump(1);
        return out;
    }();
    InstallContent(folder);
}

// One battle from the menu to its result, played by the built-in player.
void BM_HeadlessBattle(benchmark::State& state) {
    InstallGameContent();
    double simulated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<Game>();
        std::ostringstream lines;
        auto& driver = game->GetWorld().CreateObject("Autoplay").AddComponent<AutoplayDriver>();
        driver.settings.seed = 1;
        driver.out = &lines;
        double from = game->Simulated();
        state.ResumeTiming();
        while (!driver.Finished()) game->GetWorld().Frame();
        state.PauseTiming();
        simulated += game->Simulated() - from;
        game.reset();
        state.ResumeTiming();
    }
    // Over the timed wall seconds: how many times faster than real time.
    state.counters["sim_per_wall"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessBattle)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);

// The battle on its player's first turn (castles in fine masonry), then (when asked)
// the player's volley loosed onto the enemy's bowmen and a few frames in, so that every
// arrow flies.
class FrameScene {
public:
    static constexpr int FRAMES_INTO_FLIGHT = 30;

    explicit FrameScene(bool volley) : game_(ARMY_LEVEL, CASTLE_LEVEL) {
        Level& level = game_.GetLevel();
        bool playerTurn = false;
        level.OnPlayerTurn += [&playerTurn] { playerTurn = true; };
        level.StartLevel();
        while (!playerTurn) game_.GetWorld().Frame();
        if (!volley)
            return;
        PlayerController& player = *level.GetPlayerController();
        ShotPlanner planner(3);
        Aim aim = planner.Plan(player, *level.GetAIController()).value_or(Aim{45, player.maxPower});
        DragRules rules{player.MaxPowerDistance(), ShotPlanner::LimitsOf(player)};
        DragStroke stroke = InverseDrag::For(aim, rules, {400, 500});
        player.OnBeginDrag(stroke.begin);
        player.OnDrag(stroke.end);
        player.OnEndDrag(stroke.end);
        barrage_ = player.CurrentBarrage();
        for (int i = 0; i < FRAMES_INTO_FLIGHT; ++i) game_.GetWorld().Frame();
    }
    World& GetWorld() { return game_.GetWorld(); }
    bool InFlight() const { return barrage_ && !barrage_->Ended(); }
    int Units() {
        Level& level = game_.GetLevel();
        return int(level.GetPlayerController()->Units().size() +
                   level.GetAIController()->Units().size());
    }
    int Pieces() { return int(game_.GetWorld().FindObjectsOfType<DestructionPiece>().size()); }

    // Upgrades for a big battle: the third player castle (two rows of seats) with the
    // army that, beside the enemy's full castle, makes 30 bowmen; in fine masonry the two
    // castles hold over 1,000 pieces. Units and pieces are printed beside the time.
    static constexpr int ARMY_LEVEL = 8;
    static constexpr int CASTLE_LEVEL = 2;

private:
    Game game_;
    BarragePtr barrage_;
};

// Frames of one scene until its volley lands, then a new scene (outside the timing).
void RunFrames(benchmark::State& state, bool volley) {
    InstallFineMasonryContent();
    std::unique_ptr<FrameScene> scene;
    int frames = 0;
    for (auto _ : state) {
        if (!scene || (volley && !scene->InFlight()) || frames >= 60) {
            state.PauseTiming();
            scene.reset();
            scene = std::make_unique<FrameScene>(volley);
            state.counters["units"] = scene->Units();
            state.counters["pieces"] = scene->Pieces();
            frames = 0;
            state.ResumeTiming();
        }
        scene->GetWorld().Frame();
        ++frames;
    }
}

void BM_BattleFrameVolley(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_BattleFrameVolley)->Unit(benchmark::kMicrosecond)->Iterations(600)->Repetitions(5);

// Baseline: the same battle and frame on the player's turn, nothing in flight.
void BM_BattleFrameNoVolley(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(BM_BattleFrameNoVolley)->Unit(benchmark::kMicrosecond)->Iterations(600)->Repetitions(5);

class Ratios : public MedianReporter {
public:
    Ratios() : MedianReporter(Clock::Real) {}

protected:
    void PrintRatios(const std::map<std::string, double>& medians) override {
        auto a = medians.find("BM_BattleFrameVolley"), b = medians.find("BM_BattleFrameNoVolley");
        if (a != medians.end() && b != medians.end() && b->second > 0)
            std::printf("volley frame / idle frame (medians): %.2f\n", a->second / b->second);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Ratios reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
