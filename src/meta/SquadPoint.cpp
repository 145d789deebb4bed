/*
 * Fills a squad slot or merges into it: two level 0 cards become one level 1 clone of newCard,
 * which comes second and so completes the run.
 */
#include "meta/SquadPoint.h"

#include <vector>

namespace Bowsiege {

void SquadPoint::AddCard(const SquadCardPtr& newCard, CardsCollection& collection) {
    if (!card) {
        card = newCard;
        collection.RemoveCard(newCard);
        return;
    }
    std::vector<SquadCardPtr> merged;
    if (Vantrel::Merge::TryMerge(2, merged, card, newCard)) {
        collection.RemoveCard(newCard);
        card = merged.front();
    }
}

}  // namespace Bowsiege
