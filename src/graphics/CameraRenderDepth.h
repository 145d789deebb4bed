#pragma once

#include "engine/core/Component.h"

namespace Bowsiege {

// Makes the camera on its object render a depth texture (depth only), which
// the fog and effect shaders sample.
class CameraRenderDepth final : public engine::Cloneable<CameraRenderDepth> {
protected:
    void Awake() override;
};

}  // namespace Bowsiege
