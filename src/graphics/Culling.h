#pragma once

#include "engine/core/Component.h"

namespace Bowsiege {

// Grid culling is left to the renderer, which culls every renderer against
// each camera's view; these two only keep their place in scenes that carry them.
class CullingGrid final : public engine::Cloneable<CullingGrid> {};
class CullingManager final : public engine::Cloneable<CullingManager> {};

}  // namespace Bowsiege
