/*
 * On the frame the space key goes down, deals a fixed damage to one random piece of the target,
 * skipping an entry whose piece is gone.
 */
#include "gameplay/destruction/Test.h"

#include "engine/core/Random.h"
#include "engine/input/Input.h"

namespace Bowsiege {

void Test::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Space) || !target || target->pieces.empty())
        return;
    int index = engine::Random::Range(0, int(target->pieces.size()));
    if (DestructionPiece* piece = target->pieces[size_t(index)].Get())
        piece->Damage({DAMAGE, {}, engine::Vector3(0), engine::Vector3(0)});
}

}  // namespace Bowsiege
