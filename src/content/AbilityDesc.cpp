/*
 * Reads one bomb ability record; bombArrow is the one required field, and an absent unitsCount
 * keeps its default of 3.
 */
#include "content/AbilityDesc.h"

namespace Bowsiege {

BombsAbilityDesc ReadBombsAbility(engine::ContentObject& f) {
    BombsAbilityDesc a;
    a.abilityName = f.Optional("abilityName").Text();
    a.saveId = f.Optional("saveId").Text();
    a.unitsCount = f.Optional("unitsCount").Integer({1, 1000}, a.unitsCount);
    a.bombArrow = f.Required("bombArrow").Ref<ArrowDesc>();
    return a;
}

}  // namespace Bowsiege
