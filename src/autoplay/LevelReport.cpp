/*
 * Formats the printed line for one played level and keeps the running tally that a run prints at
 * its end.
 */
#include "autoplay/LevelReport.h"

#include <cstdio>

namespace Bowsiege {

const char* OutcomeName(LevelOutcome outcome) {
    switch (outcome) {
        case LevelOutcome::Win: return "win";
        case LevelOutcome::Lose: return "lose";
        case LevelOutcome::Timeout: return "timeout";
    }
    return "";
}

std::string LevelReport::Line() const {
    char line[160];
    // The name columns are padded to 7 characters, the length of "timeout"; snprintf cuts the text
    // at 159 characters.
    std::snprintf(line, sizeof line, "level %d  %-7s  %-7s  turns %d  kills %d  coins %d  time %.1f s",
                  levelNumber, type.c_str(), OutcomeName(outcome), turns, kills, coins, seconds);
    return line;
}

void RunSummary::Add(const LevelReport& report) {
    // Anything but a win is a loss, so one timeout raises both lost_ and timeouts_, and won_ +
    // lost_ still equals the levels added.
    if (report.outcome == LevelOutcome::Win)
        ++won_;
    else
        ++lost_;
    if (report.outcome == LevelOutcome::Timeout)
        ++timeouts_;
    // Replaced, not summed, because a report carries the stored total: 600 then 640 leaves 640.
    // Reports must therefore be added in playing order.
    coins_ = report.coins;
    seconds_ += report.seconds;
}

std::string RunSummary::Line() const {
    char line[160];
    std::snprintf(line, sizeof line,
                  "autoplay: %d levels, %d won, %d lost (%d timeout), %d coins, %.1f simulated "
                  "seconds",
                  Levels(), won_, lost_, timeouts_, coins_, seconds_);
    return line;
}

}  // namespace Bowsiege
