// The character and board shop in the game scene: the entry at the mark, its cost, buying and
// selecting, the tabs, and the switch to the shop's 3D view and back.
#include <gtest/gtest.h>

#include "platform/engine/Camera.h"
#include "platform/engine/ui/RectTransform.h"
#include "track/rotaychilditem.h"
#include "ui/Canvatbuyshop.h"
#include "ui/FlowScene.h"

namespace game::test {
namespace {

// Plays the shop the way a player does, by pressing widgets by name, and reads the outcome from
// three sides: the labels, the save behind data(), and the shop component's own state. Open()
// leads from the menu to the shop and Centre() brings an entry to the mark, which decides what
// btnbuyshop acts on. Buying goes through btnbuyshop and then btnpurchaseyes, while selecting an
// owned entry needs just the first. Coins are written straight into the save, so a balance label
// can lag behind until the shop refreshes it.
class CharacterShop : public FlowScene {
 protected:
  void SetUp() override {
    FlowScene::SetUp();
    BuildToMenu();
  }
  void Open() {
    Press("btnMe");
    Frames(3);
    ASSERT_TRUE(Shown("MEnubuy"));
    ASSERT_NE(shop(), nullptr);
  }
  // Taps an entry, which brings it to the mark, and lets the list settle.
  void Centre(const std::string& entry) {
    Press(entry);
    Seconds(1);
  }
  // Looked up afresh on each call, and null while there is no MEnubuy or it lacks the component;
  // Open() asserts it is there before a test goes through it.
  static Canvatbuyshop* shop() {
    rr::GameObject* screen = rr::GameObject::Find("MEnubuy");
    return screen ? screen->GetComponent<Canvatbuyshop>() : nullptr;
  }
  // The shop's own entry of that name (the score panel pictures the characters under their names too).
  static rr::GameObject* Named(const std::string& name) {
    const rr::GameObject* screen = rr::GameObject::Find("MEnubuy");
    for (rr::GameObject* o : rr::GameObject::All()) {
      // The models under ShopView share the entries' names, so a match on the name alone is not
      // enough.
      if (o->name() != name || !o->GetComponent<rr::ui::RectTransform>()) continue;
      // Climbs from the object itself to the root. Without a MEnubuy the loop ends before a null
      // parent could equal the null screen, so the answer is null.
      for (const rr::GameObject* p = o; p; p = p->parent())
        if (p == screen) return o;
    }
    return nullptr;
  }
  static rr::GameObject* Preview(const std::string& parent, const std::string& name) {
    rr::GameObject* holder = rr::GameObject::Find("ShopView");
    return holder ? holder->FindChild(parent + "/" + name) : nullptr;
  }
  std::string Cost() { return TextOf("cost"); }
};

TEST_F(CharacterShop, AFreshInstallOffersTheStarterAsSelectedAndPricesTheOthers) {
  Open();
  EXPECT_EQ(Cost(), "SELECTED") << "princess2 is at the mark when the shop opens";
  EXPECT_EQ(shop()->bettent.get(), Named("princess2"));
  // The first element spells out std::pair so that the list's type can be deduced; the bare braces
  // after it convert to that type.
  for (auto [name, price] : {std::pair{"nvgau", "66000"}, {"nvgirl", "75000"}, {"nvchinh", "95000"}}) {
    Centre(name);
    EXPECT_EQ(Cost(), price) << name;
    EXPECT_EQ(shop()->bettent.get(), Named(name));
  }
}

TEST_F(CharacterShop, TheBoardListOnAFreshInstall) {
  Open();
  Press("btnbuyboard");
  Frames(3);
  // The flag is static and tells which list is showing: false after btnbuyboard, true again after
  // btnbuycharacter.
  EXPECT_FALSE(Canvatbuyshop::openshopcharacter);
  EXPECT_FALSE(Active("panebuycharacter"));
  for (auto [name, text] : {std::pair{"vanchinh", "SELECTED"}, {"vantron", "47000"}, {"vancamap", "99000"}}) {
    Centre(name);
    EXPECT_EQ(Cost(), text) << name;
  }
  Press("btnbuycharacter");
  Frames(3);
  EXPECT_TRUE(Canvatbuyshop::openshopcharacter);
  EXPECT_TRUE(Active("panebuycharacter"));
}

TEST_F(CharacterShop, TheEntryAtTheMarkIsEnlargedTurnsAndShowsItsModelAlone) {
  Open();
  Centre("nvgirl");
  rr::GameObject* girl = Named("nvgirl");
  rr::GameObject* bear = Named("nvgau");
  EXPECT_EQ(rr::ui::RectTransform::Of(*girl).scale(), rr::Vec2(1.5f));
  EXPECT_EQ(rr::ui::RectTransform::Of(*bear).scale(), rr::Vec2(1.f));
  EXPECT_TRUE(girl->GetComponent<rotaychilditem>()->istrue);
  EXPECT_FALSE(bear->GetComponent<rotaychilditem>()->istrue);
  // The expectation is worked out per name: true for nvgirl, false for the other three. activeSelf
  // reads the model's own switch, whatever its parents are set to.
  for (const char* name : {"princess2", "nvgau", "nvgirl", "nvchinh"})
    EXPECT_EQ(Preview("ShopView_stage/playeritemCharacter", name)->activeSelf(), std::string(name) == "nvgirl") << name;
}

TEST_F(CharacterShop, BuyingTheBearWithExactlyItsPrice) {
  Open();
  Centre("nvgau");
  // One coin short of 66000, written after the shop was filled, so the label can show 65999 only
  // if the refused purchase refreshes it.
  save().SetInt("coin", 65999);
  Press("btnbuyshop");
  EXPECT_EQ(data().Getcoin(), 65999);
  EXPECT_EQ(data().GetCharacternvGau(), 0);
  EXPECT_EQ(Cost(), "66000");
  EXPECT_EQ(TextOf("cointxt_shop"), "65999") << "the balances are refreshed even when nothing is bought";
  EXPECT_EQ(TextOf("purchase_line"), "You need 1 more coins.");
  Press("btnpurchaseclose");

  save().SetInt("coin", 66000);
  Press("btnbuyshop");
  EXPECT_EQ(TextOf("purchase_title"), "BUY BEAR?");
  EXPECT_EQ(data().Getcoin(), 66000) << "nothing is paid before the player says yes";
  Press("btnpurchaseyes");
  Seconds(1);
  EXPECT_EQ(data().Getcoin(), 0);
  EXPECT_EQ(data().GetCharacternvGau(), 1);
  EXPECT_EQ(data().Getnowcharacter(), "nvgau");
  EXPECT_EQ(Cost(), "SELECTED");
  EXPECT_EQ(TextOf("cointxt_shop"), "0");
}

TEST_F(CharacterShop, BuyOnTheSelectedEntryChangesNothing) {
  Open();
  // An amount the label does not show yet: a refresh would turn its "0" into "123".
  save().SetInt("coin", 123);
  rr::Vec2 at;
  EXPECT_FALSE(rr::ui::UiSystem::TapPointOf("btnbuyshop", at)) << "SELECTED is drawn faded and takes no tap";
  // Pressed through UiSystem directly because a refusal, false, is the answer wanted here.
  EXPECT_FALSE(rr::ui::PressByName("btnbuyshop"));
  EXPECT_EQ(data().Getnowcharacter(), "princess2");
  EXPECT_EQ(TextOf("cointxt_shop"), "0") << "not even the balances";
}

TEST_F(CharacterShop, TheStarterCanBeChosenAgainAfterABuy) {
  save().SetInt("coin", 100000);
  Open();
  Centre("nvgirl");
  Press("btnbuyshop");
  Press("btnpurchaseyes");
  ASSERT_EQ(data().Getnowcharacter(), "nvgirl");
  Centre("princess2");
  EXPECT_EQ(Cost(), "SELECT");
  // Selecting an owned character asks no question and costs nothing: the balance stays at 100000 -
  // 75000 = 25000.
  Press("btnbuyshop");
  EXPECT_EQ(data().Getnowcharacter(), "princess2");
  EXPECT_EQ(Cost(), "SELECTED");
  EXPECT_EQ(data().Getcoin(), 25000);
  Centre("nvgirl");
  EXPECT_EQ(Cost(), "SELECT") << "bought once, owned for good";
}

TEST_F(CharacterShop, ABoardIsBoughtAndSelectedByItsOwnKeys) {
  // Enough for vantron at 47000, which leaves the 3000 checked at the end.
  save().SetInt("coin", 50000);
  Open();
  Press("btnbuyboard");
  Frames(2);
  Centre("vantron");
  Press("btnbuyshop");
  Press("btnpurchaseyes");
  EXPECT_EQ(data().Getvantron(), 1);
  EXPECT_EQ(data().Getvanuser(), "vantron");
  EXPECT_EQ(data().Getnowcharacter(), "princess2") << "the character stays";
  EXPECT_EQ(data().Getcoin(), 3000);
}

// A tap shows an entry's cost while the list may still offer another: the shop acts only on a cost
// that belongs to the entry at the mark.
TEST_F(CharacterShop, ACostThatIsNotTheCentredEntrysBuysAndSelectsNothing) {
  // Covers either price, 66000 or 95000, so a lack of coins cannot be what stops the purchase.
  save().SetInt("coin", 200000);
  Open();
  Centre("nvgau");
  // Calling the handler directly changes the cost without moving the list: 95000 belongs to
  // nvchinh while nvgau is still at the mark.
  shop()->GetCharacTerOnClic(*Named("nvchinh"));
  ASSERT_EQ(Cost(), "95000");
  ASSERT_EQ(shop()->bettent.get(), Named("nvgau"));
  // Capturing runs on to the end of the test, so the message looked for there may come from either
  // ClicBuyvan call.
  rr::Log::StartCapture();
  shop()->ClicBuyvan();
  EXPECT_EQ(data().Getcoin(), 200000);
  EXPECT_EQ(data().GetCharacternvGau(), 0);
  EXPECT_EQ(data().GetCharacternvchinh(), 0);

  Centre("princess2");
  shop()->GetCharacTerOnClic(*Named("princess2"));  // "SELECTED"
  // With another name saved as the current character, princess2 counts as owned but not selected
  // and its label reads "SELECT". Putting nvgau at the mark by hand then pairs that label with an
  // entry that was not bought.
  save().SetString("nowcharacter", "nvchinh");
  shop()->showCostCharacter("princess2");
  ASSERT_EQ(Cost(), "SELECT");
  shop()->bettent = Named("nvgau");
  shop()->ClicBuyvan();
  EXPECT_EQ(data().Getnowcharacter(), "nvchinh") << "an entry not owned is never selected";
  EXPECT_TRUE(rr::Log::CapturedContains("nothing bought"));
}

TEST_F(CharacterShop, TheShopsViewIsAFlatNearLensAndBackIsTheMenu) {
  // Taken before the shop opens, since opening it changes what Camera::main() returns.
  rr::Camera* scene = rr::Camera::main();
  ASSERT_NE(scene, nullptr);
  Open();
  EXPECT_FALSE(Shown("panelmain"));
  rr::Camera* lens = rr::Camera::main();
  ASSERT_NE(lens, scene);
  EXPECT_TRUE(lens->orthographic);
  EXPECT_FLOAT_EQ(lens->farClipPlane, 1.81f);
  EXPECT_FALSE(Active("makesupway")) << "the track is put away";

  Press("btngotothemain");
  Frames(2);
  EXPECT_TRUE(Shown("panelmain"));
  EXPECT_FALSE(Shown("MEnubuy"));
  EXPECT_EQ(rr::Camera::main(), scene);
  // The shop's camera is still read after the screen has closed, so it has to outlive it, with its
  // perspective and far plane of 100 put back.
  EXPECT_FALSE(lens->orthographic);
  EXPECT_FLOAT_EQ(lens->farClipPlane, 100);
  EXPECT_TRUE(Active("makesupway"));
}

}  // namespace
}  // namespace game::test
