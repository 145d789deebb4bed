/*
 * Runs the common part of an end panel's entrance in three calls: StartHidden sets the starting
 * state, BeginAnimation opens a new sequence with the drop-in, and AppendCoins adds the coin pop
 * and count to it.
 */
#include "gameplay_ui/hud/UIEndPanel.h"

#include "engine/tween/Tweens.h"
#include "gameplay_ui/hud/PanelTweens.h"

namespace Bowsiege {

using namespace engine;

void UIEndPanel::StartHidden(std::initializer_list<Transform*> hidden) {
    level = Level::Instance();
    rect = RectTransform::Of(Owner());
    if (rect)
        panel_tweens::Raise(*rect, offsetY, coinsCount.Get());
    // Null entries are allowed and skipped.
    for (Transform* node : hidden)
        if (node)
            node->SetLocalScale(Vector3(0));
}

Sequence& UIEndPanel::BeginAnimation() {
    animation = NewSequence();
    animation->SetTarget(this);
    // Real time, as every interface motion: the battle may end in an explosion's slow motion.
    animation->SetIgnoreTimeScale();
    if (rect)
        panel_tweens::AppendDropIn(*animation, *rect, appearanceTime);
    return *animation;
}

void UIEndPanel::AppendCoins(Sequence& sequence, const INumberFormat& format) {
    panel_tweens::AppendPop(sequence, coins.Get(), scaleTime);
    // Without a level the count runs to 0.
    const int total = level ? level->TotalMoneyForRound() : 0;
    panel_tweens::AppendCount(sequence, *this, currentCoins, total, coinTime, coinsCount.Get(),
                              format);
}

}  // namespace Bowsiege
