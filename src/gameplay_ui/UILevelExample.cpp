/*
 * Colours the circle first, whatever the type, then shows the badge only for a type that has an
 * icon; a null type or an empty icon name hides the badge's whole object.
 */
#include "gameplay_ui/UILevelExample.h"

#include "engine/core/SceneObject.h"
#include "graphics/Pictures.h"

namespace Bowsiege {

void UILevelExample::Setup(engine::Color circleColor, const LevelType* type) {
    if (innerCircle)
        innerCircle->SetColor(circleColor);
    if (!levelType)
        return;
    if (!type || type->Icon.empty()) {
        levelType->Owner().SetActive(false);
        return;
    }
    levelType->Owner().SetActive(true);
    Pictures& pictures = Pictures::Shared();
    levelType->SetSprite(pictures.Get(type->Icon));
    if (innerCircleType)
        innerCircleType->SetColor(type->InnerCircleType);
    // Without a name the image keeps the sprite it already has.
    if (typeIcon && !type->TypeIcon.empty())
        typeIcon->SetSprite(pictures.Get(type->TypeIcon));
}

}  // namespace Bowsiege
