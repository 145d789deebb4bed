#pragma once

namespace Bowsiege {

class DestructionBody;

// A component of a destructible body that a body split off from it should carry too.
class IDestructionBodyComponent {
public:
    virtual ~IDestructionBodyComponent() = default;
    // Puts an equivalent of this component on `destructionBody`'s scene object.
    virtual void TransferToOtherBody(DestructionBody& destructionBody) = 0;
};

}  // namespace Bowsiege
