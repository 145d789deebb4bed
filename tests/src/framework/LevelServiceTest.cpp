/*
 * Checks how LevelService turns one stored index into a pack, a level and a loop, and what its
 * events and stored counters hold after a start, finish, fail or continue. Fake packs supply the
 * level names and count how often they are asked, while the fixture's in-memory store holds the
 * index. The position is worked out in Setup, so a test writes the index first and calls Setup
 * after it. Once the service itself has moved the index, Setup has to run again before the new
 * position can be read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "engine/core/Log.h"
#include "framework/LevelService.h"
#include "framework/StoredKeys.h"

using namespace Vantrel;
using framework_tests::FrameworkTest;

namespace {

// Names carry the pack's own index, so a test can tell which pack answered. Both text queries add
// to one shared counter, while LevelsCount does not, because walking the packs needs it.
class Pack final : public ILevelPack {
public:
    Pack(int index, int count, int* calls) : index_(index), count_(count), calls_(calls) {}
    int LevelsCount() const override { return count_; }
    std::string GetLevelName(int level) const override {
        ++*calls_;
        return "pack" + std::to_string(index_) + "_level" + std::to_string(level);
    }
    std::string GetLevelType(int) const override {
        ++*calls_;
        // Only the third pack says "boss", which lets a test see that the type came from the right
        // pack.
        return index_ == 2 ? "boss" : "default";
    }

private:
    int index_, count_;
    int* calls_;
};

// Owns the packs and the counter they all write to.
class Catalogue final : public ILevelCollection {
public:
    explicit Catalogue(std::vector<int> counts) {
        // Each pack gets the address of this catalogue's counter, so a copied catalogue would go
        // on counting in the one it was copied from.
        for (size_t i = 0; i < counts.size(); ++i)
            packs_.emplace_back(int(i), counts[i], &nameCalls);
    }
    int PacksCount() const override { return int(packs_.size()); }
    const ILevelPack& GetPack(int pack) const override {
        // Pack numbers keep growing from loop to loop, so they wrap here: with three packs, number
        // 9 is pack 0 again. At least one pack is needed, or this divides by zero.
        return packs_[size_t(pack) % packs_.size()];
    }
    mutable int nameCalls = 0;

private:
    std::vector<Pack> packs_;
};

class LevelSequence : public FrameworkTest {
protected:
    Catalogue threePacks{{10, 10, 10}};
    LevelService service;
    std::vector<LevelInfo> started, finished, failed;
    // Called only by tests that want events; without it the service runs with no subscribers. Each
    // handler copies the LevelInfo, so a later event cannot change what was recorded.
    void Listen() {
        service.OnLevelStarted += [this](const LevelInfo& i) { started.push_back(i); };
        service.OnLevelFinished += [this](const LevelInfo& i) { finished.push_back(i); };
        service.OnLevelFailed += [this](const LevelInfo& i) { failed.push_back(i); };
    }
    // The store is written before Setup because Setup is where the index is read and turned into a
    // position.
    void AtIndex(int index) {
        store.SetInt(StoredKeys::CURRENT_LEVEL, index);
        service.Setup(threePacks);
    }
};

}  // namespace

TEST_F(LevelSequence, StoredIndexMapsToPackLevelAndLoop) {
    struct Case {
        int index, pack, level, loop;
    };
    // One loop is 30 levels. Index 95 leaves 5 after three loops (90), and those loops used up
    // packs 0 to 8, so it is level 5 of pack 9 in loop 4.
    const Case cases[] = {
        {0, 0, 0, 1},  {9, 0, 9, 1},  {10, 1, 0, 1}, {29, 2, 9, 1},
        {30, 3, 0, 2}, {35, 3, 5, 2}, {95, 9, 5, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        AtIndex(c.index);
        LevelSequenceInfo info = service.CurrentSequenceInfo();
        EXPECT_EQ(info.id, c.index);
        EXPECT_EQ(info.pack, c.pack);
        EXPECT_EQ(info.levelInPack, c.level);
        EXPECT_EQ(info.loop, c.loop);
        EXPECT_EQ(info.totalLevelsInPack, 10);
    }
}

TEST_F(LevelSequence, PacksOfDifferentSizesAreWalkedInTurn) {
    Catalogue uneven{{3, 5}};
    store.SetInt(StoredKeys::CURRENT_LEVEL,
                 12);  // 3 + 5 + 3 = 11: second pack of the second loop, level 1
    service.Setup(uneven);
    LevelSequenceInfo info = service.CurrentSequenceInfo();
    // With two packs, number 3 wraps to 3 % 2 = 1, the pack with five levels, which is where the
    // total below comes from.
    EXPECT_EQ(info.pack, 3);
    EXPECT_EQ(info.levelInPack, 1);
    EXPECT_EQ(info.loop, 2);
    EXPECT_EQ(info.totalLevelsInPack, 5);
}

TEST_F(LevelSequence, FreshInstallStartsAtTheFirstLevelAndTheFirstStartCountsOne) {
    Listen();
    service.Setup(threePacks);
    LevelSequenceInfo info = service.CurrentSequenceInfo();
    EXPECT_EQ(info.id, 0);
    EXPECT_EQ(info.pack, 0);
    EXPECT_EQ(info.levelInPack, 0);
    EXPECT_EQ(info.loop, 1);
    EXPECT_EQ(info.levelsPlayed, 0);

    // The play count goes up before the event is sent, so the listener already sees 1. Setup alone
    // left it at 0.
    service.LevelStarted();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].levelsPlayed, 1);
    // levelNumber counts from 1 over the whole sequence, while levelId counts from 0 within the
    // pack.
    EXPECT_EQ(started[0].levelNumber, 1);
    EXPECT_EQ(started[0].levelId, 0);
    EXPECT_EQ(started[0].loop, 1);
    EXPECT_EQ(started[0].levelName, "pack0_level0");
    EXPECT_EQ(started[0].levelType, "default");
    EXPECT_EQ(started[0].progress, 0);
    EXPECT_EQ(started[0].continues, 0);
    // The fallback of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(store.GetInt(StoredKeys::LEVELS_PLAYED, -1), 1);
}

TEST_F(LevelSequence, FinishingReportsTheLevelJustWonBeforeMovingOn) {
    Listen();
    // Index 14 is level 4 of pack 1, and its number is 14 + 1 = 15. After the win the store also
    // holds 15, but there it is the index of the next level.
    AtIndex(14);
    service.LevelFinished();
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].levelNumber, 15);
    EXPECT_EQ(finished[0].levelId, 4);
    EXPECT_EQ(finished[0].progress, 1);
    EXPECT_EQ(finished[0].levelName, "pack1_level4");
    EXPECT_EQ(store.GetInt(StoredKeys::CURRENT_LEVEL, -1), 15);
    // The derived position follows at the next set-up.
    EXPECT_EQ(service.CurrentSequenceInfo().levelInPack, 4);
    service.Setup(threePacks);
    EXPECT_EQ(service.CurrentSequenceInfo().levelInPack, 5);
}

TEST_F(LevelSequence, WinningTheLastLevelOfTheLastPackEntersTheNextLoop) {
    AtIndex(29);
    service.LevelFinished();
    service.Setup(threePacks);
    LevelSequenceInfo info = service.CurrentSequenceInfo();
    EXPECT_EQ(info.pack, 3);  // the packs count, not 0
    EXPECT_EQ(info.levelInPack, 0);
    EXPECT_EQ(info.loop, 2);
    EXPECT_EQ(info.id, 30);
}

TEST_F(LevelSequence, FailingReportsTheProgressAndKeepsTheIndex) {
    Listen();
    // Index 21 is level 1 of pack 2, the pack whose type is "boss".
    AtIndex(21);
    service.LevelFailed(0.456f);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_FLOAT_EQ(failed[0].progress, 0.456f);
    EXPECT_EQ(failed[0].levelType, "boss");
    EXPECT_EQ(store.GetInt(StoredKeys::CURRENT_LEVEL, -1), 21);
}

// Names and types are fetched only when someone listens, yet the counters must move regardless:
// one start is counted, and the win takes the index from 3 to 4.
TEST_F(LevelSequence, EventsWithoutSubscribersAskThePackNothing) {
    AtIndex(3);
    service.LevelStarted();
    service.LevelFailed(0.5f);
    service.LevelFinished();
    EXPECT_EQ(threePacks.nameCalls, 0);
    EXPECT_EQ(store.GetInt(StoredKeys::LEVELS_PLAYED, -1), 1);
    EXPECT_EQ(store.GetInt(StoredKeys::CURRENT_LEVEL, -1), 4);
}

TEST_F(LevelSequence, SetupResetsContinues) {
    Listen();
    service.Setup(threePacks);
    service.LevelContinue();
    service.LevelContinue();
    // The failure reports the continues used so far and does not clear them; the Setup that
    // follows does.
    service.LevelFailed(0);
    service.Setup(threePacks);
    service.LevelFailed(0);
    ASSERT_EQ(failed.size(), 2u);
    EXPECT_EQ(failed[0].continues, 2);
    EXPECT_EQ(failed[1].continues, 0);
}

TEST_F(LevelSequence, SetLevelWritesIndexAndStartCountAndFlushesThem) {
    framework_tests::TempFolder folder;
    auto file = folder.Path() / "prefs.db";
    {
        engine::PreferencesStore onDisk(file);
        auto* before = engine::Preferences::Install(&onDisk);
        service.Setup(threePacks);
        service.SetLevel(17);
        // The fixture's store goes back in before onDisk is destroyed, so Preferences never points
        // at a dead store.
        engine::Preferences::Install(before);
    }
    engine::PreferencesStore reopened(file);
    EXPECT_EQ(reopened.GetInt(StoredKeys::CURRENT_LEVEL, -1), 17);
    // SetLevel also sets the start count to the same number, as if each earlier level had been
    // started once.
    EXPECT_EQ(reopened.GetInt(StoredKeys::LEVELS_PLAYED, -1), 17);
}

TEST_F(LevelSequence, ACatalogueWithoutLevelsIsReportedInsteadOfHanging) {
    engine::LogCapture log;
    // Two packs without levels take nothing off index 5, so a walk that ends only when the index
    // falls inside a pack would never end. The position falls back to level 0 and one error is
    // logged.
    Catalogue empty{{0, 0}};
    store.SetInt(StoredKeys::CURRENT_LEVEL, 5);
    service.Setup(empty);
    EXPECT_EQ(service.CurrentSequenceInfo().levelInPack, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no levels"), 1u);
}
