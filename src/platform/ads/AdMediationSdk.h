#pragma once
// The ad-mediation SDK as the game sees it: initialise with an app key, load, test and show an
// interstitial with its events, load and destroy a banner. Events reach their handlers on the main
// thread at the start of a frame, never inside the call that caused them.
//
// The process has one SDK, set by the program (tests set a FakeAdMediationSdk); game code reaches it
// through AdMediationSdk::Current(). With none set, a network that never fills stands in.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

struct AdError {
  int code = 0;
  std::string description;
};

enum class InterstitialEvent { Ready, LoadFailed, ShowSucceeded, ShowFailed, Clicked, Opened, Closed, Rewarded };

enum class BannerSize { Banner, Large, Rectangle, Smart };
// The SDK's position values.
enum class BannerPosition { Top = 1, Bottom = 2 };

class AdMediationSdk {
 public:
  using Handler = std::function<void(const AdError&)>;

  virtual ~AdMediationSdk() = default;

  virtual void Init(std::string_view appKey) = 0;
  virtual bool initialized() const = 0;
  virtual void LoadInterstitial() = 0;
  virtual bool IsInterstitialReady() const = 0;
  virtual void ShowInterstitial() = 0;
  virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
  virtual void DestroyBanner() = 0;
  // Whether the network's capping and pacing would refuse a full-screen advert now; a network with
  // no such limits never refuses.
  virtual bool IsInterstitialCapped() const { return false; }
  // The game put up a full-screen advert of its own (the cross-promotion panel): it counts against
  // the same limits as the network's.
  virtual void CountFullScreenAdvert() {}

  // Subscribes `handler` to `event` under the identity `owner`; subscribing the same owner to the same
  // event again has no further effect (the first handler stays).
  void Subscribe(InterstitialEvent event, const void* owner, Handler handler);
  void Unsubscribe(const void* owner);
  size_t subscriptions() const { return handlers_.size(); }

  // Hands queued events to their handlers. The frame-start system calls it (and Update).
  void DeliverEvents();
  // Moves the network's own timers on (real seconds); nothing by default.
  virtual void Update(double /*realSeconds*/) {}

  static AdMediationSdk& Current();
  static void SetCurrent(AdMediationSdk* sdk);
  // Registers the frame-start system that updates the current SDK and delivers its events. Call
  // after each Engine::Shutdown.
  static void Install();

 protected:
  // Queues an event for the next delivery.
  void Post(InterstitialEvent event, AdError error = {});

 private:
  struct Subscription {
    InterstitialEvent event;
    const void* owner;
    Handler handler;
  };
  struct Queued {
    InterstitialEvent event;
    AdError error;
  };
  std::vector<Subscription> handlers_;
  std::vector<Queued> queue_;
  std::vector<Queued> delivering_;
  static constexpr size_t kMaxQueued = 256;
  bool overflowLogged_ = false;
};

}  // namespace rr
