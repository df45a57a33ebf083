#pragma once
// A banner network as the game drives it.
namespace game {

class Ibanner {
 public:
  virtual ~Ibanner() = default;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
};

}  // namespace game
