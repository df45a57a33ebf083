// Every screen as a whole, as the player sees it with the advert banner across the top and the
// longest numbers the game can show (seven-digit scores and balances), rendered offscreen at
// 540×960, 720×1280 and 1080×1920, and in landscape at 1280×720 and 1920×1080. A screen is the top panel and all drawn over it, the banner
// included: each text fits its box and the window, none lies under the banner unless it is the
// banner's, no two texts overlap, no two buttons overlap, and every button is its own top. The same
// screens again with the strip that says the save is not being kept (its longest words): it shows
// over every screen, under the banner, and nothing of the screen lies under it. Set RR_SHOT_DIR to
// keep the pictures.
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "content/HouseAdScreen.h"
#include "platform/ads/HouseAdNetwork.h"
#include "platform/engine/Camera.h"
#include "platform/engine/CapsuleCollider.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/PointerGestures.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Panel.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/settings/Settings.h"
#include "platform/store/WriteGroup.h"
#include "replay/WatchAgain.h"
#include "replay/WatchAgainButton.h"
#include "ui/SaveNotice.h"
#include "ui/Delaystart.h"
#include "ui/ShotScene.h"

namespace game::test {
namespace {

using rr::ui::Rect;

constexpr int kLongScore = 9876543;
constexpr int kLongCoins = 8765432;
constexpr int kLongKeys = 1234567;

// The test's save, saying it is not being kept: the game reads and writes the save as always, and
// is told what a full disk, a read-only file or another running copy would have it say.
class SaveSaying final : public rr::KeyValueStore {
 public:
  explicit SaveSaying(rr::KeyValueStore& save) : save_(save) {}
  Saving says = Saving::Failing;

  bool HasKey(std::string_view key) const override { return save_.HasKey(key); }
  int32_t GetInt(std::string_view key, int32_t fallback) const override { return save_.GetInt(key, fallback); }
  std::string GetString(std::string_view key, std::string_view fallback) const override {
    return save_.GetString(key, fallback);
  }
  void SetInt(std::string_view key, int32_t value) override { save_.SetInt(key, value); }
  void SetString(std::string_view key, std::string_view value) override { save_.SetString(key, value); }
  void Flush() override { save_.Flush(); }
  std::vector<rr::StoreEntry> Entries() const override { return save_.Entries(); }
  bool persistent() const override { return save_.persistent(); }
  Saving saving() const override { return says; }

 protected:
  void BeginGroup(bool refuseUnsaved) override {
    groups_.push_back(std::make_unique<rr::WriteGroup>(save_, refuseUnsaved ? rr::WriteGroup::Unsaved::Refused
                                                                            : rr::WriteGroup::Unsaved::Kept));
  }
  void EndGroup(bool keep) override {
    if (groups_.empty()) return;
    if (!keep) groups_.back()->Cancel();
    groups_.pop_back();
  }

 private:
  rr::KeyValueStore& save_;
  std::vector<std::unique_ptr<rr::WriteGroup>> groups_;
};

class WholeScreenShots : public ShotScene {
 protected:
  void SetUp() override {
    ShotScene::SetUp();
    if (HasFatalFailure()) return;
    Delaystart::delaysecons = 3;
    rr::Input::SetScreenSize(w_, h_);
    save().SetInt("coin", kLongCoins);
    save().SetInt("key", kLongKeys);
    save().SetInt("van", 1234567);
    save().SetInt("fly", 1234567);
    save().SetInt("hd", 1);
  }
  void TearDown() override {
    content::HouseAdScreen::Instance().HideBanner();
    ShotScene::TearDown();
  }

  // The banner with the longest line of all the house adverts.
  void ShowBanner() {
    const auto& all = rr::HouseAdNetwork::Creatives();
    const auto longest = std::max_element(all.begin(), all.end(), [](const auto& a, const auto& b) {
      return a.headline.size() + a.line.size() < b.headline.size() + b.line.size();
    });
    content::HouseAdScreen::Instance().ShowBanner(*longest, rr::BannerPosition::Top, [] {});
  }

  static rr::GameObject* CanvasOf(rr::GameObject* o) {
    rr::GameObject* root = nullptr;
    for (; o; o = o->parent())
      if (o->GetComponent<rr::ui::Canvas>()) root = o;
    return root;
  }
  static void Preorder(rr::GameObject& o, std::vector<rr::GameObject*>& out) {
    if (!o.activeInHierarchy()) return;
    out.push_back(&o);
    for (rr::Transform* child : o.transform().children()) Preorder(child->gameObject(), out);
  }
  // What shows on the screen: the top panel and everything drawn after it.
  static std::vector<rr::GameObject*> OnScreen() {
    std::vector<rr::GameObject*> out;
    const std::vector<std::string> panels = rr::ui::UiSystem::ShownPanels();
    if (panels.empty()) return out;
    rr::GameObject* top = nullptr;
    for (rr::GameObject* o : rr::GameObject::All())
      if (o->name() == panels.back() && o->activeInHierarchy() && o->GetComponent<rr::ui::Panel>()) top = o;
    if (!top) return out;
    rr::GameObject* topCanvas = CanvasOf(top);
    const int order = topCanvas->GetComponent<rr::ui::Canvas>()->sortingOrder();
    for (rr::GameObject* o : rr::GameObject::All()) {
      auto* canvas = o->GetComponent<rr::ui::Canvas>();
      if (!canvas || o->parent() || !o->activeInHierarchy()) continue;
      std::vector<rr::GameObject*> drawn;
      Preorder(*o, drawn);
      if (o == topCanvas) drawn.erase(drawn.begin(), std::find(drawn.begin(), drawn.end(), top));
      else if (canvas->sortingOrder() < order) drawn.clear();
      out.insert(out.end(), drawn.begin(), drawn.end());
    }
    return out;
  }
  // Where a text's glyphs land, in window pixels.
  static Rect Ink(const rr::ui::Text& t) {
    const auto& rt = *t.GetComponent<rr::ui::RectTransform>();
    const Rect box = rt.screenRect();
    const rr::Vec2 units = rt.canvasRect().size();
    const rr::Vec2 px(units.x > 0 ? box.size().x / units.x : 0, units.y > 0 ? box.size().y / units.y : 0);
    const rr::Vec2 size = t.preferredSize() * px;
    using H = rr::ui::Text::HAlign;
    Rect r;
    r.min.x = t.hAlign() == H::Left ? box.min.x : t.hAlign() == H::Right ? box.max.x - size.x : box.center().x - size.x / 2;
    r.max.x = r.min.x + size.x;
    r.min.y = box.center().y - size.y / 2;
    r.max.y = r.min.y + size.y;
    return r;
  }
  // Overlapping by more than a pixel each way.
  static bool Overlap(const Rect& a, const Rect& b) {
    return a.min.x + 1 < b.max.x && b.min.x + 1 < a.max.x && a.min.y + 1 < b.max.y && b.min.y + 1 < a.max.y;
  }
  static bool Inside(const Rect& r, const Rect& in) {
    return r.min.x >= in.min.x - 1 && r.max.x <= in.max.x + 1 && r.min.y >= in.min.y - 1 && r.max.y <= in.max.y + 1;
  }
  static bool Under(const rr::GameObject* o, const std::string& name) {
    for (; o; o = o->parent())
      if (o->name() == name) return true;
    return false;
  }
  // In a scrolling list and clipped by it: only what lies wholly in its view is read.
  static bool ClippedAway(rr::GameObject* o, const Rect& r) {
    for (rr::GameObject* p = o->parent(); p; p = p->parent())
      if (p->GetComponent<rr::ui::ScrollView>())
        return !Inside(r, p->GetComponent<rr::ui::RectTransform>()->screenRect());
    return false;
  }
  static bool Descends(const rr::GameObject* o, const rr::GameObject* from) {
    for (; o; o = o->parent())
      if (o == from) return true;
    return false;
  }

  // The screen whole: `what` names it in the failures and the picture.
  void ExpectScreenClear(const std::string& what) {
    ShowBanner();
    Frames(2);
    const Frame frame = view_.Render();
    OffscreenView::Keep(frame, what + "-" + std::to_string(w_) + "x" + std::to_string(h_));
    const Rect window{{0, 0}, {static_cast<float>(w_), static_cast<float>(h_)}};
    rr::GameObject* strip = rr::GameObject::Find("HouseAdBanner");
    ASSERT_NE(strip, nullptr) << "the banner shows";
    const Rect banner = strip->GetComponent<rr::ui::RectTransform>()->screenRect();
    // The save warning, when it shows, is a second band: drawn over the screen, clear of the banner,
    // and nothing of the screen under it.
    std::optional<Rect> warning;
    if (rr::GameObject* notice = rr::GameObject::Find("savenotice"); notice && notice->activeInHierarchy()) {
      const auto* back = notice->GetComponent<rr::ui::Image>();
      if (back && back->enabled()) warning = notice->GetComponent<rr::ui::RectTransform>()->screenRect();
    }
    if (warned_) {
      ASSERT_TRUE(warning.has_value()) << what << ": the save warning shows";
      const std::vector<rr::GameObject*> shown = OnScreen();
      EXPECT_NE(std::find(shown.begin(), shown.end(), rr::GameObject::Find("savenotice_text")), shown.end())
          << what << ": the save warning is drawn over the screen";
      EXPECT_TRUE(Inside(*warning, window)) << what << ": the save warning leaves the window";
      EXPECT_FALSE(Overlap(*warning, banner)) << what << ": the save warning lies under the banner";
    }

    std::vector<std::pair<const rr::ui::Text*, Rect>> words;
    for (rr::GameObject* o : OnScreen()) {
      const auto* t = o->GetComponent<rr::ui::Text>();
      if (!t || t->text().empty() || t->color().a < 0.05f || Under(o, "stylemuving")) continue;
      const Rect ink = Ink(*t);
      if (ClippedAway(o, ink)) continue;
      words.emplace_back(t, ink);
    }
    ASSERT_FALSE(words.empty()) << what;
    for (const auto& [t, ink] : words) {
      const std::string name = t->gameObject().name() + " \"" + t->text() + "\"";
      const auto& rt = *t->GetComponent<rr::ui::RectTransform>();
      EXPECT_LE(t->preferredSize().x, rt.canvasRect().size().x + 1) << what << ": " << name << " is wider than its box";
      EXPECT_LE(t->preferredSize().y, rt.canvasRect().size().y + 1) << what << ": " << name << " is taller than its box";
      EXPECT_TRUE(Inside(ink, window)) << what << ": " << name << " leaves the window";
      if (!Under(&t->gameObject(), "HouseAdBanner")) {
        EXPECT_FALSE(Overlap(ink, banner)) << what << ": " << name << " lies under the banner";
      }
      if (warning && !Under(&t->gameObject(), "savenotice") && !Under(&t->gameObject(), "HouseAdBanner")) {
        EXPECT_FALSE(Overlap(ink, *warning)) << what << ": " << name << " lies under the save warning";
      }
    }
    for (size_t i = 0; i < words.size(); ++i)
      for (size_t j = i + 1; j < words.size(); ++j)
        EXPECT_FALSE(Overlap(words[i].second, words[j].second))
            << what << ": " << words[i].first->gameObject().name() << " \"" << words[i].first->text() << "\" overlaps "
            << words[j].first->gameObject().name() << " \"" << words[j].first->text() << "\"";

    ExpectPicturesWhole(what, frame, window, banner);
    // The drawn icons (a coin, a key, a board beside a figure) stand clear of every text.
    for (rr::GameObject* o : OnScreen()) {
      const std::string& name = o->name();
      if (name.size() < 4 || name.compare(name.size() - 4, 4, "icon") != 0) continue;
      const Rect icon = o->GetComponent<rr::ui::RectTransform>()->screenRect();
      for (const auto& [t, ink] : words)
        if (!Descends(&t->gameObject(), o)) {
          EXPECT_FALSE(Overlap(icon, ink)) << what << ": " << t->gameObject().name() << " \"" << t->text()
                                           << "\" lies over the icon " << name;
        }
    }

    const std::vector<rr::ui::UiSystem::Widget> buttons = rr::ui::UiSystem::Widgets();
    for (size_t i = 0; i < buttons.size(); ++i) {
      const auto& a = buttons[i];
      EXPECT_EQ(a.top, a.name) << what << ": " << a.name << " is covered";
      EXPECT_TRUE(Inside(a.rect, window)) << what << ": " << a.name << " leaves the window";
      if (a.canvas != "HouseAdBannerCanvas") {
        EXPECT_FALSE(Overlap(a.rect, banner)) << what << ": " << a.name << " under the banner";
        if (warning) {
          EXPECT_FALSE(Overlap(a.rect, *warning)) << what << ": " << a.name << " under the save warning";
        }
      }
      for (size_t j = i + 1; j < buttons.size(); ++j) {
        const auto& b = buttons[j];
        rr::GameObject* oa = rr::GameObject::Find(a.name);
        rr::GameObject* ob = rr::GameObject::Find(b.name);
        if (oa && ob && (Descends(oa, ob) || Descends(ob, oa))) continue;  // a buy button on its row
        EXPECT_FALSE(Overlap(a.rect, b.rect)) << what << ": buttons " << a.name << " and " << b.name << " overlap";
      }
    }
  }

  // Every picture on the screen (an image with a texture: a character, a board, an item) lies in
  // the window and clear of the banner, and its pixels are not one flat colour: a picture cut off
  // or drawn empty fails. They are kept in `pictures_` for the screen's own checks.
  void ExpectPicturesWhole(const std::string& what, const Frame& frame, const Rect& window, const Rect& banner) {
    pictures_.clear();
    for (rr::GameObject* o : OnScreen()) {
      const auto* image = o->GetComponent<rr::ui::Image>();
      if (!image || !image->enabled() || image->texture() < 0 || image->color().a < 0.05f) continue;
      if (Under(o, "HouseAdBanner")) continue;
      const Rect r = o->GetComponent<rr::ui::RectTransform>()->screenRect();
      if (ClippedAway(o, r)) continue;
      pictures_.push_back(o);
      EXPECT_TRUE(Inside(r, window)) << what << ": the picture " << o->name() << " leaves the window at " << r.min.x
                                     << "," << r.min.y << "-" << r.max.x << "," << r.max.y;
      EXPECT_FALSE(Overlap(r, banner)) << what << ": the picture " << o->name() << " lies under the banner";
      EXPECT_FALSE(Flat(frame, r)) << what << ": the picture " << o->name() << " is drawn as one flat colour";
    }
  }
  // The pixels of a window rect (from the bottom left) span less than a few steps of each channel.
  static bool Flat(const Frame& f, const Rect& r) {
    const int x0 = std::max(0, static_cast<int>(r.min.x)), x1 = std::min(f.w, static_cast<int>(r.max.x));
    const int y0 = std::max(0, static_cast<int>(r.min.y)), y1 = std::min(f.h, static_cast<int>(r.max.y));
    if (x0 >= x1 || y0 >= y1) return true;
    int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const uint8_t* p = f.at(x, f.h - 1 - y);
        for (int c = 0; c < 3; ++c) lo[c] = std::min<int>(lo[c], p[c]), hi[c] = std::max<int>(hi[c], p[c]);
      }
    return hi[0] - lo[0] + hi[1] - lo[1] + hi[2] - lo[2] < 30;
  }
  // The score screen's view of the character the run was played with is one of its pictures.
  void ExpectTheCharacterStandsOnTheScorePanel(const std::string& what) {
    rr::GameObject* view = rr::GameObject::Find("showPlayeronlost");
    ASSERT_NE(view, nullptr) << what;
    EXPECT_TRUE(view->activeInHierarchy()) << what << ": the character view shows";
    const bool pictured = std::any_of(pictures_.begin(), pictures_.end(),
                                      [view](rr::GameObject* p) { return Descends(p, view); });
    EXPECT_TRUE(pictured) << what << ": the character view is no picture on the panel";
  }

  // The character shop's figure, as it turns and breathes for two seconds, stays clear of the chips
  // and buttons across the top and of the banner, and stands above the deck.
  void ExpectThePreviewClearOfTheChips(const std::string& what) {
    ShowBanner();
    rr::GameObject* figures = rr::GameObject::Find("playeritemCharacter");
    rr::GameObject* lensObject = rr::GameObject::Find("ShopView_camera");
    ASSERT_TRUE(figures && lensObject) << what;
    const auto* lens = lensObject->GetComponent<rr::Camera>();
    ASSERT_TRUE(lens && lens->enabled()) << what << ": the shop's lens draws the view";
    const Rect banner = rr::GameObject::Find("HouseAdBanner")->GetComponent<rr::ui::RectTransform>()->screenRect();
    const Rect deck = rr::GameObject::Find("MEnubuy_deckband")->GetComponent<rr::ui::RectTransform>()->screenRect();
    for (int frame = 0; frame < 120; frame += 10) {
      Frames(10);
      std::vector<rr::MeshRenderer*> parts;
      figures->GetComponentsInChildren(parts);
      ASSERT_FALSE(parts.empty()) << what << ": a character is on show";
      Rect figure{{1e9f, 1e9f}, {-1e9f, -1e9f}};
      for (const rr::MeshRenderer* part : parts) {
        const rr::Bounds b = part->worldBounds();
        for (int corner = 0; corner < 8; ++corner) {
          const rr::Vec3 p((corner & 1 ? b.max() : b.min()).x, (corner & 2 ? b.max() : b.min()).y,
                           (corner & 4 ? b.max() : b.min()).z);
          const rr::Vec3 at = lens->WorldToScreenPoint(p);
          figure.min = rr::Vec2(std::min(figure.min.x, at.x), std::min(figure.min.y, at.y));
          figure.max = rr::Vec2(std::max(figure.max.x, at.x), std::max(figure.max.y, at.y));
        }
      }
      EXPECT_FALSE(Overlap(figure, banner)) << what << ": the figure reaches under the banner, frame " << frame;
      EXPECT_GE(figure.min.y, deck.max.y - 1) << what << ": the figure's feet sink into the deck, frame " << frame;
      for (const char* name : {"shopcoins", "shopkeys", "btngotothemain"}) {
        const Rect chip = rr::GameObject::Find(name)->GetComponent<rr::ui::RectTransform>()->screenRect();
        EXPECT_LT(figure.max.y, chip.min.y) << what << ": the figure's head passes behind " << name << ", frame "
                                            << frame;
      }
    }
  }

  void StartRun() {
    TapOn("btnplay");
    HoldRunner();
    GameSeconds(8);
    Playermuving::speedmuving = 15;
  }

  // From here on the save says it is not being kept, in its longest words.
  void WarnThatTheSaveIsNotKept() {
    saying_ = std::make_unique<SaveSaying>(save());
    rr::KeyValueStore::SetCurrent(saying_.get());
    warned_ = true;
    prefix_ = "warned-";
    using Saving = rr::KeyValueStore::Saving;
    const auto longest = std::max({Saving::Failing, Saving::ReadOnly, Saving::NotKept, Saving::InUse},
                                  [](auto a, auto b) {
                                    return std::string_view(SaveNotice::Message(a)).size() <
                                           std::string_view(SaveNotice::Message(b)).size();
                                  });
    saying_->says = longest;
  }

  void TheMenuAndEveryScreenItOpens();
  void ARunItsPauseAndItsEnd();
  void AskForTheCrashAgain();

  std::vector<rr::GameObject*> pictures_;
  std::unique_ptr<SaveSaying> saying_;
  bool warned_ = false;
  std::string prefix_;
};

void WholeScreenShots::TheMenuAndEveryScreenItOpens() {
  save().SetInt("coinmuving", kLongScore);
  BuildToMenu();
  ExpectScreenClear(prefix_ + "menu");
  struct Step {
    const char* what;
    std::function<void()> open, close;
  };
  const Step steps[] = {
      {"shop", [&] { TapOn("btnopenshopinthemain"); TapOn("imgSuperSneakers"); Seconds(0.6); }, [] {}},
      {"shop-box", [&] { Press("MysteryBox_buy"); Frames(2); }, [&] { TapOn("btnopenbox"); GameSeconds(2.1); }},
      {"shop-box-open", [] {}, [&] { TapOn("btnclosebox"); }},
      {"shop-freecoins", [&] { TapOn("btnshopfreecoins"); }, [&] { TapOn("btncloseearm"); TapOn("btncloseshop"); }},
      {"characters", [&] { TapOn("btnMe"); TapOn("nvgau"); Seconds(1); }, [] {}},
      {"purchase-question", [&] { TapOn("btnbuyshop"); }, [&] { TapOn("btnpurchaseno"); }},
      {"boards", [&] { TapOn("btnbuyboard"); TapOn("vancamap"); Seconds(1); }, [&] { TapOn("btngotothemain"); }},
      {"board-offer", [&] { TapOn("btnbuyvan"); }, [&] { TapOn("btnbuyvanclose"); }},
      {"settings", [&] { TapOn("btnsetinginthemain"); }, [&] { TapOn("btnclosesetting"); }},
      {"free-coins", [&] { TapOn("btnfreecoins"); }, [&] { TapOn("btncloseearm"); }},
      {"leaderboard", [&] { TapOn("btnleaderboard"); }, [&] { TapOn("btnclosesocial"); }},
      {"share", [&] { TapOn("btnsharesheet"); }, [&] { TapOn("btncloseshare"); }},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.open();
    ExpectScreenClear(prefix_ + s.what);
    if (std::string_view(s.what) == "characters") ExpectThePreviewClearOfTheChips(prefix_ + s.what);
    s.close();
    Frames(2);
  }
}

void WholeScreenShots::ARunItsPauseAndItsEnd() {
  // With the speed slider a setting shows for tuning the pace, so that it is checked with the rest.
  const rr::Settings before = rr::Settings::Current();
  rr::Settings tuning = before;
  tuning.speedSlider = "shown";
  rr::Settings::SetCurrent(tuning);
  BuildToMenu();
  rr::Settings::SetCurrent(before);
  StartRun();
  ASSERT_TRUE(Active("timer"));
  UImanager::coinmuving = kLongScore;
  UImanager::coin = kLongCoins;
  Frames(3);
  ExpectScreenClear(prefix_ + "hud");
  TapOn("BtnPause");
  ExpectScreenClear(prefix_ + "pause");
  TapOn("btnpausesetting");
  ExpectScreenClear(prefix_ + "pause-settings");
  TapOn("btnclosesetting");
  TapOn("btnresume");
  Frames(70);
  ExpectScreenClear(prefix_ + "pause-countdown");
  Frames(3 * 60);
  save().SetInt("key", 0);
  UImanager::coinmuving = kLongScore;
  Die();
  GameSeconds(0.3);
  Frames(30);
  ExpectScreenClear(prefix_ + "revive");
  TapOn("btnusekey");
  Frames(2);
  ExpectScreenClear(prefix_ + "revive-no-keys");
  for (int i = 0; i < 60 * 12 && !Shown("newcoinmaxmung"); ++i) Frames(1);
  ASSERT_TRUE(Shown("newcoinmaxmung"));
  GameSeconds(1.1);
  ExpectScreenClear(prefix_ + "new-best");
  TapOn("btntapcontinue");
  GameSeconds(2.5);
  ASSERT_TRUE(Shown("panellost"));
  ExpectScreenClear(prefix_ + "score");
  // The panel's way back to the crash is on it, and a tap where it is drawn reaches it.
  EXPECT_EQ(TopOf("btnhowdidIdie"), "btnhowdidIdie");
  ExpectTheCharacterStandsOnTheScorePanel(prefix_ + "score");
  AskForTheCrashAgain();
}

void WholeScreenShots::AskForTheCrashAgain() {
  // Tapped, the button says in the very frame that took the tap that the replay is being made
  // ready (nothing else here takes the ask, so it stays so), and takes no second tap meanwhile.
  rr::Vec2 at;
  std::string why;
  ASSERT_TRUE(rr::ui::UiSystem::TapPointOf("btnhowdidIdie", at, &why)) << why;
  rr::GameObject* watch = rr::GameObject::Find("btnhowdidIdie");
  ASSERT_NE(watch, nullptr);
  const auto* button = watch->GetComponent<rr::ui::Button>();
  const uint64_t clicks = button->clicks();
  rr::PointerGestures::QueueTap(at.x, at.y);
  for (int i = 0; i < 6 && button->clicks() == clicks; ++i) Frames(1);
  ASSERT_EQ(button->clicks(), clicks + 1);
  EXPECT_EQ(TextOf("btnhowdidIdie_caption"), WatchAgainButton::kPreparing);
  ExpectScreenClear(prefix_ + "score-replay-loading");
  EXPECT_EQ(TopOf("btnhowdidIdie"), "(not listed)") << "a replay being made ready still takes taps";
  rr::PointerGestures::QueueTap(at.x, at.y);
  Frames(3);
  EXPECT_EQ(button->clicks(), clicks + 1);
  EXPECT_TRUE(WatchAgain::TakeRequest());
  EXPECT_FALSE(WatchAgain::TakeRequest()) << "a second tap asked for a second replay";

  // It could not be shown: the button says so, and a tap tries again.
  WatchAgain::Ended(/*shown=*/false);
  Frames(1);
  EXPECT_EQ(TextOf("btnhowdidIdie_caption"), WatchAgainButton::kFailed);
  ExpectScreenClear(prefix_ + "score-replay-failed");
  EXPECT_EQ(TopOf("btnhowdidIdie"), "btnhowdidIdie");
  TapOn("btnhowdidIdie");
  EXPECT_EQ(TextOf("btnhowdidIdie_caption"), WatchAgainButton::kPreparing);
  ASSERT_TRUE(WatchAgain::TakeRequest());
  // Shown and over: the button is as it was.
  WatchAgain::Ended(/*shown=*/true);
  Frames(1);
  EXPECT_EQ(TextOf("btnhowdidIdie_caption"), WatchAgainButton::kAsk);
  EXPECT_EQ(TopOf("btnhowdidIdie"), "btnhowdidIdie");
}

TEST_P(WholeScreenShots, TheMenuAndEveryScreenItOpens) { TheMenuAndEveryScreenItOpens(); }
TEST_P(WholeScreenShots, ARunItsPauseAndItsEnd) { ARunItsPauseAndItsEnd(); }

TEST_P(WholeScreenShots, TheSaveWarningOverTheMenuAndEveryScreenItOpens) {
  WarnThatTheSaveIsNotKept();
  TheMenuAndEveryScreenItOpens();
}
TEST_P(WholeScreenShots, TheSaveWarningOverARun) {
  WarnThatTheSaveIsNotKept();
  ARunItsPauseAndItsEnd();
}

INSTANTIATE_TEST_SUITE_P(Phones, WholeScreenShots,
                         ::testing::Values(std::pair{540, 960}, std::pair{720, 1280}, std::pair{1080, 1920},
                                           std::pair{1280, 720}, std::pair{1920, 1080}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace game::test
