#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/side/PlayerController.h"

namespace Bowsiege {

// One ability button: the normal look with the count held, or the video
// offer. It fades out while the player aims and back in at the next turn;
// while faded out it takes no presses.
class UIAbility final : public engine::Cloneable<UIAbility> {
public:
    engine::Ref<engine::Text> txtAbilityCount;
    // Seconds.
    float fadeTime = 0.5f;
    engine::Ref<engine::Button> button;
    // The face the look tints: green to use, orange for the video offer, grey when spent.
    engine::Ref<engine::Image> face;
    engine::Ref<engine::SceneObject> defaultGroup;
    engine::Ref<engine::SceneObject> adProposalGroup;

    // Replaces the press action; the button takes presses when interactable or offering a video.
    void Setup(int count, bool interactable, bool adProposal, std::function<void()> action);
    void ShowButton();
    void PlayerController_OnStartAim();

    engine::CanvasGroup* ButtonAbility() const { return buttonAbility.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetTakesPresses(bool takes);

    engine::Ref<engine::CanvasGroup> buttonAbility;
    engine::Ref<PlayerController> playerController;
    engine::EventToken startAimToken = 0;
};

}  // namespace Bowsiege
