/*
 * Derives both multipliers linearly from the level, so level 0 gives exactly 1.
 */
#include "gameplay/battle/UnitStats.h"

namespace Bowsiege {

void UnitStats::SetLevel(int level) {
    damageMultiplier_ = 1 + damagePerLevel * float(level);
    healthMultiplier_ = 1 + healthPerLevel * float(level);
}

}  // namespace Bowsiege
