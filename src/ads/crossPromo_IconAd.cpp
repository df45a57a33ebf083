/*
 * A tap opens the store page of the shown app; without a model or package it is only logged.
 */
#include "ads/crossPromo_IconAd.h"

#include "ads/crosspromoHelper.h"
#include "platform/engine/Log.h"

namespace game {

void crossPromo_IconAd::BannerClick() {
  rr::Log::Info("clicks");
  if (model && !model->Package.empty()) crosspromoHelper::OpenStorePage(model->Package);
}

}  // namespace game
