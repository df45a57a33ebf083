// What a purchase says, played by taps where the buttons are drawn, in a phone's window and in a
// landscape one: a dear character is asked about before it is paid for, the balance is seen counting
// down and the purchase is heard; a purchase the balance cannot pay says what is missing and leads to
// the free coins.
#include "audio/Soundmanager.h"
#include "platform/engine/audio/AudioSource.h"
#include "ui/FlowScene.h"

namespace game::test {
namespace {

class PurchaseVoiceFlow : public FlowScene, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  void SetUp() override {
    FlowScene::SetUp();
    rr::Input::SetScreenSize(GetParam().first, GetParam().second);
    save().SetInt("setting", 1);  // sound on
  }
  static bool Heard(const rr::Ref<rr::GameObject>& sound) {
    const auto* source = sound.get() ? sound->GetComponent<rr::AudioSource>() : nullptr;
    return source && source->isPlaying();
  }
  // The wheel over the shop's rows until the row's button can be tapped (a short window shows only
  // some of them).
  void WheelTo(const std::string& name) {
    rr::Vec2 at;
    for (int notches = 0; notches < 30 && !rr::ui::UiSystem::TapPointOf(name, at); ++notches) {
      rr::Input::QueueWheel(GetParam().first / 2.f, GetParam().second / 3.f, -1);
      Frames(20);
    }
  }
  static int Number(const std::string& text) { return text.empty() ? -1 : std::stoi(text); }
};

TEST_P(PurchaseVoiceFlow, ADearCharacterIsAskedAboutThenHeardAndItsPriceCountedOff) {
  save().SetInt("coin", 100000);
  BuildToMenu();
  TapOn("btnMe");
  TapOn("nvgau");
  Seconds(1);  // the bear comes to the mark
  ASSERT_EQ(TextOf("cost"), "66000");

  TapOn("btnbuyshop");
  ASSERT_TRUE(Shown("purchase_sheet"));
  EXPECT_EQ(TextOf("purchase_title"), "BUY BEAR?");
  EXPECT_EQ(TextOf("purchase_line"), "It costs 66000 coins.");
  ExpectEveryWidgetOnTop();
  TapOn("btnpurchaseno");
  EXPECT_FALSE(Shown("purchase_sheet"));
  EXPECT_EQ(data().Getcoin(), 100000) << "no means no";
  EXPECT_EQ(data().GetCharacternvGau(), 0);

  TapOn("btnbuyshop");
  TapOn("btnpurchaseyes");
  EXPECT_EQ(data().Getcoin(), 34000);
  EXPECT_EQ(data().Getnowcharacter(), "nvgau");
  EXPECT_EQ(TextOf("cost"), "SELECTED") << "the item changes in place";
  EXPECT_TRUE(Heard(Soundmanager::soundmanager->Getitem)) << "a purchase is heard";
  const int counting = Number(TextOf("cointxt_shop"));
  EXPECT_GT(counting, 34000) << "the balance is seen on its way down, not jumping there";
  EXPECT_LT(counting, 100000);
  Seconds(1);
  EXPECT_EQ(TextOf("cointxt_shop"), "34000");
}

TEST_P(PurchaseVoiceFlow, APurchaseTheBalanceCannotPaySaysWhatIsMissingAndOffersTheFreeCoins) {
  save().SetInt("coin", 400);
  BuildToMenu();
  TapOn("btnopenshopinthemain");
  WheelTo("MysteryBox_buy");
  TapOn("MysteryBox_buy");
  ASSERT_TRUE(Shown("purchase_sheet"));
  EXPECT_EQ(TextOf("purchase_title"), "NOT ENOUGH COINS");
  EXPECT_EQ(TextOf("purchase_line"), "You need 100 more coins.");
  EXPECT_FALSE(Shown("panelbox")) << "no box without its price";
  TapOn("btnpurchasefreecoins");
  EXPECT_FALSE(Shown("purchase_sheet"));
  EXPECT_TRUE(Active("panelEarmCoin_shop") || Active("panelEarmCoin")) << "the free coins are on offer";
  EXPECT_EQ(data().Getcoin(), 400);
}

TEST_P(PurchaseVoiceFlow, ACheapUpgradeGoesAtOneTap) {
  save().SetInt("coin", 5000);
  BuildToMenu();
  TapOn("btnopenshopinthemain");
  TapOn("imgjetpack_buy");
  EXPECT_FALSE(Shown("purchase_sheet"));
  EXPECT_EQ(data().GetDataItemFly(), 1);
  EXPECT_EQ(data().Getcoin(), 4500);
}

INSTANTIATE_TEST_SUITE_P(Windows, PurchaseVoiceFlow, ::testing::Values(std::pair{540, 960}, std::pair{1280, 720}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace game::test
