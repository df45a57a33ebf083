#pragma once
// The banner wrapper over the mediation SDK; it holds no state of its own.
#include "ads/Ibanner.h"

namespace game {

class N_IronSorce_Banner : public Ibanner {
 public:
  static N_IronSorce_Banner* _instance;
  static N_IronSorce_Banner* Instance();

  void ShowBanner() override;
  void HideBanner() override;
};

}  // namespace game
