#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Bowsiege {

// The "+5" that rises and fades where the game screen puts it when an enemy
// unit dies, then goes away. Its object carries a canvas group and a rectangle;
// the template places it below its pivot so that it rises to it.
class UILetteringKilled final : public engine::Cloneable<UILetteringKilled> {
public:
    // The lettering's own pivot, which it rises to.
    static constexpr engine::Vector2 END_POSITION{0, 1};
    // Most units the coin moves sideways, either way.
    static constexpr int COIN_JITTER = 20;

    engine::Ref<engine::Text> coinCount;
    engine::Ref<engine::RectTransform> coins;
    // Seconds.
    float lifeTime = 3;

protected:
    void Start() override;
};

}  // namespace Bowsiege
