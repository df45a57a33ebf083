/*
 * Shows one app, requested from the splash address each time the object is created, without the
 * shared list or a rotation. The children stay hidden until the reply reads as a model; LoadPost
 * then starts the pictures and reveals the children.
 */
#include "ads/crossPromo_splashAd.h"

#include "ads/crosspromo.h"
#include "ads/crosspromoHelper.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/http/HttpAwait.h"

namespace game {

void crossPromo_splashAd::Awake() {
  setKids(false);
  StartRoutine(LoadPost());
}

void crossPromo_splashAd::setKids(bool status) { crosspromoHelper::SetChildren(gameObject(), status); }

rr::Routine crossPromo_splashAd::LoadPost() {
  const std::string url = crosspromoHelper::SplashUrl();
  if (url.empty()) {
    rr::Log::Info("cross-promotion: no service address set");
    co_return;
  }
  rr::Log::Info(url);
  rr::HttpResponse reply = co_await rr::FetchReply(rr::HttpRequest::Get(url));
  std::string why;
  model = AdModel::Read(reply.body, why);
  if (!model) {
    // The request's own error is preferred, as the parser's reason would only describe the body
    // that a failed request left.
    rr::Log::Warning("cross-promotion: splash not read (" + (reply.error.empty() ? why : reply.error) + ")");
    co_return;
  }
  StartRoutine(showbuttonimage());
  setKids(true);
}

rr::Routine crossPromo_splashAd::showbuttonimage() {
  if (!model) co_return;
  // The downloads run one after the other, each holder keeping its own texture. A failed one ends
  // normally, so the title is set in either case.
  co_await picture_.Fetch(model->url, button);
  co_await iconPicture_.Fetch(model->url, Game_Icon);
  if (Game_Name) Game_Name->setText("New Free Games");
}

void crossPromo_splashAd::BannerClick() {
  if (model && !model->pakagenname.empty()) crosspromoHelper::OpenStorePage(model->pakagenname);
  crosspromo().LogEvent("visit app from big banner");
}

void crossPromo_splashAd::close() { rr::Engine::Destroy(&gameObject()); }

}  // namespace game
