#pragma once

#include <memory>

#include "mechanics_merge/Merge.h"

namespace Bowsiege {

class SquadType;

// A card of one squad type; level 0 is shown to the player as level 1.
class SquadCard : public Vantrel::IMergeCard {
public:
    explicit SquadCard(const SquadType* type) : type_(type) {}

    const SquadType* GetSquadType() const { return type_; }
    int Level() const override { return level_; }
    void SetLevel(int level) override { level_ = level; }
    std::shared_ptr<Vantrel::IMergeCard> Clone() const override { return std::make_shared<SquadCard>(*this); }

private:
    const SquadType* type_;
    int level_ = 0;
};

using SquadCardPtr = std::shared_ptr<SquadCard>;

}  // namespace Bowsiege
