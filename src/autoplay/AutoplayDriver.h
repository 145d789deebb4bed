#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

#include "autoplay/LevelReport.h"
#include "autoplay/MenuShopper.h"
#include "autoplay/ShotPlanner.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace engine {
class Button;
}

namespace Bowsiege {

class Level;

struct AutoplaySettings {
    int levels = 1;
    int32_t seed = 0;
    // A level still going after this many simulated seconds ends as a timeout.
    double levelTimeLimit = 15 * 60;
    // With no battle scene after this many simulated seconds the run gives up.
    double battleWaitLimit = 60;
};

// The built-in player of `bowsiege --autoplay N`. It lives on an object that
// survives scene loads and plays each battle scene as a person would, pressing
// the interface's buttons with a finger's pointer events: agrees to the consent
// question of a first start, looks at the menu, presses the coin buttons of what
// the buy policy chooses, presses Play; on each of its
// turns it thinks a moment, now and then takes a bomb, and drags its shot
// through the player's side's drag events over several frames; at the result
// it prints the level's line, looks at the panel a moment and presses its
// continue button (the next level after a win, a retry after a loss). After the
// last level it prints the summary and quits the world.
class AutoplayDriver final : public engine::Cloneable<AutoplayDriver, engine::Behaviour> {
public:
    // Human-like pauses, in simulated seconds.
    static constexpr double MENU_LOOK = 1.0;
    static constexpr double BUY_PAUSE = 0.4;
    static constexpr double LEAST_THINK = 0.6;
    static constexpr double MOST_THINK = 1.6;
    static constexpr double RELEASE_HOLD = 0.25;
    static constexpr double PANEL_LOOK = 1.5;
    // The buttons it presses, by their objects' names.
    static constexpr const char* CONSENT_BUTTON = "Accept";
    static constexpr const char* PLAY_BUTTON = "Play";
    static constexpr const char* CONTINUE_BUTTON = "Button Continue";
    static constexpr const char* CLAIM_BUTTON = "Claim";
    static constexpr const char* CLOSE_BUTTON = "Close";
    // How long it waits for the result screen's continue button, in simulated seconds.
    static constexpr double PANEL_WAIT_LIMIT = 20;
    // Drag events of one stroke, one a frame.
    static constexpr int DRAG_EVENTS = 12;
    // The share of its turns on which it takes a bomb while it holds one.
    static constexpr float BOMB_CHANCE = 0.3f;
    // A stroke too weak to loose is tried again; after this many the turn is left.
    static constexpr int STROKES_PER_TURN = 3;

    AutoplaySettings settings;
    // The lines go here; standard output when empty.
    std::ostream* out = nullptr;

    // The summary is printed (or the run gave up waiting for a battle).
    bool Finished() const { return finished_; }
    // No battle scene came within the wait limit.
    bool Failed() const { return failed_; }
    const std::vector<LevelReport>& Reports() const { return reports_; }
    const RunSummary& Summary() const { return summary_; }

protected:
    void Start() override;

private:
    // The routines take no arguments and their waits capture nothing that owns:
    // GCC 12 may destroy such temporaries of a co_await twice.
    engine::Routine PlayLevels();
    engine::Routine PlayLevel();
    engine::Routine PlayTurn();
    // A finger's tap in the middle of tapTarget_, if it is still there.
    engine::Routine TapTarget();
    // Picks the open popup's claim or close button as the next tap target.
    bool AnswerPopup();
    // Picks the active, pressable button of that name as the next tap target; false if there is none.
    bool TapButton(const std::string& name);
    // A battle scene's level that has not been played yet, or null.
    Level* NewLevel() const;
    void MaybeUseBomb(Level& level);
    engine::Vector2 StrokeBegin();
    void Print(const std::string& line);

    engine::Ref<engine::Button> tapTarget_;
    std::optional<ShotPlanner> planner_;
    std::optional<engine::SubtractiveRandom> habits_;
    // The level being played, and so the one a new battle scene replaces.
    engine::Ref<Level> level_;
    std::optional<LevelOutcome> outcome_;
    int turns_ = 0;
    int kills_ = 0;
    std::vector<LevelReport> reports_;
    RunSummary summary_;
    bool finished_ = false;
    bool failed_ = false;
};

}  // namespace Bowsiege
