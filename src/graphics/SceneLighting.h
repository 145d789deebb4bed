#pragma once

#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace Bowsiege {

// Pushes the scene's look to the shaders every frame, so that it can be tuned
// and animated while the scene runs: the shadow tint, the rim (environment)
// colour and the height fog. The environment and fog colours' alphas are their strengths.
class SceneLighting final : public engine::Cloneable<SceneLighting> {
public:
    engine::Color shadowColor{0, 0, 0, 0};
    engine::Color environmentColor{0, 0, 0, 0};
    engine::Color fogColor{0, 0, 0, 0};
    float fogHeight = 0;
    float fogGradation = 0;
    // Distances from the camera: no fog nearer than the start, full fog from the depth on.
    float fogStart = 0;
    float fogDepth = 0;

    // Sets the global shader parameters from the fields now.
    void Apply() const;

protected:
    void Update() override { Apply(); }
};

}  // namespace Bowsiege
