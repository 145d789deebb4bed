#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "meta/SquadCard.h"

namespace Bowsiege {

// The player's squad cards, in order. A component, also used as a plain object.
class CardsCollection : public engine::Cloneable<CardsCollection> {
public:
    const std::vector<SquadCardPtr>& Cards() const { return cards; }
    void AddCard(SquadCardPtr card) { cards.push_back(std::move(card)); }
    // Removes the first occurrence of this very card.
    void RemoveCard(const SquadCardPtr& card);

private:
    std::vector<SquadCardPtr> cards;
};

}  // namespace Bowsiege
