#pragma once
// The small enumerations the track generator speaks in: the lane of an obstacle, the shape of a coin
// row, where a coin row starts and where an item stands. The numbers are part of the game's tables
// (layouts and patterns refer to them), so each value is spelt out.
#include <cstdint>

namespace game {

// Three lanes, centred at x = -2.5, 0 and +2.5.
inline constexpr int kLaneCount = 3;
inline constexpr float kLaneWidth = 2.5f;
inline constexpr float kLaneX[kLaneCount] = {-kLaneWidth, 0, kLaneWidth};

// The lane of an obstacle in a pattern.
enum class stylecreate : int32_t { left = 0, betten = 1, righ = 2 };

// The shape of one coin row. Values outside these four lay nothing.
enum class stylecreatecoin : int32_t { line = 0, backtolef = 1, backtoright = 2, up = 3 };

// Where a coin row starts: a lane on the ground, a lane on the train roofs, or where the last row
// left off.
enum class stylecreatecoinposisition : int32_t {
  left = 0,
  bettwen = 1,
  right = 2,
  leftup = 3,
  betwenup = 4,
  rightup = 5,
  foritemfle = 6,
};

// Where a random item stands: on the ground, on a roof, at the height of the last item, or high up
// where a jump from a roof reaches.
enum class createitemposition : int32_t {
  lef = 0,
  righ = 1,
  betten = 2,
  lefup = 3,
  righup = 4,
  bettenup = 5,
  jumpleft = 6,
  jupmrifht = 7,
  jumpbetten = 8,
  jumpupleft = 9,
  jumpupright = 10,
  jumpupbetten = 11,
};

}  // namespace game
