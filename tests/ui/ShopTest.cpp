// The shop panel, the menu's board offer and the settings, as a player uses them in the game scene.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/ui/Slider.h"
#include "ui/FlowScene.h"

namespace game::test {
namespace {

// Presses buttons by name from the main menu and compares the labels with what data() and save()
// hold afterwards. A test usually writes a balance with Coins(), opens the panel with OpenShop()
// and presses a row's button, named after the row with "_buy" added; "_details" and "_line" name
// the row's other parts in the same way. Cheap items are sold at once, while dear ones wait for
// btnpurchaseyes on the purchase sheet, which also tells how many coins are missing. The mystery
// box tests go further and restart the engine on the same save.
class Shop : public FlowScene {
 protected:
  void SetUp() override {
    FlowScene::SetUp();
    BuildToMenu();
  }
  // Writes the save and nothing else: labels already on screen keep their old number until the
  // game refreshes them.
  void Coins(int n) { save().SetInt("coin", n); }
  void OpenShop() {
    Press("btnopenshopinthemain");
    Frames(1);
    ASSERT_TRUE(Shown("shoppanel"));
  }
  // A row's level bar and price, found the way the shop finds them.
  static float LevelShown(const std::string& row) {
    // The slider's value is the level itself, not a fraction: 1 after the first upgrade, 6 at the
    // top.
    return rr::GameObject::Find(row)->FindChild("Slider")->GetComponent<rr::ui::Slider>()->value();
  }
  static std::string PriceShown(const std::string& row) {
    // Text rather than a number, because the top level shows "MAX" in place of a price.
    return rr::GameObject::Find(row)->FindChild("txtseo")->GetComponent<rr::ui::Text>()->text();
  }
  // The row's "open" and "close" flags live in this animator and can be read before the animation
  // has played.
  static rr::Animator& RowAnimator(const std::string& row) {
    return *rr::GameObject::Find(row)->GetComponent<rr::Animator>();
  }
};

TEST_F(Shop, OpeningFillsTheBalancesAndTheCountsOnTheUpgradesTab) {
  // Three different amounts, so a label filled from the wrong key would show. "van" feeds the
  // hoverboard line, "fly" the head start line and "key" the key balance.
  save().SetInt("van", 2);
  save().SetInt("fly", 3);
  save().SetInt("key", 4);
  Coins(1234);
  OpenShop();
  EXPECT_TRUE(Active("panel_main_shop"));
  EXPECT_FALSE(Active("panelEarmCoin"));
  EXPECT_EQ(TextOf("txtcoininshop"), "1234");
  EXPECT_EQ(TextOf("txtkeyinshop"), "4");
  EXPECT_EQ(TextOf("imgHoverboard_line"), "You have 2");
  EXPECT_EQ(TextOf("imgheadstart_line"), "You have 3");
  EXPECT_EQ(PriceShown("imgjetpack"), "500");

  Press("btncloseshop");
  Frames(1);
  EXPECT_FALSE(Shown("shoppanel"));
}

TEST_F(Shop, TheFreeCoinsTabSaysWhetherTheLogInRewardWasTaken) {
  for (int taken : {0, 1}) {
    // Written before the shop is opened, so that both the opening and the tab press see the new
    // value.
    save().SetInt("alowgetcoin", taken);
    OpenShop();
    Press("btnshopfreecoins");
    Frames(1);
    EXPECT_TRUE(Active("panelEarmCoin"));
    EXPECT_FALSE(Active("panel_main_shop"));
    EXPECT_EQ(TextOf("showtextog_facebook"), taken ? "You got" : "Login to get coins");
    // Back to the upgrades, because the shop stays open between the two passes and the next one
    // starts from this tab.
    Press("btnshopupgrades");
    Frames(1);
    EXPECT_TRUE(Active("panel_main_shop"));
    EXPECT_FALSE(Active("panelEarmCoin"));
  }
}

// The free-coins sheet opens from the shop's tab and from the menu's FREE; either way the player
// reads one line about the log-in reward, the one of the way it was opened, never both.
TEST_F(Shop, TheFreeCoinsSheetSaysOnceWhereTheLogInRewardStands) {
  struct Case {
    bool fromShop;
    int taken;
    const char* says;
  };
  // The two ways differ in wording, for a taken reward just by the capital in "Got", so the
  // comparison must respect case. The last case repeats the first after the menu's lines have been
  // shown, which would reveal one left behind.
  const Case cases[] = {{true, 0, "Login to get coins"}, {false, 0, "Log to get coin"}, {true, 1, "You got"},
                        {false, 1, "You Got"}, {true, 0, "Login to get coins"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fromShop ? "from the shop, " : "from the menu, ") + (c.taken ? "taken" : "not taken"));
    save().SetInt("alowgetcoin", c.taken);
    if (c.fromShop) {
      TapOn("btnopenshopinthemain");
      TapOn("btnshopfreecoins");
    } else {
      TapOn("btnfreecoins");
    }
    Frames(2);
    ASSERT_TRUE(Shown("panelEarmCoin"));
    // Gathers the matching lines from the active texts of the whole scene, not just the sheet.
    // Comparing the list with a single entry fails on a missing line, a wrong one and a second one
    // alike.
    std::vector<std::string> said;
    for (rr::GameObject* o : rr::GameObject::All())
      if (const auto* t = o->GetComponent<rr::ui::Text>(); t && o->activeInHierarchy())
        for (const char* line : {"Login to get coins", "Log to get coin", "You got", "You Got"})
          if (t->text() == line) said.push_back(line);
    EXPECT_EQ(said, std::vector<std::string>{c.says});
    TapOn("btncloseearm");
    if (c.fromShop) TapOn("btncloseshop");
    Frames(2);
    // Fatal, since the next case has to start from the menu with the sheet gone.
    ASSERT_FALSE(Shown("panelEarmCoin"));
  }
}

TEST_F(Shop, SneakersLevelOneCostsFiveHundredAndTheRowThenAsksFifteenHundred) {
  // One coin under the first level's 500, hence the "1 more" on the sheet; level, price and
  // balance must all stay as they were.
  Coins(499);
  OpenShop();
  Press("imgSuperSneakers_buy");
  EXPECT_EQ(data().Getcoin(), 499);
  EXPECT_EQ(data().GetDataItemGiay(), 0);
  EXPECT_EQ(PriceShown("imgSuperSneakers"), "500");
  EXPECT_TRUE(Shown("purchase_sheet"));
  EXPECT_EQ(TextOf("purchase_line"), "You need 1 more coins.");
  Press("btnpurchaseclose");

  Coins(500);
  Press("imgSuperSneakers_buy");
  EXPECT_FALSE(Shown("purchase_sheet")) << "500 coins are not asked about";
  EXPECT_EQ(data().Getcoin(), 0);
  EXPECT_EQ(data().GetDataItemGiay(), 1);
  EXPECT_EQ(LevelShown("imgSuperSneakers"), 1);
  EXPECT_EQ(PriceShown("imgSuperSneakers"), "1500");
  Seconds(1);  // the balance counts down
  EXPECT_EQ(TextOf("txtcoininshop"), "0");
}

TEST_F(Shop, TheTopLevelIsNeverSoldForNothing) {
  // One level below the top, where the next costs 100000: 1000000 - 100000 leaves 900000.
  save().SetInt("magnet", 5);
  Coins(1000000);
  OpenShop();
  EXPECT_EQ(PriceShown("imgSuperMagnet"), "100000");
  Press("imgSuperMagnet_buy");
  Press("btnpurchaseyes");  // a level of 100000 coins is asked about first
  EXPECT_EQ(data().GetDataItemMagnet(), 6);
  EXPECT_EQ(data().Getcoin(), 900000);
  EXPECT_EQ(PriceShown("imgSuperMagnet"), "MAX");
  EXPECT_EQ(LevelShown("imgSuperMagnet"), 6);

  // With 900000 coins left the balance cannot be the reason for a refusal, so this press tests the
  // level limit alone.
  Press("imgSuperMagnet_buy");
  EXPECT_EQ(data().GetDataItemMagnet(), 6) << "a seventh level would have cost 0";
  EXPECT_EQ(data().Getcoin(), 900000);
}

// One row open at a time, and a tap on the open row closes it (a tap that changed nothing before).
TEST_F(Shop, ATapOnARowOpensItAndASecondTapClosesIt) {
  OpenShop();
  Press("imgjetpack");
  // The details follow the row's animation, so they are read a second after the tap rather than at
  // once.
  Seconds(1);
  EXPECT_TRUE(Active("imgjetpack_details"));
  Press("imgSuperMagnet");
  Seconds(1);
  EXPECT_FALSE(Active("imgjetpack_details"));
  EXPECT_TRUE(Active("imgSuperMagnet_details"));
  Press("imgSuperMagnet");
  Seconds(1);
  EXPECT_FALSE(Active("imgSuperMagnet_details"));
  Press("imgSuperMagnet");
  Seconds(1);
  EXPECT_TRUE(Active("imgSuperMagnet_details")) << "and a third opens it again";
}

TEST_F(Shop, EachUpgradeRaisesItsOwnLevel) {
  // Four first levels at 500 each use up exactly 2000. A button wired to another row would leave
  // one of the four counters at 0.
  Coins(2000);
  OpenShop();
  for (const char* row : {"imgjetpack", "imgSuperSneakers", "imgSuperMagnet", "imgX2Coin"}) Press(std::string(row) + "_buy");
  EXPECT_EQ(data().GetDataItemFly(), 1);
  EXPECT_EQ(data().GetDataItemGiay(), 1);
  EXPECT_EQ(data().GetDataItemMagnet(), 1);
  EXPECT_EQ(data().GetDataItemX2(), 1);
  EXPECT_EQ(data().Getcoin(), 0);
}

TEST_F(Shop, ConsumablesCostTheirPriceAndNeverLeaveTheBalanceBelowZero) {
  // `key` is the save entry that counts the item, and `count` the label that shows it.
  struct Case {
    const char* button;
    int price;
    const char* key;
    const char* count;
  };
  for (const Case& c : {Case{"imgHoverboard_buy", 300, "van", "imgHoverboard_line"},
                        Case{"imgheadstart_buy", 2000, "fly", "imgheadstart_line"}}) {
    SCOPED_TRACE(c.button);
    // Each item is tried three times: one coin short, with the exact price, and with the 0 coins
    // left after that. The count must go 0, 1, 1.
    Coins(c.price - 1);
    OpenShop();
    Press(c.button);
    EXPECT_EQ(data().Getcoin(), c.price - 1);
    EXPECT_EQ(save().GetInt(c.key), 0);
    Coins(c.price);
    Press(c.button);
    EXPECT_EQ(data().Getcoin(), 0);
    EXPECT_EQ(save().GetInt(c.key), 1);
    // After a purchase the line is written with a colon, unlike the "You have 2" that opening the
    // shop fills in.
    EXPECT_EQ(TextOf(c.count), "You have : 1");
    Press(c.button);
    EXPECT_EQ(save().GetInt(c.key), 1) << "nothing left to pay with";
  }
}

TEST_F(Shop, AMysteryBoxIsPaidAndOpenedAtOnce) {
  Coins(499);
  OpenShop();
  Press("MysteryBox_buy");
  EXPECT_FALSE(Shown("panelbox"));
  EXPECT_EQ(data().Getcoin(), 499);

  Coins(500);
  Press("MysteryBox_buy");
  EXPECT_EQ(data().Getcoin(), 0);
  // The press takes the coins and raises this flag at once; the box panel is looked for one frame
  // later.
  EXPECT_TRUE(ui().buyitemboxintheshop);
  Frames(1);
  EXPECT_TRUE(Shown("panelbox"));
}

// The box is owed from the moment it is paid: a game that ends before it is opened shows it at the
// next start, and its prize is paid once.
TEST_F(Shop, AMysteryBoxPaidButNotOpenedIsOpenedAtTheNextStart) {
  Coins(500);
  OpenShop();
  Press("MysteryBox_buy");
  EXPECT_EQ(save().GetInt("boxowed"), 1);
  EXPECT_EQ(data().Getcoin(), 0);

  // The game ends here; the next one starts on the same save.
  rr::Engine::Shutdown();
  // Shutdown comes first, then the UI system is installed again before the scene is rebuilt; the
  // save is left untouched in between, which is what carries "boxowed" over.
  rr::ui::UiSystem::Install(drawing());
  BuildToMenu();
  EXPECT_TRUE(Shown("panelbox"));
  // The sum of coins, boards and keys, so the test holds whichever of the three the prize adds to.
  const int wealth = data().Getcoin() + data().getvan() + data().getkey();
  Press("btnopenbox");
  EXPECT_GT(data().Getcoin() + data().getvan() + data().getkey(), wealth);
  EXPECT_EQ(save().GetInt("boxowed"), 0);
  GameSeconds(2.1);
  Press("btnclosebox");
  Frames(1);
  EXPECT_FALSE(Shown("panelbox"));
  EXPECT_TRUE(Shown("panelmain"));

  // A second restart shows that the cleared debt was saved too, not just forgotten by the running
  // game.
  rr::Engine::Shutdown();
  rr::ui::UiSystem::Install(drawing());
  BuildToMenu();
  EXPECT_FALSE(Shown("panelbox")) << "an opened box is not owed again";
}

// The menu's coin, key and board chips show the balances the moment either shop sells something,
// not only when the menu is next filled.
TEST_F(Shop, TheMenusChipsFollowEveryPurchaseInEitherShop) {
  // Enough for the whole list: the four items of the upgrade shop take 500 + 300 + 2000 + 500 =
  // 3300, the character 66000 and the board 47000, which leaves 83700 before the box's prize.
  Coins(200000);
  save().SetInt("key", 3);
  // Refills the menu, because the coins and keys were put into the save after it was built.
  ui().awakemainmenu();
  struct Case {
    const char* purchase;
    std::vector<const char*> presses;
  };
  // The order matters, as each case goes on from the screen the one before left: the prize needs
  // the box just bought, and the character case first closes the box and the shop.
  const Case cases[] = {
      {"a jetpack level", {"btnopenshopinthemain", "imgjetpack_buy"}},
      {"a hoverboard", {"imgHoverboard_buy"}},
      {"a head start", {"imgheadstart_buy"}},
      {"a mystery box", {"MysteryBox_buy"}},
      {"the box's prize", {"btnopenbox"}},
      // Above 10,000 coins the shop asks first.
      {"a character", {"btnclosebox", "btncloseshop", "btnMe", "nvgau", "btnbuyshop", "btnpurchaseyes"}},
      {"a board", {"btnbuyboard", "vantron", "btnbuyshop", "btnpurchaseyes"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.purchase);
    const int coins = data().Getcoin(), boards = data().getvan(), keys = data().getkey();
    for (const char* press : c.presses) {
      Press(press);
      Seconds(2.1);  // a tapped shop entry glides to the mark; an opened box may close
    }
    // Guards the label checks below: had the purchase failed, unchanged labels would still match
    // unchanged balances.
    EXPECT_NE(std::tuple(data().Getcoin(), data().getvan(), data().getkey()), std::tuple(coins, boards, keys))
        << "nothing was bought";
    EXPECT_EQ(TextOf("showcoin"), std::to_string(data().Getcoin()));
    EXPECT_EQ(TextOf("showkey"), std::to_string(data().getkey()));
    EXPECT_EQ(TextOf("showvan"), std::to_string(data().getvan()));
    EXPECT_EQ(TextOf("showvan1"), std::to_string(data().getvan()));
  }
}

TEST_F(Shop, OneRowIsOpenAtATime) {
  OpenShop();
  Press("imgjetpack");
  // The flags are compared straight after the presses, with no frame run in between. Opening
  // imgX2Coin has to swap both flags on imgjetpack, and half a second later the details must
  // agree.
  EXPECT_TRUE(RowAnimator("imgjetpack").GetBool("open"));
  Press("imgX2Coin");
  EXPECT_FALSE(RowAnimator("imgjetpack").GetBool("open"));
  EXPECT_TRUE(RowAnimator("imgjetpack").GetBool("close"));
  EXPECT_TRUE(RowAnimator("imgX2Coin").GetBool("open"));
  EXPECT_FALSE(RowAnimator("imgX2Coin").GetBool("close"));
  Seconds(0.5);
  EXPECT_TRUE(Active("imgX2Coin_details"));
  EXPECT_FALSE(Active("imgjetpack_details"));
}

TEST_F(Shop, TheMenusBoardOfferNeedsThreeHundredCoins) {
  Press("btnbuyvan");
  Frames(1);
  ASSERT_TRUE(Shown("showbuyvaninthemain"));
  // One coin short of 300. The refusal puts up the purchase sheet, which is closed before the
  // second try, while the offer itself stays open.
  Coins(299);
  Press("btnbuyvanok");
  EXPECT_EQ(data().Getcoin(), 299);
  EXPECT_EQ(data().getvan(), 0);
  Press("btnpurchaseclose");
  Coins(300);
  Press("btnbuyvanok");
  EXPECT_EQ(data().Getcoin(), 0);
  EXPECT_EQ(data().getvan(), 1);
  EXPECT_EQ(TextOf("showvan"), "1");
  EXPECT_EQ(TextOf("showvan1"), "1");
  // The coin label gets a second to reach its new value; the two board labels are right at once.
  Seconds(1);
  EXPECT_EQ(TextOf("showcoin"), "0");
  Press("btnbuyvanclose");
  Frames(1);
  EXPECT_FALSE(Shown("showbuyvaninthemain"));
}

TEST_F(Shop, TheSoundSwitchedTwiceIsBackWhereItWas) {
  Press("btnsetinginthemain");
  Frames(1);
  ASSERT_TRUE(Shown("showsetting"));
  EXPECT_EQ(TextOf("showsown"), "Sound On");
  EXPECT_FALSE(Active("notshowsound"));
  Press("btnsound");
  // The setting is 1 for on and 0 for off, and the label and the notshowsound mark have to follow
  // it both ways.
  EXPECT_EQ(data().getsetting(), 0);
  EXPECT_EQ(TextOf("showsown"), "Sound OFF");
  EXPECT_TRUE(Active("notshowsound"));
  Press("btnsound");
  EXPECT_EQ(data().getsetting(), 1);
  EXPECT_EQ(TextOf("showsown"), "Sound On");
  EXPECT_FALSE(Active("notshowsound"));
  Press("btnclosesetting");
  Frames(1);
  EXPECT_FALSE(Shown("showsetting"));
}

TEST_F(Shop, ASoundSettingOtherThanOnOrOffIsLeftAlone) {
  // Neither 0 nor 1, so opening the panel leaves the label's text alone and the button does not
  // change the number.
  save().SetInt("setting", 5);
  Press("btnsetinginthemain");
  EXPECT_EQ(TextOf("showsown"), "Sound On") << "as the panel was built";
  Press("btnsound");
  EXPECT_EQ(data().getsetting(), 5);
}

TEST_F(Shop, QuitGameEndsTheProgram) {
  Press("btnsetinginthemain");
  Frames(1);
  // Checked before the press too, so that a request left from earlier cannot pass for the button's
  // work.
  EXPECT_FALSE(rr::Engine::quitRequested());
  Press("btnexitgame");
  EXPECT_TRUE(rr::Engine::quitRequested());
}

}  // namespace
}  // namespace game::test
