#pragma once

namespace Bowsiege {

// Whose turn it is; the values are the team numbers of units, arrows and volleys.
enum class TurnSide { Player = 0, Enemy = 1 };

}  // namespace Bowsiege
