#include "gameplay_ui/UILoseScreen.h"

#include "gameplay/level/LevelController.h"

namespace Bowsiege {

void UILoseScreen::Start() {
    if (!losePanel)
        return;
    losePanel->StartPosition();
    losePanel->LoseAnim(*this);
    // In real time, as the rest of the interface: the battle may end in slow motion.
    if (losePanel->Animation())
        losePanel->Animation()->SetIgnoreTimeScale();
}

void UILoseScreen::Restart() {
    if (LevelController* controller = LevelController::Instance())
        controller->NewLevelScene();
}

}  // namespace Bowsiege
