/*
 * Gives interface tests a laid-out canvas, helpers that place boxes on it, and touch input that is
 * acted on at once. A test places its boxes, calls Down, Move, Up or Tap, which feed the input
 * system and step the world, and then reads what happened. Recorder and DragRecorder sit on the
 * boxes and write into an EventLog they do not own, so one log shared by several objects shows the
 * order of events across them.
 */
#pragma once

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "support/HeadlessWorld.h"

namespace ui_testing {

using namespace engine;

// A portrait screen of 1080 × 1920 pixels with one canvas made against the
// same reference, so interface units are screen pixels unless a test resizes.
class UiTest : public testing_support::HeadlessWorld {
protected:
    // `world` comes from the base class, which is built before these members, so both references
    // can be taken here.
    InputSystem& input = world.System<InputSystem>();
    UiSystem& ui = world.System<UiSystem>();
    RectTransform* canvasRect = nullptr;
    Canvas* canvas = nullptr;

    void SetUp() override {
        input.SetScreenSize(1080, 1920);
        canvasRect = &CreateUiObject("Canvas");
        canvas = &canvasRect->Owner().AddComponent<Canvas>();
        canvasRect->Owner().AddComponent<CanvasScaler>();
        ui.UpdateLayout();
    }

    // A point-anchored box: `centre` in canvas units from the canvas's lower-left corner.
    RectTransform& Box(const std::string& name, Vector2 centre, Vector2 size,
                       RectTransform* parent = nullptr) {
        RectTransform& r = CreateUiObject(name, parent ? *parent : *canvasRect);
        // A child keeps the anchors CreateUiObject gave it, so with a `parent` the `centre` is
        // measured from those anchors and not from the canvas's corner.
        if (!parent)
            r.SetAnchors(Vector2(0), Vector2(0));
        r.SetSizeDelta(size);
        r.SetAnchoredPosition(centre);
        return r;
    }
    Image& ImageBox(const std::string& name, Vector2 centre, Vector2 size,
                    RectTransform* parent = nullptr) {
        return Box(name, centre, size, parent).Owner().AddComponent<Image>();
    }

    void Down(Vector2 p, int id = 0) {
        // The input is followed by a frame inside the helper, so a test can check its log as soon
        // as the call returns.
        input.PointerDown(id, p);
        Frames(1);
    }
    void Move(Vector2 p, int id = 0) {
        input.PointerMove(id, p);
        Frames(1);
    }
    void Up(Vector2 p, int id = 0) {
        input.PointerUp(id, p);
        Frames(1);
    }
    void Tap(Vector2 p, int id = 0) {
        // Press and release fall in separate frames at the same point, with no movement between
        // them.
        Down(p, id);
        Up(p, id);
    }
};

// Writes down every pointer event its object receives, as "Name:event".
class EventLog {
public:
    std::vector<std::string> entries;
    void Add(const SceneObject& o, const char* what) { entries.push_back(o.Name() + ":" + what); }
    void Clear() { entries.clear(); }
};

class Recorder : public Cloneable<Recorder>,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
public:
    explicit Recorder(EventLog* log = nullptr) : log_(log) {}
    void OnPointerEnter(PointerEventData&) override { log_->Add(Owner(), "enter"); }
    void OnPointerExit(PointerEventData&) override { log_->Add(Owner(), "exit"); }
    void OnPointerDown(PointerEventData&) override { log_->Add(Owner(), "down"); }
    void OnPointerUp(PointerEventData&) override { log_->Add(Owner(), "up"); }
    void OnPointerClick(PointerEventData&) override { log_->Add(Owner(), "click"); }

private:
    // Borrowed, so the log must outlive this component. The handlers use it unchecked: an object
    // made without a log must not receive events.
    EventLog* log_;
};

class DragRecorder : public Cloneable<DragRecorder>,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    explicit DragRecorder(EventLog* log = nullptr) : log_(log) {}
    void OnBeginDrag(PointerEventData& e) override {
        log_->Add(Owner(), "begin");
        pressPosition = e.pressPosition;
    }
    void OnDrag(PointerEventData& e) override {
        log_->Add(Owner(), "drag");
        lastDelta = e.delta;
        lastPosition = e.position;
    }
    void OnEndDrag(PointerEventData&) override { log_->Add(Owner(), "end"); }
    // pressPosition is taken once, as the drag begins. The other two keep just the latest OnDrag,
    // so a test that needs every step reads them between moves.
    Vector2 pressPosition{0}, lastDelta{0}, lastPosition{0};

private:
    EventLog* log_;
};

}  // namespace ui_testing
