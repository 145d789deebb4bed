#pragma once

#include "engine/core/Scene.h"

namespace Bowsiege {

// The start-up scene, build index 0. Until the ad service and the consent
// question join it, it goes straight on to the battle scene, which loads at
// the end of its first frame.
void BuildStartupScene(engine::Scene& scene);

}  // namespace Bowsiege
