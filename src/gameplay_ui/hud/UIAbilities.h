#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "framework/Singleton.h"
#include "gameplay/level/Level.h"
#include "gameplay/side/BombsAbility.h"
#include "gameplay/side/PlayerController.h"
#include "gameplay_ui/hud/UIAbility.h"

namespace Bowsiege {

// The ability panel: the bomb button, built from the bombs the player holds.
// Hidden on the first level of the sequence; with no bomb left it offers one
// for a video when one is ready and the screen controller can show the offer.
class UIAbilities final
    : public engine::Cloneable<UIAbilities, Vantrel::SingletonMono<UIAbilities>> {
public:
    // Opens the bomb offer; its argument grants the bomb once the video paid out.
    using BombOffer = std::function<void(std::function<void()> onClaim)>;

    // A bomb has been applied.
    engine::Event<> OnAbilityUse;
    engine::Ref<UIAbility> uiBombAbility;
    // Set by the screen controller; without it no video offer is made.
    BombOffer showBombPopup;
    // Whether a rewarded video is ready; the ad service's answer unless replaced.
    std::function<bool()> rewardedAvailable = DefaultRewardedAvailable;

    // Rebuilds the bomb button from the stored bomb count.
    void UpdateAbilities();
    // A debug command: one more bomb.
    static void AddBomb();

    BombsAbility* GetBombAbility() const { return bombAbility.Get(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    static bool DefaultRewardedAvailable();
    // Arms the units, puts the bomb arrows on the bows, and refreshes the button.
    void ApplyBomb(bool spend);

    engine::Ref<BombsAbility> bombAbility;
    engine::Ref<PlayerController> playerController;
    engine::Ref<Level> level;
    engine::EventToken playerTurnToken = 0;
};

}  // namespace Bowsiege
