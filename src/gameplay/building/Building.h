#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "gameplay/building/BuildingElement.h"

namespace Bowsiege {

// Generates all its elements' brickwork once, when its object is created.
class Building final : public engine::Cloneable<Building, engine::Component> {
public:
    std::vector<engine::Ref<BuildingElement>> elements;

    Building() = default;
    // For AddComponent: the elements are in place before the building wakes.
    explicit Building(std::vector<engine::Ref<BuildingElement>> parts)
        : elements(std::move(parts)) {}

    // Builds every element, in list order.
    void Build();

protected:
    void Awake() override { Build(); }
};

}  // namespace Bowsiege
