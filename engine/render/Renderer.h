#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class RenderSystem;

// Something the renderer draws, with its list of material slots. Shared
// materials are drawn as they are and changing one changes every renderer
// that uses it; GetMaterial() replaces the slot with a copy that belongs to
// this renderer alone (once: later calls return the same copy), as the game
// does to fade one unit or one arrow's trail.
class Renderer : public Component {
public:
    Renderer() = default;
    Renderer(const Renderer& other);
    ~Renderer() override;

    const std::vector<MaterialPtr>& SharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<MaterialPtr> materials);
    // Slot 0, or empty.
    MaterialPtr SharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    void SetSharedMaterial(MaterialPtr material);

    // This renderer's own copy of slot 0, made on first use (a new material of
    // the renderer's default kind when the slot is empty).
    Material& GetMaterial();
    // Own copies of every slot.
    std::vector<Material*> GetMaterials();
    // Puts a material in slot 0 as this renderer's own.
    void SetMaterial(MaterialPtr material);

    // Drawing order among transparent things: lower first; then far before near.
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // World-space box around what is drawn.
    virtual Bounds WorldBounds() const;
    // Whether the last rendered frame drew it in some camera.
    bool IsVisible() const { return visibleFrame_ == lastFrame_ && visibleFrame_ != 0; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    virtual ShaderKind DefaultShader() const { return ShaderKind::Lit; }
    virtual BlendMode DefaultBlend() const { return BlendMode::Opaque; }

private:
    friend class RenderSystem;
    std::vector<MaterialPtr> materials_;
    std::vector<bool> owned_;  // which slots hold this renderer's own copy
    int sortingOrder_ = 0;
    RenderSystem* system_ = nullptr;
    int kind_ = -1;  // which of the render system's lists holds it
    size_t slot_ = 0;
    int64_t visibleFrame_ = 0;
    int64_t lastFrame_ = 0;
};

// Holds the mesh that a MeshRenderer on the same object draws.
class MeshFilter final : public Cloneable<MeshFilter, Component> {
public:
    const MeshPtr& SharedMesh() const { return mesh_; }
    void SetSharedMesh(MeshPtr mesh) { mesh_ = std::move(mesh); }
    // This filter's own copy of the mesh, made on first use.
    Mesh& GetMesh();
    void SetMesh(MeshPtr mesh) {
        mesh_ = std::move(mesh);
        owned_ = true;
    }

    MeshFilter() = default;
    MeshFilter(const MeshFilter& other) : Cloneable(other), mesh_(other.mesh_) {}

private:
    MeshPtr mesh_;
    bool owned_ = false;
};

// Draws the MeshFilter's mesh with the Lit shader by default. Renderers that
// share a mesh and a material are drawn together in one instanced call.
class MeshRenderer final : public Cloneable<MeshRenderer, Renderer> {
public:
    const Mesh* GetMeshToDraw() const;
    Bounds WorldBounds() const override;

    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& other) : Cloneable(other) {}

private:
    MeshFilter* Filter() const;
    mutable Ref<MeshFilter> filter_;  // looked up again when it goes away
};

// A box (centre and extents) around a box given in an object's local space.
Bounds TransformBounds(const Bounds& local, const Matrix4& toWorld);

}  // namespace engine
