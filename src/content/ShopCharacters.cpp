#include "content/ShopCharacters.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/BoardModels.h"
#include "content/CharacterModels.h"
#include "content/InterfaceKit.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Input.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollView.h"
#include "runner/Playermuving.h"
#include "track/rotaychilditem.h"
#include "ui/Canvatbuyshop.h"
#include "ui/Showandhide.h"

namespace content {

namespace {

using rr::GameObject;
using rr::Vec2;
using HAlign = rr::ui::Text::HAlign;
using namespace ui;
namespace c = ui::colour;

constexpr float kSlot = 300;        // canvas units from one entry to the next
constexpr float kEntry = 190;       // an entry's card (half as big again at the mark)
constexpr float kListHeight = 360;  // the list's strip
constexpr float kListY = 560;       // the strip's centre, from the bottom
constexpr float kPoseAllowance = 1.08f;  // the idle pose and the turn reach a little above the rest pose

struct Entry {
  const char* name;
  const char* title;
  uint32_t rgb;
};

// A name must equal one of Playermuving::kCharacterKeys: BuildView pairs models with entries by
// it, and an entry without a match gets a card but no model. The position in the array is the
// entry's place in the list.
constexpr Entry kCharacters[] = {
    {"princess2", "PRINCESS", 0xF4A7C4}, {"nvgau", "BEAR", 0xA0703C}, {"nvgirl", "ZOE", 0xE63946}, {"nvchinh", "JAKE", 0x1D4E89}};
constexpr Entry kBoards[] = {{"vanchinh", "CLASSIC", 0x1E6FD9}, {"vantron", "ROUNDY", 0x6C7A89}, {"vancamap", "BLAZE", 0xF77F00}};

// While the shop is open the scene's camera rests and the shop's flat lens draws the view.
class ShopLens : public rr::Component {
 public:
  rr::Ref<rr::Camera> scene, shop;
  void OnEnable() override { swap(true); }
  void OnDisable() override { swap(false); }

 private:
  // Both cameras are checked because the component is added to the screen before BuildView fills
  // them in; a switch before that changes neither.
  void swap(bool open) {
    if (rr::Camera* s = scene.get()) s->setEnabled(!open);
    if (rr::Camera* s = shop.get()) s->setEnabled(open);
  }
};

// The lens is fitted, whenever the screen's layout moves, so that the character on show stands
// between the deck and the balance chips with room to spare: the banner, the save warning or a
// short window push the chips down, and the tallest character with its hat would otherwise pass
// behind them. The figure is never drawn bigger than at the reference layout.
class PreviewFit : public rr::Component {
 public:
  rr::Ref<rr::Camera> lens;
  rr::Ref<GameObject> deck;                 // the card under the view
  std::vector<rr::Ref<GameObject>> above;   // the chips and buttons across the top
  float feetY = 0;                          // world height of the characters' feet
  float tallest = 0;                        // world height of the tallest character, hat and all

  void OnEnable() override { fitted_ = Vec2(-1); }
  void LateUpdate() override {
    rr::Camera* cam = lens.get();
    GameObject* d = deck.get();
    if (!cam || !d || tallest <= 0) return;
    const float screen = static_cast<float>(rr::Input::screenHeight());
    float top = screen;
    for (const auto& o : above)
      if (GameObject* g = o.get(); g && g->activeInHierarchy())
        top = std::min(top, rr::ui::RectTransform::Of(*g).screenRect().min.y);
    const float floor = rr::ui::RectTransform::Of(*d).screenRect().max.y;
    if (Vec2(floor, top) == fitted_ && screen == screen_) return;
    fitted_ = Vec2(floor, top), screen_ = screen;
    const float gap = kGap * screen;
    const float feet = floor + gap, head = top - gap;
    // Pixels a world unit: what the band holds, and no more than the reference layout shows.
    const float perUnit = std::min((head - feet) / tallest, screen / (2 * kReferenceSize));
    if (perUnit <= 0) return;
    cam->orthographicSize = screen / (2 * perUnit);
    rr::Vec3 at = cam->transform().position();
    at.y = feetY - (feet - screen / 2) / perUnit;
    cam->transform().setPosition(at);
  }

 private:
  static constexpr float kReferenceSize = 2.0f;  // the lens's half-height at the reference layout
  static constexpr float kGap = 0.02f;           // of the screen's height, above the deck and under the chips
  Vec2 fitted_{-1};
  float screen_ = 0;
};

// The list is read where it stands whenever it moves, and for a few frames after it opens or
// changes tab (the entries must be laid out before they can be measured).
class ShopListWatcher : public rr::Component {
 public:
  rr::Ref<game::Canvatbuyshop> shop;
  rr::Ref<rr::ui::ScrollView> scroll;
  void OnEnable() override { settle_ = 3; }
  void Update() override {
    game::Canvatbuyshop* s = shop.get();
    rr::ui::ScrollView* view = scroll.get();
    if (!s || !view || !s->started()) return;
    // Only the models of the tab open stand in the view.
    showKind(s->playeritemCharacter, game::Canvatbuyshop::openshopcharacter);
    showKind(boardsShown, !game::Canvatbuyshop::openshopcharacter);
    showKind(s->panebuyvan, !game::Canvatbuyshop::openshopcharacter);
    // The stored pointer serves only for this comparison, which notices that another list was put
    // into the scroll view.
    if (view->content() != content_) {
      content_ = view->content();
      settle_ = 3;
    }
    // With settle_ at 3 the list is checked on this frame and the next two; after that Update
    // stops here until the list moves or its content changes.
    if (!view->moving() && settle_ == 0) return;
    if (settle_ > 0) --settle_;
    s->CheckiteminTheList();
  }

 private:
  rr::ui::RectTransform* content_ = nullptr;
  int settle_ = 3;

 public:
  rr::Ref<GameObject> boardsShown;  // what holds the board models

 private:
  // Compares first, so that an unchanged tab causes no SetActive call on each frame.
  static void showKind(const rr::Ref<GameObject>& models, bool shown) {
    if (GameObject* m = models.get())
      if (m->activeSelf() != shown) m->SetActive(shown);
  }
};

// The models on show turn slowly, on real time.
class Turntable : public rr::Component {
 public:
  // At 40 degrees a second a full turn takes 9 seconds.
  void Update() override { transform().Rotate({0, 40 * rr::Time::unscaledDeltaTime(), 0}); }
};

// The interface draws no turned boxes: a turning part reads as a card flipping on its axis.
class FlipLook : public rr::Component {
 public:
  // Runs in LateUpdate to read the angle after the frame's Update calls have turned the part. The
  // width is the absolute cosine in steps of 0.05: 50 degrees gives 0.643 and shows as 0.65, while
  // 90 degrees, edge on, gives 0 and is held at 0.08. The scale is written only when the step
  // changes.
  void LateUpdate() override {
    const float z = transform().localEulerAngles().z;
    const float width = std::abs(std::cos(z * 3.14159265f / 180.f));
    const float shown = std::round(width * 20) / 20;
    if (shown == shown_) return;
    shown_ = shown;
    rr::ui::RectTransform::Of(gameObject()).setScale({std::max(shown, 0.08f), 1});
  }

 private:
  // Lies outside the 0 to 1 range of widths, so the first frame sets the scale.
  float shown_ = -1;
};

GameObject& ListEntry(GameObject& list, const Entry& e, int index, game::Canvatbuyshop& shop, rr::ui::ScrollView& scroll,
                      bool character) {
  const float x = rr::ui::Canvas::kReferenceWidth / 2 + index * kSlot;
  GameObject& card = Box(e.name, list, Vec2(0, 0.5f), Vec2(0.5f), Vec2(x, 0), Vec2(kEntry));
  Card(card, Rgb(c::kSea), 50);
  GameObject& item = Box("item_" + std::string(e.name), card, Vec2(0.5f, 1), Vec2(0.5f), Vec2(0, -68), Vec2(100));
  item.setName("item");
  Card(item, Rgb(e.rgb), character ? 50 : 22).setRaycastTarget(false);
  Picture(std::string(e.name) + "_picture", item, Vec2(0.5f), Vec2(0), 96, e.name);
  item.AddComponent<FlipLook>();
  Label(std::string(e.name) + "_title", card, Vec2(0.5f, 0), Vec2(0, 40), Vec2(kEntry, 56), e.title, 34, c::kWhite);
  card.AddComponent<game::rotaychilditem>();
  auto& tap = card.AddComponent<rr::ui::Button>();
  rr::Ref<GameObject> self(&card);
  rr::Ref<game::Canvatbuyshop> shopRef(&shop);
  rr::Ref<rr::ui::ScrollView> scrollRef(&scroll);
  tap.AddListener([self, shopRef, scrollRef, index, character] {
    GameObject* entry = self.get();
    if (!entry) return;
    if (character)
      if (game::Canvatbuyshop* s = shopRef.get()) s->GetCharacTerOnClic(*entry);
    // A tapped entry comes to the mark, where it becomes the one on offer.
    if (rr::ui::ScrollView* v = scrollRef.get()) v->SnapTo(index);
  });
  return card;
}

// Four characters give 3 * 300 = 900 plus the reference width, which leaves the last entry half a
// reference width from the right end, as the first is from the left.
GameObject& List(const char* name, GameObject& holder, int count) {
  GameObject& list = GameObject::Create(name, &holder);
  auto& rt = rr::ui::RectTransform::Of(list);
  // Half a strip of room at each end, so that the first and the last entry can reach the mark.
  rt.Place(Vec2(0, 0.5f), Vec2(0, 0.5f), Vec2(0), Vec2((count - 1) * kSlot + rr::ui::Canvas::kReferenceWidth, kListHeight));
  return list;
}

GameObject& BuildView(game::UImanager& ui, GameObject& menuScreen, GameObject& shopScreen,
                      std::vector<rr::Ref<GameObject>>& characterPreviews) {
  GameObject& view = GameObject::Create("ShopView");
  view.transform().setPosition(kShopViewPosition);
  view.AddComponent<rr::Animator>();
  GameObject& stage = GameObject::Create("ShopView_stage", &view);
  stage.transform().setLocalPosition({0, 0, 1.25f});
  GameObject::Create("ShopView_floor", &view);
  GameObject& lensObject = GameObject::Create("ShopView_camera", &view);
  lensObject.setTag("MainCamera");
  auto& lens = lensObject.AddComponent<rr::Camera>();
  lens.orthographicSize = 2.0f;
  lens.nearClipPlane = 0.3f;
  lens.setEnabled(false);

  GameObject& characters = GameObject::Create("playeritemCharacter", &stage);
  // Feet just above the list's deck, heads clear of the balances.
  characters.transform().setLocalPosition({0, 0.15f, 0});
  characters.transform().setLocalScale(rr::Vec3(0.85f));
  characters.transform().setLocalEulerAngles({0, 180, 0});
  characters.AddComponent<Turntable>();
  for (const Entry& e : kCharacters) {
    for (int index = 0; index < game::Playermuving::kCharacters; ++index)
      if (std::string_view(game::Playermuving::kCharacterKeys[index]) == e.name)
        characterPreviews.emplace_back(BuildCharacter(characters, index).model);
  }
  // The boards lie tilted toward the lens and turn in the plane of their decks.
  GameObject& tilt = GameObject::Create("playeritem_tilt", &stage);
  tilt.transform().setLocalPosition({0, 0.95f, 0});
  tilt.transform().setLocalEulerAngles({-62, 0, 0});
  GameObject& boards = BuildBoardHolder(tilt, "playeritem");
  boards.transform().setLocalScale(rr::Vec3(1.05f));
  boards.AddComponent<Turntable>();

  // How tall the tallest character stands, in its menu pose, over the feet of them all.
  float tallest = 0;
  const float feetY = characters.transform().position().y;
  for (const auto& model : characterPreviews) {
    std::vector<rr::MeshRenderer*> parts;
    if (GameObject* m = model.get()) m->GetComponentsInChildren(parts, true);
    for (const rr::MeshRenderer* part : parts) tallest = std::max(tallest, part->worldBounds().max().y - feetY);
  }
  auto& fit = shopScreen.AddComponent<PreviewFit>();
  fit.lens = &lens;
  fit.feetY = feetY;
  fit.tallest = tallest * kPoseAllowance;
  fit.deck = shopScreen.FindChild("MEnubuy_deckband");
  for (const char* name : {"shopcoins", "shopkeys", "btngotothemain"}) fit.above.emplace_back(shopScreen.FindChild(name));

  auto& lensSwitch = shopScreen.AddComponent<ShopLens>();
  for (GameObject* o : GameObject::All())
    if (o != &lensObject && o->CompareTag("MainCamera"))
      if (auto* cam = o->GetComponent<rr::Camera>()) lensSwitch.scene = cam;
  lensSwitch.shop = &lens;

  auto& flip = view.AddComponent<game::Showandhide>();
  flip.MEnubuy = &shopScreen;
  flip.thismenu = &menuScreen;
  flip.map = GameObject::Find("makesupway");
  (void)ui;
  return view;
}

}  // namespace

GameObject& BuildCharacterShop(GameObject& canvas, game::UImanager& ui) {
  GameObject& screen = Panel("MEnubuy", canvas, Rgb(0, 0));
  // The 3D view shows through the top; the list and its buttons sit on a card below it.
  // Both run the window's whole width, however wide; what stands on the deck keeps to its middle.
  GameObject& sky = Fill("MEnubuy_back", screen);
  Card(sky, Rgb(0x8ECAE6, 0.35f), 0).setRaycastTarget(false);
  GameObject& deckBand = Box("MEnubuy_deckband", screen, Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0), Vec2(0, 900));
  auto& band = rr::ui::RectTransform::Of(deckBand);
  band.SetAnchors(Vec2(0, 0), Vec2(1, 0));
  band.setSizeDelta(Vec2(0, 900));
  Card(deckBand, Rgb(c::kNight, 0.96f), 0);
  GameObject& deck = Box("MEnubuy_deck", deckBand, Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0), Vec2(1080, 900));
  auto& shop = screen.AddComponent<game::Canvatbuyshop>();
  shop.slotWidth = kSlot;

  GameObject& coins = Box("shopcoins", screen, Vec2(0, 1), Vec2(0, 0.5f), Vec2(30, -90), Vec2(380, 100));
  Card(coins, Rgb(c::kNight, 0.8f), 50).setRaycastTarget(false);
  CoinIcon("shopcoins_icon", coins, Vec2(0, 0.5f), Vec2(52, 0), 66);
  shop.cointxt = &Label("cointxt_shop", coins, Vec2(1, 0.5f), Vec2(-22, 0), Vec2(270, 80), "0", 52, c::kSun, true,
                        HAlign::Right);
  GameObject& keys = Box("shopkeys", screen, Vec2(0, 1), Vec2(0, 0.5f), Vec2(430, -90), Vec2(240, 100));
  Card(keys, Rgb(c::kNight, 0.8f), 50).setRaycastTarget(false);
  KeyIcon("shopkeys_icon", keys, Vec2(0, 0.5f), Vec2(26, 0), 60);
  shop.keytxt = &Label("keytxt_shop", keys, Vec2(1, 0.5f), Vec2(-26, 0), Vec2(140, 80), "0", 54, c::kSky, true,
                       HAlign::Right);

  rr::ui::Button& back = Press("btngotothemain", screen, Vec2(1, 1), Vec2(-110, -90), Vec2(170, 120), "BACK", 46, c::kBerry);

  rr::ui::Button& heroes = Press("btnbuycharacter", deck, Vec2(0.5f, 1), Vec2(-250, -70), Vec2(460, 110), "CHARACTERS", 48,
                                 c::kSea);
  rr::ui::Button& boardsTab = Press("btnbuyboard", deck, Vec2(0.5f, 1), Vec2(250, -70), Vec2(460, 110), "BOARDS", 48,
                                    c::kSea);

  GameObject& holder = Box("panebuyall", screen, Vec2(0.5f, 0), Vec2(0.5f), Vec2(0, kListY), Vec2(1080, kListHeight));
  auto& scroll = holder.AddComponent<rr::ui::ScrollView>();
  scroll.setHorizontal(true);
  scroll.setSnapToEntries(true);
  shop.panebuyall = &holder;

  GameObject& boardList = List("panebuyvan", holder, static_cast<int>(std::size(kBoards)));
  GameObject& characterList = List("panebuycharacter", holder, static_cast<int>(std::size(kCharacters)));
  // The character list covers the board list behind it.
  Card(characterList, Rgb(c::kNight), 0);
  for (int i = 0; i < static_cast<int>(std::size(kBoards)); ++i)
    ListEntry(boardList, kBoards[i], i, shop, scroll, false);
  for (int i = 0; i < static_cast<int>(std::size(kCharacters)); ++i)
    ListEntry(characterList, kCharacters[i], i, shop, scroll, true);
  scroll.setContent(&rr::ui::RectTransform::Of(characterList));
  shop.tranformlist = &boardList;
  shop.tranformlistcharacter = &characterList;
  shop.panebuyvan = &boardList;
  shop.panebuycharacter = &characterList;

  // The mark: a notch over the list's centre.
  GameObject& mark = Box("Objectcheck", screen, Vec2(0.5f, 0), Vec2(0.5f), Vec2(0, kListY), Vec2(12, 12));
  shop.Objectcheck = &mark;
  GameObject& notch = Box("Objectcheck_notch", screen, Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0, kListY + kListHeight / 2 - 44),
                          Vec2(36, 36));
  Card(notch, Rgb(c::kSun), 8).setRaycastTarget(false);

  rr::ui::Button& buy = Press("btnbuyshop", deck, Vec2(0.5f, 0), Vec2(0, 120), Vec2(640, 170), "", 0, c::kLeaf);
  shop.cost = &Label("cost", buy.gameObject(), Vec2(0.5f), Vec2(0, 4), Vec2(620, 150), "SELECTED", 80, c::kWhite);
  rr::Ref<game::Canvatbuyshop> shopRef(&shop);
  buy.AddListener([shopRef] {
    if (game::Canvatbuyshop* s = shopRef.get()) s->ClicBuyvan();
  });
  heroes.AddListener([shopRef] {
    if (game::Canvatbuyshop* s = shopRef.get()) s->BTNbuyCharacter();
  });
  boardsTab.AddListener([shopRef] {
    if (game::Canvatbuyshop* s = shopRef.get()) s->BTNbuyvan();
  });

  auto& watcher = holder.AddComponent<ShopListWatcher>();
  watcher.shop = &shop;
  watcher.scroll = &scroll;

  std::vector<rr::Ref<GameObject>> previews;
  GameObject* menu = ui.panelmain.get();
  GameObject& view = BuildView(ui, menu ? *menu : canvas, screen, previews);
  shop.playeritemCharacter = view.FindChild("ShopView_stage/playeritemCharacter");
  shop.playeritem = view.FindChild("ShopView_stage/playeritem_tilt/playeritem");
  watcher.boardsShown = view.FindChild("ShopView_stage/playeritem_tilt");
  rr::Ref<GameObject> viewRef(&view);
  back.AddListener([viewRef] {
    if (GameObject* v = viewRef.get())
      if (auto* flip = v->GetComponent<game::Showandhide>()) flip->gotothemain();
  });
  // Back on the menu, its state is put straight: PLAY shown, the upgrades shop and the head start put away.
  back.AddListener([&ui] { ui.Again(); });
  screen.SetActive(false);
  return view;
}

// A null view, or one without a Showandhide, is passed over and the screen stays as it is.
void OpenCharacterShop(GameObject* view) {
  if (!view) return;
  if (auto* flip = view->GetComponent<game::Showandhide>()) flip->backcameratobehigh();
}

}  // namespace content
