#include "gameplay/castle/CastleFlag.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

namespace Bowsiege {

namespace {

// The flag's own renderer: the cloth, not the symbol's sprite beside it.
engine::Renderer* ClothRenderer(const engine::SceneObject& flag) {
    for (engine::Renderer* renderer : flag.GetComponents<engine::Renderer>())
        if (!dynamic_cast<engine::SpriteRenderer*>(renderer))
            return renderer;
    return nullptr;
}

}  // namespace

void CastleFlag::FlagSetup(engine::MaterialPtr color, const engine::Sprite* symbol) {
    if (engine::Renderer* cloth = ClothRenderer(Owner())) {
        std::vector<engine::MaterialPtr> materials = cloth->SharedMaterials();
        if (materials.size() >= 2) {
            materials[1] = std::move(color);
            cloth->SetSharedMaterials(std::move(materials));
        } else {
            engine::Log::Error(
                "Flag \"" + Owner().Name() +
                "\" needs a renderer with two material slots for its colour; it has " +
                std::to_string(materials.size()));
        }
    }
    if (auto* sprite = Owner().GetComponentInChildren<engine::SpriteRenderer>()) {
        sprite->SetSprite(symbol);
        // Without a sprite the renderer would draw a plain white square on the cloth.
        sprite->SetEnabled(symbol != nullptr);
    }
}

}  // namespace Bowsiege
