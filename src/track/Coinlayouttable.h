#pragma once
// The fifteen coin layouts, one for each obstacle pattern the chooser draws. A layout is a list of
// steps run in order: a coin row (offset from the pattern's anchor, count, shape, row start) or one
// random item (offset, item position). A step either waits `timedelay` before the next one or runs
// in the same frame as it.
#include <array>
#include <cstdint>

#include "track/Trackstyles.h"

namespace game {

struct CoinStep {
  enum class Kind : uint8_t { Row, Item };
  Kind kind = Kind::Row;
  int offset = 0;
  int count = 0;
  stylecreatecoin shape = stylecreatecoin::line;
  stylecreatecoinposisition start = stylecreatecoinposisition::bettwen;
  createitemposition item = createitemposition::betten;
  bool withNext = false;  // the next step follows in the same frame
};

struct CoinLayout {
  int count = 0;
  std::array<CoinStep, 12> steps{};
};

inline constexpr int kCoinLayoutCount = 15;

// Layout 1 … 15; any other number gives an empty layout.
const CoinLayout& CoinLayoutSheet(int number);

}  // namespace game
