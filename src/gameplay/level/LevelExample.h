#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "gameplay/level/LevelType.h"

namespace Bowsiege {

// One level of a pack. A data asset.
class LevelExample final : public engine::Object {
public:
    explicit LevelExample(std::string name = "Level") : Object(std::move(name)) {}

    // A label for the people who author the catalogue; nothing reads it.
    std::string LevelName;
    // An asset of the same world.
    const LevelType* Type = nullptr;
    // The level bar's circle for this level while it is still ahead.
    engine::Color InnerCircleColor = engine::colors::WHITE;
};

}  // namespace Bowsiege
