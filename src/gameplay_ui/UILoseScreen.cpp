/*
 * Puts the panel at its start position before animating it, and restarts by asking the level
 * controller for a new level scene.
 */
#include "gameplay_ui/UILoseScreen.h"

#include "gameplay/level/LevelController.h"

namespace Bowsiege {

void UILoseScreen::Start() {
    if (!losePanel)
        return;
    losePanel->StartPosition();
    losePanel->LoseAnim(*this);
}

void UILoseScreen::Restart() {
    if (LevelController* controller = LevelController::Instance())
        controller->NewLevelScene();
}

}  // namespace Bowsiege
