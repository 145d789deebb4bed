#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace engine {
class World;
}

namespace Bowsiege {

enum class ArrowHead { Blade, Bomb };

// How an arrow looks: sizes in metres, colours in gamma space. The defaults
// are the game's plain arrow; BombArrowLook() gives the bomb arrow.
struct ArrowLook {
    float length = 1;  // nock to tip
    float shaftThickness = 0.035f;
    ArrowHead head = ArrowHead::Blade;
    float headLength = 0.13f;
    float headWidth = 0.09f;    // the blade across, seen from the side
    float bombRadius = 0.075f;  // the bomb head's
    float fletchingLength = 0.2f;
    float fletchingWidth = 0.09f;  // across the shaft, vane tip to vane tip

    engine::Color shaftColor = engine::colors::Hex("#D9B27C");
    engine::Color headColor = engine::colors::Hex("#8E9AA6");
    engine::Color fletchingColor = engine::colors::Hex("#FFFFFF");
    engine::Color nockColor = engine::colors::Hex("#4A2F1B");
    engine::Color mainColor = engine::colors::WHITE;
    engine::Color shadowColor = engine::colors::Hex("#B0BBDD");  // as the bowman's
};

// The bomb arrow: a dark ball for a head.
ArrowLook BombArrowLook();

// The parts of one arrow. Every Ref points into the arrow's own tree, also in a copy.
struct ArrowParts {
    engine::Ref<engine::SceneObject> root;  // at the tip, pointing along +z
    engine::Ref<engine::Transform> nock;    // the first child, a length behind the tip: the model
    engine::Ref<engine::Transform> trail;   // under the nock, where a trail starts
    engine::Ref<engine::MeshRenderer> renderer;  // on the nock
    engine::MaterialPtr material;
};

// Keeps an arrow's parts on its root, so that a copy knows its own.
class ArrowRig final : public engine::Cloneable<ArrowRig, engine::Component> {
public:
    ArrowParts parts;
};

// Builds one arrow as a template: the root at the tip facing +z, its first
// child at the nock carrying the drawn shaft, head and fletching towards the
// tip. Offsetting that child moves the drawn arrow: at local (0, 0, 0) the nock
// sits on the root, as a unit holding the arrow at its hand wants.
ArrowParts BuildArrow(engine::World& world, const ArrowLook& look = {}, std::string name = "Arrow");

}  // namespace Bowsiege
