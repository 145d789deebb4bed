/*
 * Passes the pointer position of each drag stage to the player controller, which is looked up
 * whenever the panel is enabled; when there is none, drags are dropped.
 */
#include "gameplay_ui/hud/UIInputPanel.h"

#include "gameplay/level/Level.h"

namespace Bowsiege {

using namespace engine;

void UIInputPanel::OnEnable() {
    const Level* level = Level::Instance();
    playerController = level ? level->GetPlayerController() : nullptr;
}

void UIInputPanel::OnBeginDrag(PointerEventData& e) {
    if (playerController)
        playerController->OnBeginDrag(e.position);
}

void UIInputPanel::OnDrag(PointerEventData& e) {
    if (playerController)
        playerController->OnDrag(e.position);
}

void UIInputPanel::OnEndDrag(PointerEventData& e) {
    if (playerController)
        playerController->OnEndDrag(e.position);
}

}  // namespace Bowsiege
