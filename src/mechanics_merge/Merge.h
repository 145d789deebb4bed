#pragma once

#include <algorithm>
#include <concepts>
#include <memory>
#include <vector>

namespace Vantrel {

// A card with a level; a number of equal-level cards merge into one a level higher.
class IMergeCard {
public:
    virtual ~IMergeCard() = default;
    virtual int Level() const = 0;
    virtual void SetLevel(int level) = 0;
    virtual std::shared_ptr<IMergeCard> Clone() const = 0;
};

class Merge {
public:
    // Merges every complete run of `requiredCards` cards of one level into a
    // clone of the card that completed the run, one level up. Highest levels
    // go first; cards of equal level keep their order. Neither the list nor the
    // cards change. With fewer cards than required, `mergedCards` is a copy of
    // the input and the result is false.
    template <std::derived_from<IMergeCard> T>
    static bool TryMerge(const std::vector<std::shared_ptr<T>>& cards, int requiredCards,
                         std::vector<std::shared_ptr<T>>& mergedCards) {
        std::vector<std::shared_ptr<T>> working = cards;
        if (int(cards.size()) < requiredCards) {
            mergedCards = std::move(working);
            return false;
        }
        mergedCards.clear();
        std::stable_sort(working.begin(), working.end(),
                         [](const auto& a, const auto& b) { return a->Level() > b->Level(); });
        int count = 0;
        int level = -1;
        for (const auto& card : working) {
            if (card->Level() != level) {
                level = card->Level();
                count = 0;
            }
            if (++count >= requiredCards) {
                auto merged = std::static_pointer_cast<T>(card->Clone());
                merged->SetLevel(merged->Level() + 1);
                mergedCards.push_back(std::move(merged));
                count = 0;
            }
        }
        return !mergedCards.empty();
    }

    template <std::derived_from<IMergeCard> T, class... More>
        requires(std::convertible_to<More, std::shared_ptr<T>> && ...)
    static bool TryMerge(int requiredCards, std::vector<std::shared_ptr<T>>& mergedCards,
                         std::shared_ptr<T> first, More... more) {
        std::vector<std::shared_ptr<T>> cards{std::move(first), std::shared_ptr<T>(std::move(more))...};
        return TryMerge(cards, requiredCards, mergedCards);
    }
};

}  // namespace Vantrel
