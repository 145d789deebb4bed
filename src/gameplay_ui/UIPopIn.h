#pragma once

#include "engine/core/Component.h"

namespace Bowsiege {

// Pops its object in by scale when it appears, after `delay` real seconds; until
// then it is too small to be pressed.
class UIPopIn final : public engine::Cloneable<UIPopIn> {
public:
    float delay = 0;
    float duration = 0.35f;

protected:
    void OnEnable() override;
};

}  // namespace Bowsiege
