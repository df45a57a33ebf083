#include "ads/crossPromo_pannel.h"

#include "ads/crosspromo.h"
#include "ads/crosspromoHelper.h"
#include "platform/engine/Log.h"

namespace game {

// Nothing to promote: the panel would stay an invisible object (its close button hidden with it),
// and the advert fallback makes one at each show. Take it away.
void crossPromo_pannel::noApps() {
  rr::Log::Info("cross-promotion: no apps to show; the panel goes");
  close();
}

void crossPromo_pannel::BannerClick() {
  // Tests that a list was read, not that it has entries: if it has just been emptied, the app
  // still held in model can be opened.
  if (crosspromoHelper::allapps && model && !model->Package.empty()) crosspromoHelper::OpenStorePage(model->Package);
  crosspromo().LogEvent("visit app from big banner");
}

}  // namespace game
