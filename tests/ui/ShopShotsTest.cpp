// The shops, the pause and the settings as the player sees them, rendered offscreen at 540×960 and
// 1080×1920: each screen is drawn, its words fit their boxes and the canvas, and no two of its
// words overlap. Set RR_SHOT_DIR to keep the pictures.
#include <cstdlib>

#include "platform/engine/Renderer.h"
#include "platform/engine/Screenshot.h"
#include "platform/engine/Window.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/CapsuleCollider.h"
#include "platform/engine/Rigidbody.h"
#include "ui/Delaystart.h"
#include "ui/ShotScene.h"

namespace game::test {
namespace {

using Picture = rr::test::Frame;

class ShopShots : public ShotScene {
 protected:
  void SetUp() override {
    ShotScene::SetUp();
    if (HasFatalFailure()) return;
    Delaystart::delaysecons = 3;  // no countdown left over from an earlier scene
    save().SetInt("coin", 128400);
    save().SetInt("key", 7);
    save().SetInt("van", 3);
    save().SetInt("fly", 2);
    save().SetInt("giay", 2);
    save().SetInt("x2", 6);
    save().SetInt("hd", 1);
    BuildToMenu();
  }

  // Inside a screen: a descendant of it (the scrolling list's entries move and scale, so they are
  // measured where the list is not moving).
  static bool Within(rr::GameObject* o, const rr::GameObject& screen) {
    for (; o; o = o->parent())
      if (o == &screen) return true;
    return false;
  }

  void ExpectWordsClear(const std::string& name) {
    rr::GameObject* screen = rr::GameObject::Find(name);
    ASSERT_NE(screen, nullptr) << name;
    // The list's entries beyond its strip are clipped away: only those in the strip are read.
    rr::GameObject* strip = rr::GameObject::Find("panebuyall");
    const rr::ui::Rect shown = strip ? rr::ui::RectTransform::Of(*strip).canvasRect() : rr::ui::Rect{};
    std::vector<const rr::ui::Text*> words;
    for (rr::GameObject* o : rr::GameObject::All())
      if (auto* t = o->GetComponent<rr::ui::Text>())
        if (o->activeInHierarchy() && !t->text().empty() && Within(o, *screen)) {
          const rr::ui::Rect box = t->GetComponent<rr::ui::RectTransform>()->canvasRect();
          if (strip && Within(o, *strip) && !(shown.Contains(box.min) && shown.Contains(box.max))) continue;
          words.push_back(t);
        }
    ExpectWordsFit(name, words);
  }

  // Shown by `open`, the screen changes a good part of the picture; its words are clear.
  template <class Open>
  void Look(const std::string& screen, const std::string& shot, Open open) {
    const Picture before = Render();
    open();
    Seconds(0.6);
    const Picture after = Render();
    Keep(after, shot);
    EXPECT_GT(Differing(before, after), w_ * h_ / 5) << shot << " is not drawn";
    ExpectWordsClear(screen);
  }
};

TEST_P(ShopShots, TheUpgradesTabWithARowOpen) {
  Look("shoppanel", "shop-upgrades", [this] {
    Press("btnopenshopinthemain");
    Press("imgSuperSneakers");
  });
}

TEST_P(ShopShots, TheFreeCoinsTab) {
  Press("btnopenshopinthemain");
  Seconds(0.3);
  const Picture upgrades = Render();
  Press("btnshopfreecoins");
  Seconds(0.3);
  const Picture free = Render();
  Keep(free, "shop-freecoins");
  EXPECT_GT(Differing(upgrades, free), w_ * h_ / 10);
}

TEST_P(ShopShots, TheCharacterShopWithItsModel) {
  Look("MEnubuy", "shop-characters", [this] {
    Press("btnMe");
    Frames(2);
    Press("nvgau");
  });
}

TEST_P(ShopShots, TheBoardShop) {
  Look("MEnubuy", "shop-boards", [this] {
    Press("btnMe");
    Frames(2);
    Press("btnbuyboard");
    Frames(2);
    Press("vancamap");
  });
}

// The sheets of a purchase: the question before the dearest character (its price the longest a
// price gets), and what a purchase the balance cannot pay is missing, at its longest.
TEST_P(ShopShots, ThePurchaseQuestionAndTheMissingCoins) {
  Press("btnMe");
  Frames(2);
  Press("nvchinh");
  Seconds(1);
  Look("purchase_sheet", "purchase-confirm", [this] { Press("btnbuyshop"); });
  Press("btnpurchaseno");
  save().SetInt("coin", 0);
  Seconds(0.6);
  Look("purchase_sheet", "purchase-short", [this] { Press("btnbuyshop"); });
  EXPECT_EQ(TextOf("purchase_line"), "You need 95000 more coins.");
}

TEST_P(ShopShots, TheSettings) {
  Look("showsetting", "settings", [this] { Press("btnsetinginthemain"); });
}

TEST_P(ShopShots, ThePausePanelAndItsCountdown) {
  Press("btnplay");
  HoldRunner();
  GameSeconds(8);
  Playermuving::speedmuving = 15;
  Look("panelpause", "pause", [this] { Press("BtnPause"); });
  Press("btnresume");
  Frames(70);
  const Picture counting = Render();
  Keep(counting, "pause-countdown");
  ExpectWordsClear("showtextwhait");
  EXPECT_EQ(TextOf("delaysecon"), "2");
}

INSTANTIATE_TEST_SUITE_P(Phones, ShopShots, ::testing::Values(std::pair{540, 960}, std::pair{1080, 1920}, std::pair{1280, 720},
                                                           std::pair{480, 640}, std::pair{2560, 1440}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace game::test
