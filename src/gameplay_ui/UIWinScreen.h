#pragma once

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "framework/ads/RewardedVideoButtonGuard.h"
#include "gameplay_ui/UIScreen.h"
#include "gameplay_ui/hud/UIWinPanel.h"

namespace Bowsiege {

// After a won battle: on to the next level, or first the battle's coins once more
// for a rewarded video.
class UIWinScreen final : public engine::Cloneable<UIWinScreen, UIScreen> {
public:
    static constexpr const char* PLACEMENT = "win_screen_double";

    // The plain continue button, shown when no video is offered.
    engine::Ref<engine::SceneObject> defaultGroup;
    // The double-reward button and the continue button beside it, when one is.
    engine::Ref<engine::SceneObject> doubleRewardGroup;
    engine::Ref<engine::Text> doubleButtonCountLabel;
    engine::Ref<UIWinPanel> winPanel;

    // The win screen's buttons.
    void Continue();
    void DoubleReward();
    // A video request is outstanding, or was answered less than 0.5 s ago.
    bool WaitForAd() const { return adGuard.Waiting(); }

protected:
    void Start() override;

private:
    void NextLevel();

    Vantrel::RewardedVideoButtonGuard adGuard;
};

}  // namespace Bowsiege
