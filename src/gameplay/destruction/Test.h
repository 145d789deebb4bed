#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "gameplay/destruction/DestructionBody.h"

namespace Bowsiege {

// A developer aid for desktop builds: each press of the space key makes one piece
// of `target`, picked at random, take 999 damage.
class Test final : public engine::Cloneable<Test> {
public:
    static constexpr float DAMAGE = 999;

    engine::Ref<DestructionBody> target;

protected:
    void Update() override;
};

}  // namespace Bowsiege
