#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEventData.h"
#include "gameplay/side/PlayerController.h"

namespace Bowsiege {

// The full-screen, see-through surface the player drags on: every drag goes
// to the player's aiming, which decides whether it counts.
class UIInputPanel final : public engine::Cloneable<UIInputPanel>,
                           public engine::IBeginDragHandler,
                           public engine::IDragHandler,
                           public engine::IEndDragHandler {
public:
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

    PlayerController* GetPlayerController() const { return playerController.Get(); }

protected:
    void OnEnable() override;

private:
    engine::Ref<PlayerController> playerController;
};

}  // namespace Bowsiege
