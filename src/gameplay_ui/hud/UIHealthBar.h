#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/level/Level.h"
#include "gameplay/side/SideController.h"

namespace Bowsiege {

// One side's health: a coloured bar whose width follows the side's share of
// health left, a pale bar behind it that catches up after a pause, the
// number of units standing and the side's icon.
class UIHealthBar final : public engine::Cloneable<UIHealthBar> {
public:
    // 0 shows the player's side, any other value the enemy's.
    int team = 0;
    engine::Ref<engine::Text> unitsCount;
    // The enemy bar shows the faction's picture here.
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::RectTransform> healthBar;
    engine::Ref<engine::RectTransform> whiteBar;
    // Seconds a change takes when it ends where it starts from; wider drops take longer.
    float waitTime = 0.5f;
    // Bar widths at no health and at full health, and the height kept throughout.
    int minWidth = 45;
    int maxWidth = 385;
    int heigth = 80;

    SideController* Side() const { return sideController.Get(); }
    const engine::TweenPtr& BarTween() const { return barTween; }
    const engine::TweenPtr& BarBackTween() const { return barBackTween; }
    const engine::TweenPtr& BarShake() const { return barShake; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void CountUpdate();
    void DamageUpdate();

    engine::Ref<SideController> sideController;
    engine::Ref<Level> level;
    engine::TweenPtr barTween, barBackTween, barShake;
    int width = 0;
    engine::EventToken healthBarToken = 0, damageToken = 0;
};

}  // namespace Bowsiege
