/*
 * Runs a world's interface in two steps per frame. BeginFrame lays out the canvases and then takes
 * each pointer through a raycast to press, release, hover, drag and scroll handlers; Render lays
 * out again and turns the visible graphics into batched draw data. Both picking and drawing start
 * from Collect, which flattens the canvas trees into entries in drawing order, so what is drawn
 * last is hit first. Entries hold raw graphic pointers and are refilled before each use. The
 * records in pointers_ last from frame to frame, which is how a release finds the object that was
 * pressed.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace engine {

UiSystem::UiSystem(World& world) : world_(world), input_(world.System<InputSystem>()) {}

// A canvas is listed once, so registering it again does not draw it twice. The order of
// registration decides between canvases of equal sorting order.
void UiSystem::Register(Canvas& canvas) {
    for (auto& c : canvases_)
        if (c.Get() == &canvas)
            return;
    canvases_.emplace_back(&canvas);
}

void UiSystem::Unregister(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; });
}

// Dead references are dropped first, since the loop below dereferences without a check. The sort
// is stable: canvases A, B, C with orders 0, 5, 0 come out as A, C, B, and B is drawn on top.
std::vector<Canvas*> UiSystem::RootCanvases() {
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    std::vector<Canvas*> roots;
    for (auto& c : canvases_)
        if (c->IsActiveAndEnabled() && c->IsRootCanvas())
            roots.push_back(c.Get());
    std::stable_sort(roots.begin(), roots.end(),
                     [](Canvas* a, Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    return roots;
}

// Goes from the outside in: the canvas is fitted to the screen and applied before the layout below
// it is rebuilt. The canvas object must carry a RectTransform.
void UiSystem::UpdateLayout() {
    for (Canvas* canvas : RootCanvases()) {
        canvas->FitScreen(input_.ScreenWidth(), input_.ScreenHeight());
        auto* rect = RectTransform::Of(canvas->Owner());
        rect->Apply();
        RebuildLayout(*rect);
    }
}

namespace {

// What a widget inherits from those above it. It is passed by value, so a change made at one
// object reaches its descendants but not its siblings.
struct VisitState {
    float alpha = 1;
    bool blocksRaycasts = true;
    bool clipped = false;
    Rect clip;
    Vector2 drawOffset{0};  // screen pixels; pressed buttons sink
};

// Walks depth first and emits a parent before its children, so children are drawn over it. An
// inactive object ends the walk for its whole subtree.
template <class F>
void Visit(Transform& t, VisitState state, F& emit) {
    SceneObject& o = t.Owner();
    if (!o.ActiveInHierarchy())
        return;
    RectTransform* rt = RectTransform::Of(o);
    if (!rt)
        return;  // only interface objects are drawn, and nothing below another kind
    const UiParts& parts = rt->Parts();
    // Alphas multiply down the tree: 0.5 inside 0.5 gives 0.25, or 0.5 when the inner group
    // ignores its parents. The reset must come before the group's own values are applied. Clip and
    // draw offset are inherited even then.
    if (CanvasGroup* g = parts.group.Get(); g && g->Enabled()) {
        if (g->IgnoreParentGroups()) {
            state.alpha = 1;
            state.blocksRaycasts = true;
        }
        state.alpha *= g->Alpha();
        state.blocksRaycasts = state.blocksRaycasts && g->BlocksRaycasts();
    }
    // Nested masks can only narrow the clip. It is set before the emit below, so a mask also clips
    // the graphic on its own object.
    if (RectMask2D* mask = parts.mask.Get(); mask && mask->Enabled()) {
        Rect r = rt->ScreenRect();
        state.clip = state.clipped ? state.clip.Intersect(r) : r;
        state.clipped = true;
    }
    // The depth is scaled to screen pixels: 6 at a scale of 2 sinks by 12. Children inherit the
    // offset, so a label sinks with its button. Raycasts leave it out, so the hit area stays put
    // while the picture moves.
    if (Selectable* s = parts.selectable.Get(); s && s->PressDepth() != 0 &&
                                                s->IsActiveAndEnabled() &&
                                                s->CurrentState() == Selectable::State::Pressed)
        state.drawOffset.y -= s->PressDepth() * t.LossyScale().y;
    if (Graphic* g = parts.graphic.Get(); g && g->Enabled())
        emit(g, state);
    for (Transform* child : t.Children()) Visit(*child, state, emit);
}

}  // namespace

void UiSystem::Collect(std::vector<Entry>& out) {
    out.clear();
    auto emit = [&](Graphic* g, const VisitState& s) {
        out.push_back(Entry{g, s.alpha, s.blocksRaycasts, s.clipped, s.clip, s.drawOffset});
    };
    for (Canvas* canvas : RootCanvases()) Visit(canvas->GetTransform(), VisitState{}, emit);
}

std::vector<RaycastResult> UiSystem::RaycastAll(Vector2 screenPoint) {
    Collect(entries_);
    std::vector<RaycastResult> hits;
    // Counts down from the last entry, the top-most one, and ends cleanly at zero although the
    // index is unsigned.
    for (size_t i = entries_.size(); i-- > 0;) {
        const Entry& e = entries_[i];
        if (!e.graphic->RaycastTarget() || !e.blocksRaycasts)
            continue;
        if (e.clipped && !e.clip.Contains(screenPoint))
            continue;
        RectTransform* rt = e.graphic->GetRectTransform();
        Vector2 local;
        if (!rt || !RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, screenPoint,
                                                                             nullptr, local))
            continue;
        // The rectangle is tested first, then the graphic's own shape may still refuse the point.
        if (!rt->GetRect().Contains(local) || !e.graphic->HitTest(local))
            continue;
        // The index is the place in drawing order, so a larger one lies nearer the top.
        hits.push_back(RaycastResult{Ref<SceneObject>(&e.graphic->Owner()), screenPoint, int(i)});
    }
    return hits;
}

RaycastResult UiSystem::Raycast(Vector2 screenPoint) {
    auto hits = RaycastAll(screenPoint);
    return hits.empty() ? RaycastResult{{}, screenPoint, -1} : hits.front();
}

namespace {

// Commands that agree on these three values can share one draw call.
bool SameBatch(const UiDrawCommand& a, const UiDrawCommand& b) {
    return a.texture == b.texture && a.alphaTexture == b.alphaTexture && a.clipRect == b.clipRect;
}

}  // namespace

// Relies on an up-to-date layout, and leaves its result in drawData_ with scratch_ as working
// space.
void UiSystem::BuildDrawData() {
    // Every graphic is first drawn into its own commands, in hierarchy order.
    scratch_.Clear();
    UiMesh mesh(scratch_, float(input_.ScreenHeight()));
    Collect(entries_);
    for (const Entry& e : entries_) {
        if (e.alpha <= 0)
            continue;
        RectTransform* rt = e.graphic->GetRectTransform();
        if (!rt)
            continue;
        // Skips graphics that the clip hides completely before they produce any vertices.
        if (e.clipped &&
            (e.clip.width <= 0 || e.clip.height <= 0 || !e.clip.Overlaps(rt->ScreenRect())))
            continue;
        Matrix4 m = rt->GetTransform().LocalToWorldMatrix();
        // Added to the translation column of the finished matrix, so the offset is in screen
        // pixels and is not scaled or rotated again.
        m[3] += Vector4(e.drawOffset, 0, 0);
        mesh.Begin(m, e.alpha, e.clipped ? &e.clip : nullptr);
        e.graphic->Populate(mesh);
    }

    // Then the commands are reordered into as few batches as the picture allows:
    // a command goes one layer above every earlier one it overlaps that draws
    // differently, and into the same layer as earlier ones that draw alike.
    // Commands of one layer and one look are merged.
    struct Segment {
        uint32_t command;
        // A half-open range; the last command runs to the end of the vertex list.
        uint32_t firstVertex, endVertex;
        Vector2 lo, hi;
        int depth;
        int look;
    };
    const auto& first = mesh.CommandFirstVertices();
    std::vector<Segment> segments;
    segments.reserve(scratch_.commands.size());
    std::vector<uint32_t> looks;  // a representative command for each look
    for (uint32_t c = 0; c < scratch_.commands.size(); ++c) {
        // The box starts inside out, so a command without vertices overlaps nothing and stays at
        // depth 0.
        Segment s{c,
                  first[c],
                  c + 1 < first.size() ? first[c + 1] : uint32_t(scratch_.vertices.size()),
                  Vector2(1e30f),
                  Vector2(-1e30f),
                  0,
                  -1};
        for (uint32_t v = s.firstVertex; v < s.endVertex; ++v) {
            s.lo = glm::min(s.lo, scratch_.vertices[v].position);
            s.hi = glm::max(s.hi, scratch_.vertices[v].position);
        }
        for (size_t l = 0; l < looks.size() && s.look < 0; ++l)
            if (SameBatch(scratch_.commands[looks[l]], scratch_.commands[c]))
                s.look = int(l);
        if (s.look < 0) {
            s.look = int(looks.size());
            looks.push_back(c);
        }
        // Two buttons side by side, each a background with a text on top, come in as background,
        // text, background, text. Both backgrounds get depth 0 and both texts depth 1, so two
        // batches can replace four. Boxes that merely touch do not count as overlapping.
        for (const Segment& earlier : segments)
            if (earlier.lo.x < s.hi.x && s.lo.x < earlier.hi.x && earlier.lo.y < s.hi.y &&
                s.lo.y < earlier.hi.y)
                s.depth =
                    std::max(s.depth, earlier.look == s.look ? earlier.depth : earlier.depth + 1);
        segments.push_back(s);
    }
    // Sorting by look within a depth brings commands that can merge next to each other. The sort
    // must be stable: overlapping commands of one look share a depth, and only their original
    // order keeps the later one on top.
    std::stable_sort(segments.begin(), segments.end(), [](const Segment& a, const Segment& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.look < b.look;
    });

    drawData_.Clear();
    for (const Segment& s : segments) {
        const UiDrawCommand& source = scratch_.commands[s.command];
        // Neighbours may merge across depths too, as only the previous command's look matters. The
        // copied index range still refers to scratch_, so it is restarted here.
        if (drawData_.commands.empty() || !SameBatch(drawData_.commands.back(), source)) {
            UiDrawCommand c = source;
            c.firstIndex = uint32_t(drawData_.indices.size());
            c.indexCount = 0;
            drawData_.commands.push_back(c);
        }
        auto base = uint32_t(drawData_.vertices.size());
        drawData_.vertices.insert(drawData_.vertices.end(),
                                  scratch_.vertices.begin() + s.firstVertex,
                                  scratch_.vertices.begin() + s.endVertex);
        // Indices are moved from the scratch vertices to the copied ones: index 10 in a segment
        // that starts at 8 and is copied to 20 becomes 22.
        for (uint32_t i = 0; i < source.indexCount; ++i)
            drawData_.indices.push_back(scratch_.indices[source.firstIndex + i] - s.firstVertex +
                                        base);
        drawData_.commands.back().indexCount += source.indexCount;
    }
}

// The order matters: the screen size feeds the layout, and the raycasts for the pointers need the
// rectangles the layout produces.
void UiSystem::BeginFrame() {
    // With a window, the screen is the window's drawable.
    if (auto* render = world_.FindSystem<RenderSystem>(); render && render->HasWindow())
        input_.SetScreenSize(render->ScreenWidth(), render->ScreenHeight());
    UpdateLayout();
    // Copied: a handler may feed the input (tests do) while the pointers are routed.
    std::vector<Pointer> pointers = input_.Pointers();
    for (const Pointer& p : pointers) ProcessPointer(p);
    // A record whose pointer has gone (the mouse left the window) stops hovering.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        bool present = std::any_of(pointers.begin(), pointers.end(),
                                   [&](auto& p) { return p.id == it->first; });
        if (!present) {
            // Sent before the erase, because the handlers receive this very record.
            EnterExit(*it->second, nullptr);
            it = pointers_.erase(it);
        } else {
            ++it;
        }
    }
}

// Without a render system the draw data is still built and can be read through DrawData.
void UiSystem::Render() {
    auto* render = world_.FindSystem<RenderSystem>();
    // Headless nobody sees the interface: the next frame lays it out before its input.
    if (render && !render->BuildsFrames())
        return;
    // Laid out again for the picture: the frame's updates may have moved widgets.
    UpdateLayout();
    BuildDrawData();
    // The renderer draws it over the scene in its Present phase.
    if (render)
        render->SetUiDrawData(&drawData_);
}

// The pointer is valid only while the record lives: a touch record goes when the finger lifts,
// others when the input no longer lists the pointer.
PointerEventData* UiSystem::FindPointerData(int pointerId) {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.get();
}

// Answers from the raycast of the last processed frame and casts none itself.
bool UiSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second->pointerCurrentRaycast.gameObject;
}

// Updates the pointer's record, then sends its events in order: press and release, hover, drag,
// scroll. A new id starts at its current position, so its first delta is zero instead of a jump
// from the origin.
void UiSystem::ProcessPointer(const Pointer& p) {
    auto& record = pointers_[p.id];
    bool fresh = !record;
    if (fresh) {
        record = std::make_shared<PointerEventData>();
        record->pointerId = p.id;
        record->position = p.position;
    }
    // Held by a shared pointer so that a handler may drop the record safely.
    std::shared_ptr<PointerEventData> keep = record;
    PointerEventData& d = *keep;
    d.delta = p.pressedThisFrame ? Vector2(0) : p.position - d.position;
    d.position = p.position;
    d.scrollDelta = p.IsMouse() ? input_.ScrollDelta() : Vector2(0);
    d.pointerCurrentRaycast = Raycast(d.position);
    // Handlers may destroy what was hit, so it is held by reference.
    Ref<SceneObject> over = d.pointerCurrentRaycast.gameObject;
    bool touch = !p.IsMouse();

    // Both flags with the pointer still down mean release, then press. Both with the pointer up
    // mean a quick tap, which the other branch handles as press, then release. The release here is
    // not treated as a lift, so the record and its hover survive for the new press.
    if (p.pressedThisFrame && p.releasedThisFrame && p.pressed) {
        // Lifted and pressed again between two frames: finish the old press first.
        Release(d, over, false);
        Press(d, over);
    } else {
        if (p.pressedThisFrame)
            Press(d, over);
        if (p.releasedThisFrame) {
            Release(d, over, touch);
            // A lifted finger loses its record, click count included, and returns before the hover
            // update below could enter the object again.
            if (touch) {
                pointers_.erase(p.id);
                return;
            }
        }
    }
    EnterExit(d, over.Get());
    if (p.pressed)
        Drag(d);
    if (d.scrollDelta != Vector2(0))
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(over.Get(), d, &IScrollHandler::OnScroll);
}

void UiSystem::Press(PointerEventData& d, const Ref<SceneObject>& over) {
    d.eligibleForClick = true;
    d.delta = Vector2(0);
    d.dragging = false;
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    EnterExit(d, over.Get());

    // The object that handles the press is remembered. If none does, the one that would take the
    // click stands in, so a widget with only a click handler can still be clicked.
    Ref<SceneObject> pressed(ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        over.Get(), d, &IPointerDownHandler::OnPointerDown));
    if (!pressed)
        pressed =
            Ref<SceneObject>(ExecuteEvents::GetEventHandler<IPointerClickHandler>(over.Get()));
    auto now = float(world_.GetTimeState().unscaledTime);
    // Counts presses on the same object less than 0.3 seconds apart, measured from press to press:
    // presses at 1.0, 1.2 and 1.6 seconds count 1, 2 and 1. A press on nothing counts 1.
    d.clickCount =
        pressed && pressed == d.lastPress && now - d.clickTime < 0.3f ? d.clickCount + 1 : 1;
    d.clickTime = now;
    d.lastPress = pressed;
    d.pointerPress = pressed;
    d.rawPointerPress = over;
    // Looked up separately from the pressed object, so the two may differ, as with a button inside
    // a scroll view.
    d.pointerDrag = Ref<SceneObject>(ExecuteEvents::GetEventHandler<IDragHandler>(over.Get()));
    // Told at the press, before any movement, so the handler can still clear useDragThreshold,
    // which was set above.
    if (d.pointerDrag)
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            d.pointerDrag.Get(), d, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

// Sends pointer up first, then either a click or a drop, then the end of the drag. OnDrop thus
// runs while pointerDrag still names the dragged object.
void UiSystem::Release(PointerEventData& d, const Ref<SceneObject>& over, bool touch) {
    ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress.Get(), d,
                                              &IPointerUpHandler::OnPointerUp);
    // A click needs the object that was pressed to be the click handler under the pointer now, so
    // sliding off a button before lifting cancels it.
    SceneObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over.Get());
    if (d.pointerPress && d.pointerPress.Get() == clickHandler && d.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(d.pointerPress.Get(), d,
                                                     &IPointerClickHandler::OnPointerClick);
    else if (d.pointerDrag && d.dragging)
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(over.Get(), d, &IDropHandler::OnDrop);
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    if (d.pointerDrag && d.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(d.pointerDrag.Get(), d,
                                                &IEndDragHandler::OnEndDrag);
    d.dragging = false;
    d.pointerDrag = nullptr;
    // A lifted finger is over nothing any more; the mouse still hovers.
    if (touch)
        EnterExit(d, nullptr);
}

void UiSystem::Drag(PointerEventData& d) {
    if (!d.IsPointerMoving() || !d.pointerDrag)
        return;
    if (!d.dragging) {
        Vector2 moved = d.position - d.pressPosition;
        // Compares squares to avoid a root: with a threshold of 10, a move of (6, 8) gives 100 and
        // starts the drag, while (6, 7) gives 85 and does not.
        if (!d.useDragThreshold || glm::dot(moved, moved) >= dragThreshold_ * dragThreshold_) {
            // A press that turned into a drag is no click, even on an object that takes both.
            d.eligibleForClick = false;
            d.dragging = true;
            ExecuteEvents::Execute<IBeginDragHandler>(d.pointerDrag.Get(), d,
                                                      &IBeginDragHandler::OnBeginDrag);
        }
    }
    if (!d.dragging)
        return;
    // Once it drags, the press no longer counts as a click.
    if (d.pointerPress != d.pointerDrag) {
        // The pressed object gets its pointer up now, since the drag belongs to another. Clearing
        // pointerPress keeps Release from sending it a second one or a click.
        ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress.Get(), d,
                                                  &IPointerUpHandler::OnPointerUp);
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
    }
    // Also sent in the frame the drag begins, right after OnBeginDrag.
    ExecuteEvents::Execute<IDragHandler>(d.pointerDrag.Get(), d, &IDragHandler::OnDrag);
}

namespace {

SceneObject* ParentOf(SceneObject* o) {
    Transform* p = o->GetTransform().Parent();
    return p ? &p->Owner() : nullptr;
}

// Finds the deepest object that holds both, which may be one of the two. The result is null when
// either is null or they share no ancestor, as under separate root canvases.
SceneObject* CommonRoot(SceneObject* a, SceneObject* b) {
    for (SceneObject* x = a; x; x = ParentOf(x))
        for (SceneObject* y = b; y; y = ParentOf(y))
            if (x == y)
                return x;
    return nullptr;
}

}  // namespace

// Tells only the objects whose hover changes. Moving from a button to a label in the same panel
// exits the button and enters the label, while the panel hears nothing.
void UiSystem::EnterExit(PointerEventData& d, SceneObject* newEnter) {
    // The lists are made first and delivered after: handlers may change the tree.
    std::vector<Ref<SceneObject>> exits, enters;
    SceneObject* oldEnter = d.pointerEnter.Get();
    // References are read at delivery, so an object destroyed by an earlier handler comes out as
    // null.
    auto deliver = [&] {
        for (auto& o : exits)
            ExecuteEvents::Execute<IPointerExitHandler>(o.Get(), d,
                                                        &IPointerExitHandler::OnPointerExit);
        for (auto& o : enters)
            ExecuteEvents::Execute<IPointerEnterHandler>(o.Get(), d,
                                                         &IPointerEnterHandler::OnPointerEnter);
    };
    if (!newEnter || !oldEnter) {
        // Leave everything, deepest first.
        for (SceneObject* o = oldEnter; o; o = ParentOf(o)) exits.emplace_back(o);
        // If the entered object was destroyed, its parents can no longer be walked; the hovered
        // list still knows the survivors that are owed an exit.
        for (auto& h : d.hovered)
            if (h && std::find(exits.begin(), exits.end(), h) == exits.end())
                exits.push_back(h);
        d.hovered.clear();
        if (!newEnter) {
            d.pointerEnter = nullptr;
            deliver();
            return;
        }
        // With everything left, there is no common ancestor and the whole new chain is entered.
        oldEnter = nullptr;
    }
    if (oldEnter == newEnter)
        return;
    SceneObject* common = CommonRoot(oldEnter, newEnter);
    for (SceneObject* o = oldEnter; o && o != common; o = ParentOf(o)) {
        exits.emplace_back(o);
        std::erase_if(d.hovered, [&](const Ref<SceneObject>& h) { return !h || h.Get() == o; });
    }
    // The record is brought up to date before delivery, so handlers already see the new state.
    d.pointerEnter = Ref<SceneObject>(newEnter);
    for (SceneObject* o = newEnter; o && o != common; o = ParentOf(o)) {
        enters.emplace_back(o);
        d.hovered.emplace_back(o);
    }
    deliver();
}

}  // namespace engine
