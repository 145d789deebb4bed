#pragma once

#include <string>

#include "engine/core/Object.h"

namespace Bowsiege {

// The side an enemy belongs to. A data asset.
class Faction final : public engine::Object {
public:
    explicit Faction(std::string name = "Faction") : Object(std::move(name)) {}

    // The picture of the enemy's health bar; empty keeps the bar's own picture.
    std::string HealthBarIcon;
};

}  // namespace Bowsiege
