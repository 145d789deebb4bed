#pragma once

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/ui/Image.h"
#include "gameplay/level/LevelType.h"

namespace Bowsiege {

// One level of the menu's level bar: a circle in the level's state colour and,
// for levels of a special type, the type's badge.
class UILevelExample final : public engine::Cloneable<UILevelExample> {
public:
    engine::Ref<engine::Image> levelType;  // the type's badge; hidden for plain levels
    engine::Ref<engine::Image> innerCircle;
    engine::Ref<engine::Image> innerCircleType;
    engine::Ref<engine::Image> typeIcon;

    // `type` may be null.
    void Setup(engine::Color circleColor, const LevelType* type);
};

}  // namespace Bowsiege
