#include "content/HouseAdScreen.h"

#include <cmath>

#include "content/FitToParent.h"
#include "content/HouseAdArtwork.h"
#include "content/InterfaceKit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"

namespace content {

namespace {

using rr::GameObject;
using rr::Vec2;

// Above the game's canvas and its panels; the share notice sits higher still.
constexpr int kAdCanvasOrder = 900;
// The least room between the card and the window's edges.
constexpr float kCardMargin = 40;

// Each creative has its own colour, from one hue.
rr::Vec4 hueColour(float hue, float saturation, float value) {
  // Whole turns drop out, so 1.25 gives the same colour as 0.25. Hue 0.25 with saturation 0.65 and
  // value 0.85 makes h 1.5, c 0.5525, x 0.276 and m 0.2975; sector 1 then yields about (0.574,
  // 0.85, 0.298).
  const float h = (hue - std::floor(hue)) * 6.f;
  const float c = value * saturation;
  const float x = c * (1 - std::fabs(std::fmod(h, 2.f) - 1));
  const float m = value - c;
  // A tiny negative hue can round up to h = 6; the remainder brings it back to sector 0 instead of
  // past the end of the arrays.
  const int sector = static_cast<int>(h) % 6;
  const float r[] = {c, x, 0, 0, x, c}, g[] = {x, c, c, x, 0, 0}, b[] = {0, 0, x, c, c, x};
  return rr::Vec4(r[sector] + m, g[sector] + m, b[sector] + m, 1);
}

// Shows the card's close button once its time has come.
class CloseButtonDelay final : public rr::Component {
 public:
  explicit CloseButtonDelay(rr::Ref<GameObject> button) : button_(button) {}
  void Update() override {
    if (shown_) return;
    // Unscaled time keeps the wait independent of the game's time scale.
    waited_ += rr::Time::unscaledDeltaTime();
    if (waited_ >= rr::HouseAdDisplay::kCloseDelaySeconds && button_) {
      button_->SetActive(true);
      shown_ = true;
    }
  }

 private:
  rr::Ref<GameObject> button_;
  double waited_ = 0;
  bool shown_ = false;
};

GameObject& adCanvas(const char* name) {
  GameObject& root = GameObject::Create(name);
  // The canvas outlives a scene change, so it stays until CloseCard or HideBanner destroys it.
  root.DontDestroyOnLoad();
  root.AddComponent<rr::ui::Canvas>().setSortingOrder(kAdCanvasOrder);
  return root;
}

}  // namespace

HouseAdScreen& HouseAdScreen::Instance() {
  static HouseAdScreen screen;
  return screen;
}

bool HouseAdScreen::cardShown() const { return static_cast<bool>(card_); }

bool HouseAdScreen::ShowCard(const rr::HouseAdCreative& creative, std::function<void()> clicked,
                             std::function<void()> closed) {
  if (card_) return false;
  GameObject& root = adCanvas("HouseAdCanvas");
  // The card covers the game: every press lands on it.
  GameObject& card = ui::Panel(kCard, root, ui::Rgb(ui::colour::kInk, 0.92f));
  GameObject& face = ui::Box("HouseAdFace", card, Vec2(0.5f), Vec2(0.5f), Vec2(0, 0), Vec2(900, 1300));
  ui::Card(face, hueColour(creative.hue, 0.65f, 0.85f), 60);
  // Drawn for a portrait phone; a wide or short window scales the whole card down to fit.
  face.AddComponent<FitToParent>(kCardMargin);
  GameObject& band = ui::Box("HouseAdBand", face, Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -120), Vec2(900, 420));
  ui::Card(band, hueColour(creative.hue, 0.35f, 1.f), 0).setRaycastTarget(false);
  if (!HouseAdArtwork::Draw(creative.art, band)) rr::Log::Warning("house ads: no drawing named \"" + creative.art + "\"");
  ui::Label("HouseAdHeadline", face, Vec2(0.5f, 1), Vec2(0, -630), Vec2(820, 150), creative.headline, 96);
  ui::Label("HouseAdLine", face, Vec2(0.5f), Vec2(0, -150), Vec2(820, 200), creative.line, 46).setWrap(true);
  ui::Label("HouseAdTag", face, Vec2(0, 1), Vec2(90, -50), Vec2(200, 60), "Ad", 40, ui::colour::kWhite, true,
            rr::ui::Text::HAlign::Left);
  ui::Press(kCardAction, face, Vec2(0.5f, 0), Vec2(0, 200), Vec2(620, 170), creative.action, 60, ui::colour::kLeaf)
      .AddListener(std::move(clicked));
  rr::ui::Button& close =
      ui::Press(kCardClose, card, Vec2(1, 1), Vec2(-110, -110), Vec2(140, 140), "X", 70, ui::colour::kBerry);
  close.AddListener([this] { CloseCard(); });
  close.gameObject().SetActive(false);
  root.AddComponent<CloseButtonDelay>(rr::Ref<GameObject>(close.gameObject()));
  card_ = rr::Ref<GameObject>(root);
  closed_ = std::move(closed);
  return true;
}

void HouseAdScreen::CloseCard() {
  // A repeated call ends here, so closed runs at most once per card.
  if (!card_) return;
  rr::Engine::Destroy(card_.get());
  // Cleared before the callback runs, or a ShowCard made from it would be refused.
  card_.reset();
  // The callback may show another card: take it out first.
  std::function<void()> closed = std::move(closed_);
  // A moved-from std::function may still hold something; this makes it surely empty.
  closed_ = nullptr;
  if (closed) closed();
}

void HouseAdScreen::ShowBanner(const rr::HouseAdCreative& creative, rr::BannerPosition position,
                               std::function<void()> clicked) {
  HideBanner();
  GameObject& root = adCanvas("HouseAdBannerCanvas");
  const bool top = position == rr::BannerPosition::Top;
  // A standard 320 x 50 banner across the width of the screen. The game's canvases lay out below
  // (or above) it, so it never covers a button.
  constexpr float kHeight = 169;
  root.GetComponent<rr::ui::Canvas>()->setReserved(top ? kHeight : 0, top ? 0 : kHeight);
  GameObject& strip = ui::Box(kBanner, root, Vec2(0.5f, top ? 1.f : 0.f), Vec2(0.5f, top ? 1.f : 0.f), Vec2(0),
                              Vec2(1080, kHeight));
  ui::Card(strip, hueColour(creative.hue, 0.6f, 0.8f), 0);
  // Two lines at most: a long line wraps inside the strip instead of running off both ends.
  ui::Label("HouseAdBannerText", strip, Vec2(0.5f), Vec2(-90, 0), Vec2(800, 120), creative.headline + ": " + creative.line,
            38, ui::colour::kWhite, true)
      .setWrap(true);
  ui::Label("HouseAdBannerTag", strip, Vec2(1, 0.5f), Vec2(-70, 0), Vec2(100, 60), "Ad", 34);
  strip.AddComponent<rr::ui::Button>().AddListener(std::move(clicked));
  banner_ = rr::Ref<GameObject>(root);
}

void HouseAdScreen::HideBanner() {
  if (banner_) rr::Engine::Destroy(banner_.get());
  banner_.reset();
}

}  // namespace content
