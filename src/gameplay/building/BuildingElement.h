#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "gameplay/building/BuildingBlock.h"
#include "gameplay/building/BuildingMesh.h"
#include "gameplay/building/BuildingPattern.h"
#include "gameplay/building/MeshSurface.h"

namespace Bowsiege {

// One piece of brickwork: the pattern lays bricks over the surface into the
// mesh's lists, and the filter shows them as one mesh (one draw call).
class BuildingElement : public engine::Cloneable<BuildingElement, engine::Component> {
public:
    engine::Ref<engine::MeshFilter> filter;
    engine::Ref<BuildingMesh> mesh;
    engine::Ref<BuildingPattern> pattern;
    engine::Ref<MeshSurface> surface;
    // One per brick of the latest Build, in the order the bricks were laid.
    std::vector<BuildingBlock> blocks;

    // Lays the pattern's bricks (added to any laid before) and shows the mesh.
    void Build();

    // Takes the brick of blocks[index] out of the element's mesh and shows it
    // alone, as a new root object named "block" at the world origin drawn with
    // the element's material. The last block has no next block to end its
    // range and stays. Returns the new object, or nullptr when nothing was cut.
    engine::SceneObject* CutOutBlock(int index);
};

// Puts the usual parts of an element of type E on `object` beside the given
// surface and pattern: a BuildingMesh, a MeshFilter and a MeshRenderer that
// draws with `material`.
template <class E = BuildingElement>
E& AddBuildingElement(engine::SceneObject& object, MeshSurface& surface, BuildingPattern& pattern,
                      engine::MaterialPtr material) {
    auto& element = object.AddComponent<E>();
    element.mesh = &object.AddComponent<BuildingMesh>();
    element.filter = &object.AddComponent<engine::MeshFilter>();
    object.AddComponent<engine::MeshRenderer>().SetSharedMaterial(std::move(material));
    element.surface = &surface;
    element.pattern = &pattern;
    return element;
}

}  // namespace Bowsiege
