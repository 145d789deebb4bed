/*
 * Freezes the battle in Show and undoes it in Unpause, which both Resume and OnDestroy go through.
 * The paused flag lets the undoing happen once per Show.
 */
#include "gameplay_ui/popups/UIPausePopup.h"

#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "gameplay/level/Level.h"

namespace Bowsiege {

using engine::Time;

void UIPausePopup::Awake() {
    level = engine::Ref<Level>(Level::Instance());
}

void UIPausePopup::Show(std::function<void()> close, engine::Component* panel) {
    onClose = std::move(close);
    // Read before the scale is set to 0. Paused at 0.4 in mid slow motion, the battle resumes at
    // 0.4 and the ramp goes on from there.
    resumeTimeScale = Time::TimeScale();
    // The slow motion's ramp runs in real time and would otherwise lift the pause.
    if (level && level->SlomoTween())
        level->SlomoTween()->Pause();
    Time::SetTimeScale(0);
    inputPanel = engine::Ref<engine::Component>(panel);
    if (inputPanel) {
        // A panel that was already disabled stays disabled after the pause.
        inputPanelWasEnabled = inputPanel->Enabled();
        inputPanel->SetEnabled(false);
    }
    paused = true;
    PopIn();
}

void UIPausePopup::Resume() {
    if (Closing())
        return;
    Unpause();
    ShrinkAway(SCALE_SECONDS, engine::Ease::InSine, [this] {
        if (onClose)
            onClose();
    });
}

void UIPausePopup::OnDestroy() { Unpause(); }

void UIPausePopup::Unpause() {
    if (!paused)
        return;
    // Cleared first, so that OnDestroy after a Resume does not overwrite a time scale set since.
    paused = false;
    Time::SetTimeScale(resumeTimeScale);
    if (level && level->SlomoTween())
        level->SlomoTween()->Play();
    if (inputPanel)
        inputPanel->SetEnabled(inputPanelWasEnabled);
}

}  // namespace Bowsiege
