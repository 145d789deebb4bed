#pragma once

#include <functional>

#include "engine/core/Object.h"
#include "gameplay_ui/popups/UIPopup.h"

namespace Bowsiege {

class Level;

// The battle stands still behind it: time scale 0 (a slow motion easing back
// waits too), the input panel deaf, until Resume gives the battle back the
// time scale it had.
class UIPausePopup final : public engine::Cloneable<UIPausePopup, UIPopup> {
public:
    static constexpr float SCALE_SECONDS = 0.2f;

    engine::Ref<Level> level;

    // `inputPanel` (may be null) takes no drags until Resume, not even one begun before.
    void Show(std::function<void()> onClose, engine::Component* inputPanel);
    // The resume button, and back.
    void Resume();
    bool Paused() const { return paused; }

protected:
    void Awake() override;
    // Taken away still paused (the scene reloaded under it): the next battle must not stand still.
    void OnDestroy() override;

private:
    void Unpause();

    std::function<void()> onClose;
    engine::Ref<engine::Component> inputPanel;
    bool inputPanelWasEnabled = false;
    float resumeTimeScale = 1;
    bool paused = false;
};

}  // namespace Bowsiege
