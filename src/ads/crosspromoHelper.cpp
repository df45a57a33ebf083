/*
 * Holds the app list that the cross-promotion views share and hands out its apps in turn.
 * FetchAppList fills the list, Model gives the app at the counter and moves the counter on, and
 * OpenStorePage leads from an app to its store page.
 */
#include "ads/crosspromoHelper.h"

#include "ads/Rootobj.h"
#include "ads/crosspromoPicture.h"
#include "platform/android/AndroidServices.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/http/HttpAwait.h"
#include "platform/settings/Settings.h"

namespace game {

std::optional<std::vector<inappmodel>> crosspromoHelper::allapps;
int crosspromoHelper::counter = 0;
float crosspromoHelper::swipedelay = 7.0f;

const std::string& crosspromoHelper::Api() { return rr::Settings::Current().crossPromoBaseUrl; }

int crosspromoHelper::Index() {
  if (!HasApps()) return 0;
  const int n = static_cast<int>(allapps->size());
  const int i = counter % n;
  // In C++ the remainder takes the sign of the dividend, so a negative counter is shifted into
  // range: with 3 apps, 7 gives 1 and -1 gives 2.
  return i < 0 ? i + n : i;
}

void crosspromoHelper::Next() {
  // Wraps before it could overflow; the shown order is the same.
  counter = counter == INT32_MAX ? 0 : counter + 1;
}

std::optional<inappmodel> crosspromoHelper::Model() {
  if (!HasApps()) return std::nullopt;
  // A copy, so the caller's app stays valid when a later reply replaces the list.
  inappmodel m = (*allapps)[static_cast<size_t>(Index())];
  Next();
  return m;
}

std::string crosspromoHelper::AppListUrl() {
  if (Api().empty()) return {};
  return Api() + "/inapp/" + rr::HttpClient::UrlEncode(rr::Settings::Current().packageId);
}

std::string crosspromoHelper::SplashUrl() {
  if (Api().empty()) return {};
  return Api() + "/scrape/" + rr::HttpClient::UrlEncode(rr::Settings::Current().packageId);
}

rr::Routine crosspromoHelper::FetchAppList() {
  const std::string url = AppListUrl();
  if (url.empty()) {
    rr::Log::Info("cross-promotion: no service address set");
    co_return;
  }
  rr::Log::Info("www called");
  rr::HttpResponse reply = co_await rr::FetchReply(rr::HttpRequest::Get(url));
  std::string why;
  std::optional<Rootobj> root = Rootobj::Read(reply.body, why);
  if (!root) {
    // A transport error, when there is one, is logged in place of the parse reason, which would
    // only say that the body was unreadable.
    rr::Log::Warning("cross-promotion: app list not read (" + (reply.error.empty() ? why : reply.error) + ")");
    co_return;
  }
  // An empty list replaces the old one too. The counter is kept, as Index takes it modulo the new
  // size.
  allapps = std::move(root->apps);
}

void crosspromoHelper::SetChildren(rr::GameObject& object, bool shown) {
  for (rr::Transform* child : object.transform().children()) child->gameObject().SetActive(shown);
}

void crosspromoHelper::OpenStorePage(std::string_view package) {
  if (package.empty()) return;
  const std::string url = rr::AndroidServices::StorePageUrl(package);
  if (url.empty()) {
    rr::Log::Warning("cross-promotion: no store address set");
    return;
  }
  rr::AndroidServices::Current().OpenUrl(url);
}

void crosspromoHelper::Reset() {
  allapps.reset();
  crosspromoPicture::ForgetCache();
  counter = 0;
  // Repeats the initial value given at the definition above; change both together.
  swipedelay = 7.0f;
}

}  // namespace game
