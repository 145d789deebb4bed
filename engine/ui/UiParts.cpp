/*
 * Looks up the interface components on a transform's object and caches them as references, so that
 * layout and drawing need not cast through the component list on each call. A call compares the
 * list with what was recorded at the last scan and scans again only when they differ.
 */
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace engine {

const UiParts& RectTransform::Parts() const {
    const auto& components = Owner().Components();
    const Component* last = components.empty() ? nullptr : components.back().get();
    // The last component is compared as well as the count, because removing B from A, B, C and
    // adding D leaves the count at 3. An id whose reference has become null means a found
    // component was destroyed; no id means none was found.
    bool stale = components.size() != partsCount_ || last != partsLast_ ||
                 (parts_.graphic.Id() && !parts_.graphic) || (parts_.group.Id() && !parts_.group) ||
                 (parts_.mask.Id() && !parts_.mask) ||
                 (parts_.layoutGroup.Id() && !parts_.layoutGroup) ||
                 (parts_.fitter.Id() && !parts_.fitter) || (parts_.canvas.Id() && !parts_.canvas);
    for (auto& e : parts_.layoutElements) stale = stale || !e.first;
    if (!stale)
        return parts_;

    // Emptied first, because the tests below fill a slot only while it is empty: the first match
    // in component order wins.
    parts_ = UiParts{};
    partsCount_ = components.size();
    partsLast_ = last;
    for (const auto& c : components) {
        Component* component = c.get();
        if (!parts_.graphic)
            if (auto* g = dynamic_cast<Graphic*>(component))
                parts_.graphic = Ref<Graphic>(g);
        if (!parts_.group)
            if (auto* g = dynamic_cast<CanvasGroup*>(component))
                parts_.group = Ref<CanvasGroup>(g);
        if (!parts_.mask)
            if (auto* m = dynamic_cast<RectMask2D*>(component))
                parts_.mask = Ref<RectMask2D>(m);
        if (!parts_.layoutGroup)
            if (auto* l = dynamic_cast<HorizontalOrVerticalLayoutGroup*>(component))
                parts_.layoutGroup = Ref<HorizontalOrVerticalLayoutGroup>(l);
        if (!parts_.fitter)
            if (auto* f = dynamic_cast<ContentSizeFitter*>(component))
                parts_.fitter = Ref<ContentSizeFitter>(f);
        if (!parts_.selectable)
            if (auto* s = dynamic_cast<Selectable*>(component))
                parts_.selectable = Ref<Selectable>(s);
        if (!parts_.canvas)
            if (auto* v = dynamic_cast<Canvas*>(component))
                parts_.canvas = Ref<Canvas>(v);
        // Not exclusive with the slots above, and all matches are kept. The Ref beside the raw
        // interface pointer tells whether that pointer is still alive.
        if (auto* e = dynamic_cast<const ILayoutElement*>(component))
            parts_.layoutElements.emplace_back(Ref<Component>(component), e);
    }
    return parts_;
}

}  // namespace engine
