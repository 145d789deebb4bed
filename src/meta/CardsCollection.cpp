/*
 * Removes a card by comparing pointers, so another card of the same type and level stays; an
 * absent card changes nothing.
 */
#include "meta/CardsCollection.h"

#include <algorithm>

namespace Bowsiege {

void CardsCollection::RemoveCard(const SquadCardPtr& card) {
    auto it = std::find(cards.begin(), cards.end(), card);
    if (it != cards.end()) cards.erase(it);
}

}  // namespace Bowsiege
