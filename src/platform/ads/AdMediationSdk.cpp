#include "platform/ads/AdMediationSdk.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace rr {

namespace {

// Stands in when the program set no SDK: initialises, and every load fails for want of a network.
class NoAdNetwork final : public AdMediationSdk {
 public:
  void Init(std::string_view) override { initialized_ = true; }
  bool initialized() const override { return initialized_; }
  void LoadInterstitial() override { Post(InterstitialEvent::LoadFailed, {509, "no ad network in this build"}); }
  bool IsInterstitialReady() const override { return false; }
  void ShowInterstitial() override { Post(InterstitialEvent::ShowFailed, {520, "no ad loaded"}); }
  void LoadBanner(BannerSize, BannerPosition) override {}
  void DestroyBanner() override {}

 private:
  bool initialized_ = false;
};

AdMediationSdk* g_current = nullptr;

}  // namespace

void AdMediationSdk::Subscribe(InterstitialEvent event, const void* owner, Handler handler) {
  for (const Subscription& s : handlers_)
    if (s.event == event && s.owner == owner) return;
  handlers_.push_back({event, owner, std::move(handler)});
}

void AdMediationSdk::Unsubscribe(const void* owner) {
  std::erase_if(handlers_, [&](const Subscription& s) { return s.owner == owner; });
}

void AdMediationSdk::Post(InterstitialEvent event, AdError error) {
  // With no frame-start system delivering (a test world without one), events would pile up unseen.
  if (queue_.size() >= kMaxQueued) {
    if (!overflowLogged_) Log::Warning("ad events are not being delivered; later ones are dropped");
    overflowLogged_ = true;
    return;
  }
  queue_.push_back({event, std::move(error)});
}

void AdMediationSdk::DeliverEvents() {
  if (queue_.empty()) return;
  // Handlers may cause new events: those wait for the next frame.
  delivering_.swap(queue_);
  for (const Queued& q : delivering_) {
    for (size_t i = 0; i < handlers_.size(); ++i) {
      if (handlers_[i].event != q.event) continue;
      Handler h = handlers_[i].handler;  // a handler may unsubscribe itself
      h(q.error);
    }
  }
  delivering_.clear();
}

AdMediationSdk& AdMediationSdk::Current() {
  static NoAdNetwork none;
  return g_current ? *g_current : none;
}

void AdMediationSdk::SetCurrent(AdMediationSdk* sdk) { g_current = sdk; }

void AdMediationSdk::Install() {
  Engine::AddFrameStartSystem([] {
    AdMediationSdk& sdk = Current();
    sdk.Update(Time::unscaledDeltaTime());
    sdk.DeliverEvents();
  });
}

}  // namespace rr
