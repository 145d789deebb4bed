#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/level/Level.h"
#include "gameplay_ui/hud/NumberFormat.h"

namespace Bowsiege {

// The lose screen's panel: drops in, pops the skull, counts the coins the
// battle earned anyway and brings in the continue button. Its object carries
// a canvas group and a rectangle.
class UILosePanel final : public engine::Cloneable<UILosePanel> {
public:
    int offsetY = 300;
    // Seconds.
    float appearanceTime = 0.5f;
    float scaleTime = 0.3f;
    float coinTime = 0.3f;

    engine::Ref<engine::Text> coinsCount;
    engine::Ref<engine::Transform> skull;
    engine::Ref<engine::Transform> coins;
    engine::Ref<engine::Transform> buttonContinue;

    void StartPosition();
    // `format` writes the counter and must outlive the animation (the screen holding the panel
    // does).
    void LoseAnim(const INumberFormat& format);

    int CurrentCoins() const { return currentCoins; }
    const engine::SequencePtr& Animation() const { return animation; }

private:
    engine::Ref<Level> level;
    engine::Ref<engine::RectTransform> rect;
    int currentCoins = 0;
    engine::SequencePtr animation;
};

}  // namespace Bowsiege
