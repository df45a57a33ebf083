#include "social/Connectivity.h"

#include "platform/engine/Log.h"
#include "platform/http/HttpAwait.h"
#include "platform/settings/Settings.h"
#include "platform/social/SocialSdk.h"

namespace game {

rr::Routine Connectivity::Test(bool& online, bool needsSocialNetwork) {
  online = false;
  if (needsSocialNetwork && !rr::SocialSdk::Current().configured()) co_return;
  const std::string& address = rr::Settings::Current().connectivityTestUrl;
  if (address.empty()) co_return;
  rr::HttpResponse reply = co_await rr::FetchReply(rr::HttpRequest::Get(address));
  online = reply.ok();
  if (!online) rr::Log::Info("offline: " + (reply.error.empty() ? "HTTP " + std::to_string(reply.status) : reply.error));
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
