#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/UiDrawData.h"

namespace engine {

class Mesh;
class Texture;

// What one frame asks of the backend, built by the render system from the
// scene. The null backend only counts it; the GL backend draws it.

// Vertices of sprites and trails, already in world space.
struct DynamicVertex {
    Vector3 position;
    Color color;  // gamma space, straight alpha
    Vector2 uv;
};

// One particle, drawn as a camera-facing quad.
struct ParticleInstance {
    Vector4 positionSize;  // world position and edge length
    Color color;           // gamma space, straight alpha
};

enum class BatchKind { Meshes, Dynamic, Particles };

struct DrawBatch {
    BatchKind kind = BatchKind::Meshes;
    const Material* material = nullptr;
    // Meshes: the mesh, its submesh and a range of FrameData::instances.
    const Mesh* mesh = nullptr;
    int submesh = 0;
    // Dynamic: a range of FrameData::indices; Particles: of FrameData::particles.
    uint32_t first = 0;
    uint32_t count = 0;
    const Texture* texture = nullptr;  // Dynamic and Particles: overrides the material's
    bool mirrored = false;             // negative scale: the winding flips
};

struct DirectionalLightData {
    Vector3 direction{0, -1, 0};  // where the light travels
    Color color{1, 1, 1, 1};      // linear, times intensity
};

struct PointLightData {
    Vector3 position{0};
    float range = 10;
    Color color{1, 1, 1, 1};  // linear, times intensity
};

enum class ClearMode { Sky, Color, DepthOnly, Nothing };

struct CameraPass {
    Matrix4 view{1};
    Matrix4 projection{1};
    Matrix4 viewProjection{1};
    Vector3 position{0};
    Vector3 right{1, 0, 0};
    Vector3 up{0, 1, 0};
    ClearMode clear = ClearMode::Sky;
    Color clearColor{0, 0, 0, 1};
    Color skyTop{0, 0, 0, 1};
    Color skyHorizon{0, 0, 0, 1};
    bool depthTexture = false;
    std::vector<DrawBatch> opaque;
    std::vector<DrawBatch> transparent;  // already in drawing order
};

struct FrameStats {
    int drawCalls = 0;
    int batches = 0;
    int meshInstances = 0;
    int visibleRenderers = 0;
    int culledRenderers = 0;
    int particles = 0;
    int uiCommands = 0;
    int depthTextures = 0;
    size_t triangles = 0;
};

struct FrameData {
    int width = 0;
    int height = 0;
    std::vector<CameraPass> passes;
    std::vector<Matrix4> instances;
    std::vector<DynamicVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<ParticleInstance> particles;
    DirectionalLightData sun;
    bool hasSun = false;
    std::vector<PointLightData> pointLights;  // at most MAX_POINT_LIGHTS, brightest first
    const ShaderParameters* globals = nullptr;
    const UiDrawData* ui = nullptr;
    // The interface's commands with neighbours of the same state joined: one draw each.
    std::vector<UiDrawCommand> uiDraws;
    FrameStats stats;

    static constexpr int MAX_POINT_LIGHTS = 8;

    void Clear();
};

}  // namespace engine
