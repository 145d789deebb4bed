#pragma once

#include <initializer_list>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/level/Level.h"
#include "gameplay_ui/hud/NumberFormat.h"

namespace Bowsiege {

// What the win and lose panels share: the drop-in from above, the coin counter
// and the continue button. Its object carries a canvas group and a rectangle.
class UIEndPanel : public engine::Behaviour {
public:
    // Units above its place the panel starts.
    int offsetY = 300;
    // Seconds.
    float appearanceTime = 0.5f;
    float scaleTime = 0.3f;
    float coinTime = 0.3f;

    engine::Ref<engine::Text> coinsCount;
    engine::Ref<engine::Transform> coins;
    engine::Ref<engine::Transform> buttonContinue;

    int CurrentCoins() const { return currentCoins; }
    const engine::SequencePtr& Animation() const { return animation; }

protected:
    // Finds the level and the panel's rectangle, raises the panel, zeroes the
    // counter and shrinks `hidden` to nothing.
    void StartHidden(std::initializer_list<engine::Transform*> hidden);
    // A new animation of this panel, opening with the drop-in.
    engine::Sequence& BeginAnimation();
    // Pops the coins in and counts them up to the battle's earnings; `format`
    // writes the counter and must outlive the animation (the screen holding the
    // panel does).
    void AppendCoins(engine::Sequence& sequence, const INumberFormat& format);

private:
    engine::Ref<Level> level;
    engine::Ref<engine::RectTransform> rect;
    int currentCoins = 0;
    engine::SequencePtr animation;
};

}  // namespace Bowsiege
