#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay_ui/hud/NumberFormat.h"

namespace Bowsiege::panel_tweens {

// The steps the win and lose panels share.

// Raises the panel by offsetY, clears its canvas group and writes "0" in the counter.
void Raise(engine::RectTransform& rect, int offsetY, engine::Text* counter);
// The drop back to the anchored position (0, 0), with the fade-in joined.
void AppendDropIn(engine::Sequence& sequence, engine::RectTransform& rect, float seconds);
// A pop to full size, quartic in and out.
void AppendPop(engine::Sequence& sequence, engine::Transform* node, float seconds);
// Counts `counter` from its value to `total`, writing "+" and the abbreviated number.
void AppendCount(engine::Sequence& sequence, const engine::Object& owner, int& counter, int total,
                 float seconds, engine::Text* label, const INumberFormat& format);
// "+" and the counter's abbreviated value.
std::string CoinsLabel(const INumberFormat& format, int coins);

}  // namespace Bowsiege::panel_tweens
