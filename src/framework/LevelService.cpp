/*
 * Maps one growing level index onto a finite catalogue of packs that repeats without end. Setup
 * loads the stored index and derives pack, level and loop from it; the other methods use those
 * derived values and do not refresh them. The progress calls raise events with a parameter block
 * built from this state. After a win or a jump, Setup has to run again before the position matches
 * the new index.
 */
#include "framework/LevelService.h"

#include <cstdint>

#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "framework/StoredKeys.h"

namespace Vantrel {

using engine::Preferences;

void LevelService::Setup(const ILevelCollection& levels) {
    collection = &levels;
    currentLevel = Preferences::GetInt(StoredKeys::CURRENT_LEVEL, 0);
    levelsPlayed = Preferences::GetInt(StoredKeys::LEVELS_PLAYED, 0);
    // Continues are not stored; they add up until the next Setup.
    continues = 0;
    LevelInPack();
}

void LevelService::LevelInPack() {
    int remaining = currentLevel;
    int pack = 0;
    levelInPack = 0;
    currentPack = 0;
    loop = 1;
    if (!collection)
        return;
    int packs = collection->PacksCount();
    int64_t perLoop = 0;
    // Summed in 64 bits so that large packs cannot overflow the total.
    for (int p = 0; p < packs; ++p) perLoop += collection->GetPack(p).LevelsCount();
    if (packs <= 0 || perLoop <= 0) {
        // The walk below would never end.
        engine::Log::Error("The level collection has no levels; staying on the first level");
        return;
    }
    // Whole runs through the catalogue at once: the walk gives the same result
    // but would take a step per pack for a player far along.
    if (remaining >= perLoop) {
        // With packs of 3 and 5 levels, index 20 is 2 runs of 8 with 4 remaining, starting at pack
        // 4. The walk takes off 3 more and stops at pack 5, level 1, loop 5 / 2 + 1 = 3.
        int64_t runs = remaining / perLoop;
        remaining = int(remaining - runs * perLoop);
        pack = int(runs * packs);
    }
    // What remains is less than one run, so the walk ends within the catalogue. A pack without
    // levels is passed over, since 0 >= 0 holds.
    while (remaining >= collection->GetPack(pack).LevelsCount()) {
        remaining -= collection->GetPack(pack).LevelsCount();
        ++pack;
    }
    levelInPack = remaining;
    currentPack = pack;
    loop = pack / packs + 1;
}

LevelSequenceInfo LevelService::CurrentSequenceInfo() const {
    LevelSequenceInfo info;
    info.pack = currentPack;
    info.id = currentLevel;
    info.levelInPack = levelInPack;
    info.totalLevelsInPack = collection ? collection->GetPack(currentPack).LevelsCount() : 0;
    info.loop = loop;
    info.levelsPlayed = levelsPlayed;
    return info;
}

LevelInfo LevelService::GetLevelInfo(float progress, const std::string& levelName,
                                     const std::string& levelType) const {
    LevelInfo info;
    info.levelsPlayed = levelsPlayed;
    info.levelNumber = currentLevel + 1;
    info.levelId = levelInPack;
    info.loop = loop;
    info.levelName = levelName;
    info.progress = progress;
    info.continues = continues;
    info.levelType = levelType;
    return info;
}

LevelInfo LevelService::CurrentLevelInfo(float progress) const {
    if (!collection)
        return GetLevelInfo(progress, "", "");
    const ILevelPack& pack = collection->GetPack(currentPack);
    return GetLevelInfo(progress, pack.GetLevelName(levelInPack), pack.GetLevelType(levelInPack));
}

void LevelService::LevelStarted() {
    // Counted before the event is raised, so handlers see a number that includes this start.
    levelsPlayed += 1;
    Preferences::SetInt(StoredKeys::LEVELS_PLAYED, levelsPlayed);
    if (!OnLevelStarted.Empty())
        OnLevelStarted.Raise(CurrentLevelInfo(0));
}

void LevelService::LevelFailed(float progress) {
    if (!OnLevelFailed.Empty())
        OnLevelFailed.Raise(CurrentLevelInfo(progress));
}

void LevelService::LevelContinue() {
    continues += 1;
}

void LevelService::LevelFinished() {
    // Raised before the index moves, so handlers still get the number and name of the level just
    // won.
    if (!OnLevelFinished.Empty())
        OnLevelFinished.Raise(CurrentLevelInfo(1));
    currentLevel += 1;
    Preferences::SetInt(StoredKeys::CURRENT_LEVEL, currentLevel);
}

void LevelService::SetLevel(int lvl) {
    // Only the index changes in memory. The start count is written to the store and reaches
    // levelsPlayed at the next Setup, which also derives the new pack and level.
    currentLevel = lvl;
    Preferences::SetInt(StoredKeys::CURRENT_LEVEL, lvl);
    Preferences::SetInt(StoredKeys::LEVELS_PLAYED, lvl);
    Preferences::Flush();
}

}  // namespace Vantrel
