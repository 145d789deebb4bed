/*
 * Answers questions about a pack's levels with text for analytics. Type and feature are looked up
 * by index through TypeOf, which throws for an index it cannot resolve. The name instead comes
 * from the enemy castle standing in the battle, cleaned by CastleNameForAnalytics.
 */
#include "gameplay/level/LevelPack.h"

#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "gameplay/level/IBattleLevel.h"

namespace Bowsiege {

namespace {

// One left-to-right pass, as a text replace does: what the removal joins up stays.
std::string RemoveAll(std::string text, std::string_view part) {
    std::string out;
    out.reserve(text.size());
    // The part must not be empty, or the position would never advance. The search resumes behind
    // each match, so taking "_enemy" out of "_ene_enemymy" leaves "_enemy".
    for (size_t at = 0;;) {
        size_t found = text.find(part, at);
        out.append(text, at, found == std::string::npos ? std::string::npos : found - at);
        if (found == std::string::npos)
            return out;
        at = found + part.size();
    }
}

}  // namespace

std::string LevelPack::CastleNameForAnalytics(std::string_view objectName) {
    std::string name(objectName);
    // Lower-casing comes first because the parts removed below are written in lower case.
    for (char& c : name)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return RemoveAll(RemoveAll(std::move(name), "(clone)"), "_enemy");
}

std::string LevelPack::GetLevelName(int) const {
    const IBattleLevel* level = IBattleLevel::Find();
    const engine::SceneObject* castle = level ? level->EnemyCastleObject() : nullptr;
    return castle ? CastleNameForAnalytics(castle->Name()) : std::string();
}

std::string LevelPack::GetLevelType(int level) const {
    return TypeOf(level).Analytics;
}

std::string LevelPack::GetLevelFeature(int level) const {
    return std::string(LevelFeatureName(TypeOf(level).Feature()));
}

const LevelType& LevelPack::TypeOf(int level) const {
    // The range is tested before the list is indexed; an empty entry or one without a type is
    // refused too.
    if (level < 0 || level >= LevelsCount() || !Levels[size_t(level)] ||
        !Levels[size_t(level)]->Type)
        throw std::out_of_range("level " + std::to_string(level) + " of pack \"" + Name() +
                                "\" has no level type; the pack has " +
                                std::to_string(LevelsCount()) + " levels");
    return *Levels[size_t(level)]->Type;
}

}  // namespace Bowsiege
