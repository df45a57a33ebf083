#include "social/Connectivity.h"

#include <memory>
#include <optional>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/http/HttpClient.h"
#include "platform/settings/Settings.h"
#include "platform/social/SocialSdk.h"

namespace game {

rr::Routine Connectivity::Test(bool& online, bool needsSocialNetwork) {
  online = false;
  if (needsSocialNetwork && !rr::SocialSdk::Current().configured()) co_return;
  const std::string& address = rr::Settings::Current().connectivityTestUrl;
  if (address.empty()) co_return;
  // The web answers within its own time limits; this bound only keeps the flow from waiting forever
  // when no reply can come at all (a program whose web client is never polled).
  auto reply = std::make_shared<std::optional<rr::HttpResponse>>();
  rr::HttpClient& web = rr::HttpClient::Current();
  const rr::HttpRequestId id = web.Get(address, [reply](rr::HttpResponse&& r) { *reply = std::move(r); });
  const double deadline = rr::Time::unscaledTime() + kGiveUpSeconds;
  co_await rr::WaitUntil([&] { return reply->has_value() || rr::Time::unscaledTime() > deadline; });
  if (!reply->has_value()) {
    if (&rr::HttpClient::Current() == &web) web.Cancel(id);
    rr::Log::Warning("offline: no reply from the connectivity page");
    co_return;
  }
  online = (*reply)->ok();
  if (!online)
    rr::Log::Info("offline: " + ((*reply)->error.empty() ? "HTTP " + std::to_string((*reply)->status) : (*reply)->error));
}

rr::Routine Connectivity::OfflineNotice(rr::Ref<rr::Animator> notice) {
  if (notice) notice->Play("open");
  co_await rr::Wait(0.5);
  if (notice) notice->setEnabled(true);
  co_await rr::Wait(1.5);
  if (notice) notice->SetBool("open", true);
  co_await rr::Wait(1.5);
  if (notice) {
    notice->SetBool("open", false);
    notice->setEnabled(false);
  }
}

}  // namespace game
