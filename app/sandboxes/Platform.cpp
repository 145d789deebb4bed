/*
 * Builds one object whose drawn block and solid box share an origin at the middle of the top face,
 * so placing the object at a height puts its walking surface there.
 */
#include "app/sandboxes/Platform.h"

#include "content/models/LowPolyMesh.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Color.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

namespace bowsiege {

using namespace engine;

SceneObject& AddPlatform(World& world, const char* name, const Vector3& top, const Vector3& size,
                         int layer, PhysicsMaterial* material) {
    Bowsiege::LowPolyMesh m;
    const float grass = 0.3f;
    m.Box({0, -grass * 0.5f, 0}, {size.x, grass, size.z}, colors::Hex("#7BC86C"));
    // For a height of 40 the earth is 39.7 tall and centred at -20.15, so it runs from -0.3, right
    // under the grass, down to -40.
    m.Box({0, -(size.y + grass) * 0.5f, 0}, {size.x - 0.1f, size.y - grass, size.z - 0.1f},
          colors::Hex("#A9784F"));
    SceneObject& o = world.CreateObject(name);
    o.SetLayer(layer);
    o.GetTransform().SetPosition(top);
    o.AddComponent<MeshFilter>().SetSharedMesh(m.Finish(name));
    o.AddComponent<MeshRenderer>().SetSharedMaterial(
        world.System<RenderSystem>().DefaultMaterial(ShaderKind::Lit, BlendMode::Opaque));
    auto& box = o.AddComponent<BoxCollider>();
    box.SetSize(size);
    // Lowered by half the height, which brings the box's top level with the grass.
    box.SetCenter({0, -size.y * 0.5f, 0});
    box.SetSharedMaterial(material);
    return o;
}

}  // namespace bowsiege
