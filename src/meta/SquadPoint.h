#pragma once

#include "engine/core/Component.h"
#include "meta/CardsCollection.h"
#include "meta/SquadCard.h"

namespace Bowsiege {

// A squad slot in the scene that holds at most one card.
class SquadPoint : public engine::Cloneable<SquadPoint> {
public:
    const SquadCardPtr& Card() const { return card; }
    // Places the card on an empty point, or merges it with an equal-level card
    // already here; either way the card leaves the collection. Cards of other
    // levels change nothing.
    void AddCard(const SquadCardPtr& newCard, CardsCollection& collection);

private:
    SquadCardPtr card;
};

}  // namespace Bowsiege
