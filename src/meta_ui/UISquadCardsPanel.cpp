/*
 * Rebuilds the panel's widgets from a collection and passes on their drag events. Each Setup
 * discards the old widgets, creates one per card under the layout, and links its drag component to
 * the panel's own events with the widget as argument.
 */
#include "meta_ui/UISquadCardsPanel.h"

#include "engine/core/World.h"
#include "meta_ui/UIDragOutScroll.h"

namespace Bowsiege {

using namespace engine;

void UISquadCardsPanel::Setup(const CardsCollection& collection) {
    // Goes by the list rather than the layout's children, because a lifted card sits outside the
    // layout and must be discarded too.
    for (auto& widget : spawnedCards) {
        if (!widget) continue;
        // Out of the layout at once; the object itself goes at the end of the frame.
        widget->Owner().SetActive(false);
        Destroy(widget->Owner());
    }
    spawnedCards.clear();
    if (!cardPrefab || !layout) return;
    for (const SquadCardPtr& card : collection.Cards()) {
        UISquadCard& widget = Instantiate(*cardPrefab, &layout->GetTransform());
        spawnedCards.emplace_back(&widget);
        widget.SetCard(card);
        // A prefab without the drag component still shows its card; it just cannot be lifted
        // through this panel.
        if (auto* drag = widget.Owner().GetComponent<UIDragOutScroll>()) {
            drag->scrollRect = scrollRect;
            Ref<UISquadCard> card(&widget);
            Ref<UISquadCardsPanel> panel(this);
            drag->OnStartDrag += [panel, card] {
                if (panel && card) panel->OnCardDraggedOut.Raise(card.Get());
            };
            drag->OnFinishDrag += [panel, card] {
                if (panel && card) panel->OnCardFinishedDragging.Raise(card.Get());
            };
        }
    }
}

std::vector<UISquadCard*> UISquadCardsPanel::SpawnedCards() const {
    std::vector<UISquadCard*> out;
    // Widgets destroyed elsewhere leave empty references, which are passed over.
    for (auto& w : spawnedCards)
        if (w) out.push_back(w.Get());
    return out;
}

}  // namespace Bowsiege
