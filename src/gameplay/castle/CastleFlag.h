#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

namespace Bowsiege {

// A castle's flag: its cloth takes the level pack's colour and symbol. The
// flag object carries a renderer with at least two material slots (slot 1 is
// the cloth) and a sprite renderer on it or below it.
class CastleFlag final : public engine::Cloneable<CastleFlag, engine::Component> {
public:
    void FlagSetup(engine::MaterialPtr color, const engine::Sprite* symbol);
};

}  // namespace Bowsiege
