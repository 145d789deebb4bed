#pragma once

#include <string>

namespace Bowsiege {

// How a level the built-in player played ended.
enum class LevelOutcome { Win, Lose, Timeout };

const char* OutcomeName(LevelOutcome outcome);

// One played level, as the run prints it.
struct LevelReport {
    int levelNumber = 0;  // one-based, as the menu shows it
    std::string type;     // the level's feature: Default, Gold, Draka or Boss
    LevelOutcome outcome = LevelOutcome::Lose;
    int turns = 0;        // the player's turns
    int kills = 0;        // enemy units killed
    int coins = 0;        // the stored coins once the level ended
    double seconds = 0;   // simulated seconds from the scene's load to the result

    // "level 3  Default  win      turns 4  kills 12  coins 640  time 71.4 s", in columns
    std::string Line() const;
};

// The tally of a run, printed after its last level.
class RunSummary {
public:
    void Add(const LevelReport& report);
    // "autoplay: 10 levels, 7 won, 3 lost (1 timeout), 2450 coins, 802.1 simulated seconds"
    std::string Line() const;

    int Levels() const { return won_ + lost_; }
    int Won() const { return won_; }

private:
    int won_ = 0;
    int lost_ = 0;  // timeouts included
    int timeouts_ = 0;
    int coins_ = 0;
    double seconds_ = 0;
};

}  // namespace Bowsiege
