#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/tween/Ease.h"

namespace Bowsiege {

// What every popup shares: it pops in by scale when shown and tells its opener
// through a callback once it has shrunk away, both in real time, so that an
// explosion's slow motion (or a pause) does not hold the popup back. Closing happens once, however
// often its buttons (or back) are pressed while it shrinks.
class UIPopup : public engine::Behaviour {
public:
    // The entrance of the rate-us, consent and settings popups.
    static constexpr float POP_SECONDS = 0.5f;
    static constexpr float POP_AMPLITUDE = 1.2f;
    static constexpr float POP_PERIOD = 0.3f;

    // Shrinking away, or gone. A second close while it shrinks does nothing, so a
    // double tap cannot grant a reward twice.
    bool Closing() const { return closing_; }

protected:
    // From scale 0 to 1 with the tweens' default ease.
    void GrowIn(float seconds);
    // From scale 0 to 1 with the elastic entrance.
    void PopIn();
    // To scale 0, then `then`; false (and nothing done) when already closing.
    bool ShrinkAway(float seconds, engine::Ease ease, std::function<void()> then);
private:
    bool closing_ = false;
};

}  // namespace Bowsiege
