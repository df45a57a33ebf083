/*
 * Requests the app list at creation, then changes app and background every kRotationSeconds. IniUi
 * shows the first app at once, so the rotation waits before each update instead of after it.
 */
#include "ads/crosspromobanner.h"

#include "ads/crosspromo.h"
#include "ads/crosspromoHelper.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Image.h"

namespace game {

void crosspromobanner::Awake() {
  setKids(false);
  StartRoutine(LoadPost());
}

void crosspromobanner::setKids(bool status) { crosspromoHelper::SetChildren(gameObject(), status); }

rr::Routine crosspromobanner::LoadPost() {
  co_await crosspromoHelper::FetchAppList();
  // Apps from an earlier list also count here, since a failed request leaves them in place.
  if (crosspromoHelper::HasApps()) IniUi();
}

void crosspromobanner::IniUi() {
  model = crosspromoHelper::Model();
  setKids(true);
  StartRoutine(rotation());
  // IniUi sets no background, so the image's own one comes first. With 3 backgrounds the turns
  // then use 1, 2, 0 and so on.
  bg += 1;
}

rr::Routine crosspromobanner::rotation() {
  for (;;) {
    co_await rr::Wait(kRotationSeconds);
    setKids(false);
    UpdateUi();
  }
}

void crosspromobanner::UpdateUi() {
  if (!bgs.empty() && banner) banner->setTexture(bgs[static_cast<size_t>(bg) % bgs.size()]);
  rr::Log::Info("udpated banner, background " + std::to_string(bgs.empty() ? 0 : bg % static_cast<int>(bgs.size())));
  if (!crosspromoHelper::HasApps()) return;  // nothing to show: the children stay hidden
  model = crosspromoHelper::Model();
  setKids(true);
  bg += 1;
}

void crosspromobanner::BannerClick() {
  if (model && !model->Package.empty()) crosspromoHelper::OpenStorePage(model->Package);
  crosspromo().LogEvent("visit app from banner");
}

void crosspromobanner::close() { rr::Engine::Destroy(&gameObject()); }

}  // namespace game
