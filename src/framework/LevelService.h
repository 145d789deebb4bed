#pragma once

#include <string>

#include "engine/core/Event.h"
#include "framework/Singleton.h"

namespace Vantrel {

// The position in the endless level sequence.
struct LevelSequenceInfo {
    int pack = 0;  // counted from 0 across loops: it keeps growing past the number of packs
    int id = 0;    // the level's index in the whole sequence, from 0
    int levelInPack = 0;
    int totalLevelsInPack = 0;
    int loop = 1;  // how many times the catalogue has been entered, from 1
    int levelsPlayed = 0;
};

// The parameter block of the level events.
struct LevelInfo {
    int levelsPlayed = 0;  // level starts so far, this one included
    int levelNumber = 0;   // id + 1
    int levelId = 0;       // the zero-based index inside the pack
    int loop = 0;
    std::string levelName;
    float progress = 0;  // 0..1
    int continues = 0;
    std::string levelType;
};

class ILevelPack {
public:
    virtual ~ILevelPack() = default;
    virtual int LevelsCount() const = 0;
    virtual std::string GetLevelName(int level) const = 0;
    virtual std::string GetLevelType(int level) const = 0;
};

class ILevelCollection {
public:
    virtual ~ILevelCollection() = default;
    virtual int PacksCount() const = 0;
    // Any non-negative index, wrapped modulo PacksCount.
    virtual const ILevelPack& GetPack(int pack) const = 0;
};

// Turns the stored level index into pack, level and loop of the endless
// sequence, counts level starts, advances the index on a win and announces
// level start, finish and failure.
class LevelService : public LazySingleton<LevelService> {
public:
    LevelService() = default;

    engine::Event<const LevelInfo&> OnLevelStarted;
    engine::Event<const LevelInfo&> OnLevelFinished;
    engine::Event<const LevelInfo&> OnLevelFailed;

    LevelSequenceInfo CurrentSequenceInfo() const;
    // Reads the stored index and start count and derives pack, level and loop.
    // The collection must outlive its use here (until the next Setup).
    void Setup(const ILevelCollection& collection);
    LevelInfo GetLevelInfo(float progress, const std::string& levelName,
                           const std::string& levelType) const;

    void LevelStarted();
    void LevelFailed(float progress);
    void LevelContinue();
    // Reports the level just won, then moves the stored index on.
    void LevelFinished();
    // Jumps to a level; writes it as the index and the start count, and flushes the store.
    void SetLevel(int lvl);

private:
    void LevelInPack();
    LevelInfo CurrentLevelInfo(float progress) const;

    const ILevelCollection* collection = nullptr;
    int currentLevel = 0;
    int currentPack = 0;
    int levelInPack = 0;
    int loop = 1;
    int levelsPlayed = 0;
    int continues = 0;
};

}  // namespace Vantrel
