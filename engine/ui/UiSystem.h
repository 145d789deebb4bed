#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Rect.h"
#include "engine/render/UiDrawData.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Canvas;
class Graphic;
class InputSystem;
struct Pointer;

// The interface of one world: lays out the canvases, routes the pointers to
// widgets at the start of each frame, and builds the frame's draw data after
// late update.
class UiSystem final : public WorldSystem {
public:
    explicit UiSystem(World& world);

    void BeginFrame() override;
    void Render() override;

    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);

    // Fits the canvases to the screen and runs layout groups and size fitters.
    void UpdateLayout();
    // The top-most raycast target under a screen point (an empty result when none).
    RaycastResult Raycast(Vector2 screenPoint);
    // Every raycast target under the point, top-most first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);
    // Builds this frame's draw data from the canvases (Render does this).
    void BuildDrawData();
    const UiDrawData& DrawData() const { return drawData_; }

    // Pixels the pointer must travel from its press before a drag begins.
    float DragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }
    // The live record of a pointer, or nullptr.
    PointerEventData* FindPointerData(int pointerId);
    bool IsPointerOverGameObject(int pointerId) const;
    // The enabled canvases with none above them, in drawing order: every widget a
    // pointer can reach is in their trees.
    std::vector<Canvas*> RootCanvases();

private:
    struct Entry {
        Graphic* graphic;
        float alpha;
        bool blocksRaycasts;
        bool clipped;
        Rect clip;
        Vector2 drawOffset;
    };
    void Collect(std::vector<Entry>& out);
    void ProcessPointer(const Pointer& pointer);
    void Press(PointerEventData& data, const Ref<SceneObject>& over);
    void Release(PointerEventData& data, const Ref<SceneObject>& over, bool touch);
    void Drag(PointerEventData& data);
    void EnterExit(PointerEventData& data, SceneObject* newEnter);

    World& world_;
    InputSystem& input_;
    std::vector<Ref<Canvas>> canvases_;
    std::unordered_map<int, std::shared_ptr<PointerEventData>> pointers_;
    std::vector<Entry> entries_;
    UiDrawData scratch_;
    UiDrawData drawData_;
    float dragThreshold_ = 10;
};

}  // namespace engine
