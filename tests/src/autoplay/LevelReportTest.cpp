/*
 * Fixes the exact text of the line printed for each level and of the summary that closes a run,
 * down to spacing and rounding.
 */
#include <gtest/gtest.h>

#include "autoplay/LevelReport.h"

using namespace Bowsiege;

TEST(LevelReport, OneLinePerLevelNamesNumberTypeResultTurnsKillsCoinsAndTime) {
    struct Case {
        LevelReport report;
        const char* line;
    };
    // Type and result are padded to seven characters, the length of "timeout", with two spaces
    // after them; numbers are not padded. Seconds are rounded to one decimal, so 240.06 prints as
    // 240.1.
    const Case cases[] = {
        {{1, "Default", LevelOutcome::Win, 4, 12, 640, 71.44},
         "level 1  Default  win      turns 4  kills 12  coins 640  time 71.4 s"},
        {{17, "Boss", LevelOutcome::Lose, 11, 3, 15, 240.06},
         "level 17  Boss     lose     turns 11  kills 3  coins 15  time 240.1 s"},
        {{3, "Gold", LevelOutcome::Timeout, 120, 0, 0, 900},
         "level 3  Gold     timeout  turns 120  kills 0  coins 0  time 900.0 s"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.report.Line(), c.line);
}

TEST(RunSummary, CountsWinsAndLossesWithTimeoutsAmongTheLossesAndKeepsTheLastCoins) {
    RunSummary summary;
    EXPECT_EQ(summary.Line(),
              "autoplay: 0 levels, 0 won, 0 lost (0 timeout), 0 coins, 0.0 simulated seconds");
    summary.Add({1, "Default", LevelOutcome::Win, 3, 10, 550, 60.25});
    summary.Add({2, "Default", LevelOutcome::Lose, 5, 4, 570, 80.5});
    summary.Add({2, "Default", LevelOutcome::Timeout, 90, 1, 575, 900});
    // Coins are a running balance, so the last value, 620, stands and is not added up. Times are
    // summed: 60.25 + 80.5 + 900 + 70 = 1110.75, printed as 1110.8.
    summary.Add({2, "Default", LevelOutcome::Win, 4, 9, 620, 70});
    EXPECT_EQ(summary.Levels(), 4);
    EXPECT_EQ(summary.Won(), 2);
    EXPECT_EQ(summary.Line(),
              "autoplay: 4 levels, 2 won, 2 lost (1 timeout), 620 coins, 1110.8 simulated seconds");
}
