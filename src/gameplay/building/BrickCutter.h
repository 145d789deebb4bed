#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "gameplay/building/BuildingElement.h"

namespace Bowsiege {

// A desktop testing aid: each press of the space key cuts a random brick out
// of the element, as BuildingElement::CutOutBlock does. Without an element
// set, it takes the one on its own object when it is created.
class BrickCutter final : public engine::Cloneable<BrickCutter> {
public:
    engine::Ref<BuildingElement> element;

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace Bowsiege
