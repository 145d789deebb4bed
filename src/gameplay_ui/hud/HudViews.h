#pragma once

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay_ui/hud/UIAbilities.h"
#include "gameplay_ui/hud/UIHealthBar.h"
#include "gameplay_ui/hud/UIInputPanel.h"
#include "gameplay_ui/hud/UILetteringKilled.h"
#include "gameplay_ui/hud/UILosePanel.h"
#include "gameplay_ui/hud/UITrajectoryWidget.h"
#include "gameplay_ui/hud/UITurnCue.h"
#include "gameplay_ui/hud/UIWinPanel.h"

// The battle's interface pieces laid out in the game's look, against the
// 1080 × 1920 portrait reference, under a screen's full-size rectangle. A
// screen template built with them copies them, and its copy's references
// point into the copy.
namespace Bowsiege {

struct BattleHudView {
    engine::Ref<UIInputPanel> inputPanel;
    engine::Ref<UIHealthBar> playerBar;
    engine::Ref<UIHealthBar> enemyBar;
    engine::Ref<UITrajectoryWidget> aimReadout;
    engine::Ref<UIAbilities> abilities;
    engine::Ref<UITurnCue> turnCue;
};

// The input panel at the back, the two health bars along the top with the turn
// cue under the bar of the side on turn, the aim readout under them and the
// bomb button in the lower right corner.
BattleHudView BuildBattleHud(engine::RectTransform& screen);

// The coin lettering; the game screen makes one under its lettering pivot per kill.
UILetteringKilled& BuildLetteringTemplate(engine::World& world);

struct WinPanelView {
    engine::Ref<UIWinPanel> panel;
    // Shown without a video offer: holds the plain continue button.
    engine::Ref<engine::SceneObject> defaultGroup;
    engine::Ref<engine::Button> continueButton;
    // Shown with the offer: the double-reward button and the continue button under it.
    engine::Ref<engine::SceneObject> doubleRewardGroup;
    engine::Ref<engine::Button> doubleRewardButton;
    engine::Ref<engine::Text> doubleRewardLabel;
    engine::Ref<engine::Button> adContinueButton;
};
WinPanelView BuildWinPanel(engine::RectTransform& screen);

struct LosePanelView {
    engine::Ref<UILosePanel> panel;
    engine::Ref<engine::Button> continueButton;
};
LosePanelView BuildLosePanel(engine::RectTransform& screen);

}  // namespace Bowsiege
