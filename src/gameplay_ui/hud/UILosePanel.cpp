#include "gameplay_ui/hud/UILosePanel.h"

#include "engine/tween/Tweens.h"
#include "gameplay_ui/hud/PanelTweens.h"

namespace Bowsiege {

using namespace engine;

void UILosePanel::StartPosition() {
    level = Level::Instance();
    rect = RectTransform::Of(Owner());
    if (rect)
        panel_tweens::Raise(*rect, offsetY, coinsCount.Get());
    for (Transform* node : {skull.Get(), coins.Get(), buttonContinue.Get()})
        if (node)
            node->SetLocalScale(Vector3(0));
}

void UILosePanel::LoseAnim(const INumberFormat& format) {
    animation = NewSequence();
    animation->SetTarget(this);
    Sequence& s = *animation;
    if (rect)
        panel_tweens::AppendDropIn(s, *rect, appearanceTime);
    panel_tweens::AppendPop(s, skull.Get(), scaleTime);
    panel_tweens::AppendPop(s, coins.Get(), scaleTime);
    const int total = level ? level->TotalMoneyForRound() : 0;
    panel_tweens::AppendCount(s, *this, currentCoins, total, coinTime, coinsCount.Get(), format);
    panel_tweens::AppendPop(s, buttonContinue.Get(), scaleTime);
}

}  // namespace Bowsiege
