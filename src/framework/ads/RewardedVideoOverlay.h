#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Vantrel {

class LocalAdNetwork;

// The full-screen picture of the local network's rewarded video: a dark
// backdrop over the game, the ad's card, the countdown to the reward, a close
// button and the call to action. It lives on its own canvas above every other
// and survives scene loads for as long as the video is up.
class RewardedVideoOverlay final : public engine::Cloneable<RewardedVideoOverlay> {
public:
    // Drawn above every interface of the game.
    static constexpr int SORTING_ORDER = 1000;

    // Builds the overlay for the network's video on screen.
    static engine::SceneObject& Create(engine::World& world, LocalAdNetwork& network);

    engine::Text* Countdown() const { return countdown.Get(); }
    engine::Button* CloseButton() const { return closeButton.Get(); }
    engine::Button* CallToAction() const { return callToAction.Get(); }
    // Fills from the left as the countdown runs.
    engine::Image* Progress() const { return progress.Get(); }

protected:
    void Update() override;

private:
    void Refresh();

    LocalAdNetwork* network = nullptr;
    engine::Ref<engine::Text> countdown;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> callToAction;
    engine::Ref<engine::Image> progress;
};

}  // namespace Vantrel
