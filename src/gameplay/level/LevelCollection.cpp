#include "gameplay/level/LevelCollection.h"

#include <stdexcept>

namespace Bowsiege {

const LevelPack& LevelCollection::GetLevelPack(int pack) const {
    const int count = PacksCount();
    if (count == 0)
        throw std::logic_error("level collection \"" + Name() + "\" has no level pack");
    // Wraps below zero too, so no index can leave the list.
    const int index = (pack % count + count) % count;
    const LevelPack* found = LevelPacks[size_t(index)];
    if (!found)
        throw std::logic_error("level collection \"" + Name() + "\" has no pack at " +
                               std::to_string(index));
    return *found;
}

}  // namespace Bowsiege
