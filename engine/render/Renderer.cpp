/*
 * Decides which materials and mesh a component is drawn with, and when it gets private copies of
 * them. Slots start out shared; asking for a material to change swaps in a copy and sets the
 * matching flag in owned_, so materials_ and owned_ must keep the same length. Enabling registers
 * the component with its world's RenderSystem; disabling or destroying it unregisters it through
 * system_.
 */
#include "engine/render/Renderer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

// The copy shares the source's materials, even those the source owns, so its flags all start false
// and its first GetMaterial() makes a separate copy. Registration is not copied: system_ starts
// out null.
Renderer::Renderer(const Renderer& other)
    : Component(other),
      materials_(other.materials_),
      owned_(other.materials_.size(), false),
      sortingOrder_(other.sortingOrder_) {}

Renderer::~Renderer() {
    if (system_)
        system_->Remove(*this);
}

void Renderer::OnEnable() {
    GetWorld().System<RenderSystem>().Add(*this);
}

void Renderer::OnDisable() {
    if (system_)
        system_->Remove(*this);
}

void Renderer::SetSharedMaterials(std::vector<MaterialPtr> materials) {
    materials_ = std::move(materials);
    owned_.assign(materials_.size(), false);
}

void Renderer::SetSharedMaterial(MaterialPtr material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        owned_.push_back(false);
    } else {
        materials_[0] = std::move(material);
        owned_[0] = false;
    }
}

void Renderer::SetMaterial(MaterialPtr material) {
    SetSharedMaterial(std::move(material));
    // Slot 0 exists by now, because the call above adds it to an empty list.
    owned_[0] = true;
}

Material& Renderer::GetMaterial() {
    if (materials_.empty())
        SetSharedMaterial(nullptr);
    // An owned slot can still be empty, after SetMaterial(nullptr), hence the second test.
    if (!owned_[0] || !materials_[0]) {
        if (materials_[0]) {
            auto copy = std::make_shared<Material>(*materials_[0]);
            copy->SetName(materials_[0]->Name() + " (Instance)");
            materials_[0] = std::move(copy);
        } else {
            materials_[0] =
                std::make_shared<Material>(Owner().Name() + " (Instance)", DefaultShader());
            materials_[0]->SetBlend(DefaultBlend());
        }
        owned_[0] = true;
    }
    return *materials_[0];
}

std::vector<Material*> Renderer::GetMaterials() {
    std::vector<Material*> out;
    if (materials_.empty())
        GetMaterial();
    for (size_t i = 0; i < materials_.size(); ++i) {
        if (!owned_[i] || !materials_[i]) {
            if (materials_[i]) {
                materials_[i] = std::make_shared<Material>(*materials_[i]);
            } else {
                materials_[i] = std::make_shared<Material>(Owner().Name(), DefaultShader());
                materials_[i]->SetBlend(DefaultBlend());
            }
            materials_[i]->SetName(materials_[i]->Name() + " (Instance)");
            owned_[i] = true;
        }
        // The slot keeps ownership, so the pointer holds only while the slot keeps this material.
        out.push_back(materials_[i].get());
    }
    return out;
}

Bounds Renderer::WorldBounds() const {
    // With nothing known about the shape, the box is a single point at the object's position.
    return Bounds(GetTransform().Position(), Vector3(0));
}

Mesh& MeshFilter::GetMesh() {
    if (!mesh_) {
        mesh_ = std::make_shared<Mesh>(Owner().Name() + " Mesh");
    } else if (!owned_) {
        auto copy = std::make_shared<Mesh>(*mesh_);
        copy->SetName(mesh_->Name() + " (Instance)");
        mesh_ = std::move(copy);
    }
    owned_ = true;
    return *mesh_;
}

MeshFilter* MeshRenderer::Filter() const {
    if (!filter_)
        filter_ = Ref<MeshFilter>(Owner().GetComponent<MeshFilter>());
    return filter_.Get();
}

const Mesh* MeshRenderer::GetMeshToDraw() const {
    MeshFilter* filter = Filter();
    return filter ? filter->SharedMesh().get() : nullptr;
}

Bounds MeshRenderer::WorldBounds() const {
    const Mesh* mesh = GetMeshToDraw();
    if (!mesh)
        return Renderer::WorldBounds();
    return TransformBounds(mesh->GetBounds(), GetTransform().LocalToWorldMatrix());
}

Bounds TransformBounds(const Bounds& local, const Matrix4& m) {
    Vector3 centre = Vector3(m * Vector4(local.center, 1));
    // Each world axis gathers the absolute contributions of the local extents.
    Vector3 e(0);
    // A quarter turn about z takes extents (2, 1, 0) to (1, 2, 0); without the absolute values,
    // negative matrix entries would shrink the box.
    for (int axis = 0; axis < 3; ++axis) e += glm::abs(Vector3(m[axis])) * local.extents[axis];
    Bounds out;
    out.center = centre;
    out.extents = e;
    return out;
}

}  // namespace engine
