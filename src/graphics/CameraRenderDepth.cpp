/*
 * On waking, switches its object's camera to depth texture output; without a camera it does
 * nothing.
 */
#include "graphics/CameraRenderDepth.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

namespace Bowsiege {

void CameraRenderDepth::Awake() {
    if (auto* camera = Owner().GetComponent<engine::Camera>())
        camera->SetDepthTextureMode(engine::DepthTextureMode::Depth);
}

}  // namespace Bowsiege
