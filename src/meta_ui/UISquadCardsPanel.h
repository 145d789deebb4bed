#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "meta/CardsCollection.h"
#include "meta_ui/UISquadCard.h"

namespace Bowsiege {

// The scrolling list of a collection's cards; cards held still are lifted out of it.
class UISquadCardsPanel : public engine::Cloneable<UISquadCardsPanel> {
public:
    engine::Event<UISquadCard*> OnCardDraggedOut;
    engine::Event<UISquadCard*> OnCardFinishedDragging;

    engine::Ref<UISquadCard> cardPrefab;     // a template
    engine::Ref<engine::RectTransform> layout;  // the scroll view's content
    engine::Ref<engine::ScrollRect> scrollRect;

    // Replaces the card widgets with one per card of the collection, in order.
    void Setup(const CardsCollection& collection);
    std::vector<UISquadCard*> SpawnedCards() const;

private:
    std::vector<engine::Ref<UISquadCard>> spawnedCards;
};

}  // namespace Bowsiege
