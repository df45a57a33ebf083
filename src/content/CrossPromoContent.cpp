/*
 * Builds four cross-promotion views in code (full-screen panel, banner strip, launch splash and
 * icon) and places three of them in scenes. Each view is offered as a prefab whose build function
 * receives a root object, renames and lays it out, adds the widgets, then attaches the component
 * that runs the view and connects its pictures and taps. Each build function keeps its own static
 * count of copies for naming, and all banners share one cached set of background textures.
 */
#include "content/CrossPromoContent.h"

#include <string>

#include "ads/crossPromo_IconAd.h"
#include "ads/crossPromo_pannel.h"
#include "ads/crossPromo_splashAd.h"
#include "ads/crosspromobanner.h"
#include "ads/crosspromostart.h"
#include "content/InterfaceKit.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TextureRegistry.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/DonDestroi.h"

namespace content {

namespace {

using rr::GameObject;
using rr::Vec2;
namespace names = crosspromo_names;

constexpr int kLaunchSplashOrder = 800;

// " 2", " 3", … for the second and later copies of one view.
std::string suffix(int& made) {
  // The count goes up before the test, so a counter at 0 gives an empty suffix and the next call
  // gives " 2". Nothing resets it, so a view built again later gets a new number and only the
  // first copy bears the bare name.
  ++made;
  return made == 1 ? std::string() : " " + std::to_string(made);
}

// `B` is C or a base of it: the rotators' close() is their shared base's.
template <class C, class B>
void onClick(rr::ui::Button& button, C& component, void (B::*operation)()) {
  // The listener keeps a Ref and resolves it at each tap, so a tap that finds no component does
  // nothing. The separate B is needed because a pointer to an inherited method has the base's
  // type; with C alone, deduction would get two different answers and fail to compile.
  rr::Ref<C> target(component);
  button.AddListener([target, operation] {
    if (C* c = target.get()) (c->*operation)();
  });
}

// A picture box that is also the tap target.
rr::ui::Image& pictureButton(const std::string& name, GameObject& parent, Vec2 anchor, Vec2 pos, Vec2 size) {
  GameObject& o = ui::Box(name, parent, anchor, Vec2(0.5f), pos, size);
  rr::ui::Image& image = ui::Card(o, ui::Rgb(ui::colour::kWhite), 24);
  // The Button must sit on the same object as the returned Image: callers fetch it from there with
  // GetComponent and dereference it unchecked.
  o.AddComponent<rr::ui::Button>();
  return image;
}

// A soft vertical gradient in two colours.
rr::Texture gradient(uint32_t top, uint32_t bottom) {
  rr::Texture t;
  t.width = 4;
  t.height = 32;
  t.pixels.resize(static_cast<size_t>(t.width * t.height * 4));
  for (int y = 0; y < t.height; ++y) {
    // Row 0 takes the bottom colour and the last row the top one. The division needs a height
    // above 1.
    const float k = static_cast<float>(y) / static_cast<float>(t.height - 1);
    for (int x = 0; x < t.width; ++x) {
      uint8_t* p = &t.pixels[static_cast<size_t>((y * t.width + x) * 4)];
      for (int c = 0; c < 3; ++c) {
        // The shifts are 16, 8 and 0 for red, green and blue. Here a is the bottom colour's
        // channel and b the top's: from 0xE63946 up to 0xFF8A5B, red runs from 230 in row 0 to 255
        // in row 31.
        const float a = static_cast<float>((bottom >> (16 - 8 * c)) & 0xFF);
        const float b = static_cast<float>((top >> (16 - 8 * c)) & 0xFF);
        p[c] = static_cast<uint8_t>(a + (b - a) * k);
      }
      p[3] = 255;
    }
  }
  return t;
}

void buildPanel(GameObject& root) {
  static int made = 0;
  const std::string s = suffix(made);
  root.setName(names::kPanel + s);
  rr::ui::RectTransform::Of(root).Stretch();
  ui::Panel("CrossPromoBack" + s, root, ui::Rgb(ui::colour::kInk, 0.8f));
  GameObject& card = ui::Box("CrossPromoCard" + s, root, Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(940, 1100));
  ui::Card(card, ui::Rgb(ui::colour::kSea), 50);
  ui::Label("CrossPromoTitle" + s, card, Vec2(0.5f, 1), Vec2(0, -110), Vec2(800, 120), "More free games", 72);
  rr::ui::Image& header = pictureButton(names::kPanelHeader + s, card, Vec2(0.5f), Vec2(0, 40), Vec2(840, 420));
  ui::Label("CrossPromoHint" + s, card, Vec2(0.5f, 0), Vec2(0, 250), Vec2(800, 80), "Tap the picture to get it", 44);
  rr::ui::Button& close =
      ui::Press(names::kPanelClose + s, card, Vec2(0.5f, 0), Vec2(0, 120), Vec2(400, 130), "Close", 56, ui::colour::kBerry);

  auto& panel = root.AddComponent<game::crossPromo_pannel>();
  // The field named button takes the picture's Image; the tap itself comes from the Button on the
  // same object, connected below.
  panel.button = rr::Ref<rr::ui::Image>(header);
  onClick(*header.GetComponent<rr::ui::Button>(), panel, &game::crossPromo_pannel::BannerClick);
  onClick(close, panel, &game::crossPromo_pannel::close);
}

void buildBanner(GameObject& root) {
  static int made = 0;
  const std::string s = suffix(made);
  root.setName(names::kBanner + s);
  // Anchor and pivot are both the bottom centre, so the strip covers the band from 40 to 220 above
  // its parent's lower edge.
  rr::ui::RectTransform::Of(root).Place(Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0, 40), Vec2(1000, 180));
  const std::vector<int>& backgrounds = CrossPromoBannerBackgrounds();
  rr::ui::Image& image = pictureButton(names::kBannerImage + s, root, Vec2(0.5f), Vec2(0), Vec2(1000, 180));
  // The first gradient shows from the start, while the component receives the whole list.
  if (!backgrounds.empty()) image.setTexture(backgrounds.front());
  ui::Label("CrossPromoBannerText" + s, root, Vec2(0.5f), Vec2(0), Vec2(900, 100), "New free games: tap to play", 52);

  auto& banner = root.AddComponent<game::crosspromobanner>();
  banner.banner = rr::Ref<rr::ui::Image>(image);
  banner.bgs = backgrounds;
  onClick(*image.GetComponent<rr::ui::Button>(), banner, &game::crosspromobanner::BannerClick);
}

void buildSplash(GameObject& root) {
  static int made = 0;
  const std::string s = suffix(made);
  root.setName(names::kSplash + s);
  rr::ui::RectTransform::Of(root).Stretch();
  ui::Panel("CrossPromoSplashBack" + s, root, ui::Rgb(ui::colour::kNight, 0.95f));
  rr::ui::Image& picture = pictureButton(names::kSplashPicture + s, root, Vec2(0.5f), Vec2(0, 200), Vec2(960, 640));
  GameObject& iconBox = ui::Box(names::kSplashIcon + s, root, Vec2(0.5f), Vec2(0.5f), Vec2(-300, -300), Vec2(220, 220));
  rr::ui::Image& icon = ui::Card(iconBox, ui::Rgb(ui::colour::kWhite), 40);
  // The icon takes no taps itself; in this view the picture and the X are what carry listeners.
  icon.setRaycastTarget(false);
  // The name starts empty and stays blank until something sets the text through Game_Name.
  rr::ui::Text& title = ui::Label(names::kSplashName + s, root, Vec2(0.5f), Vec2(120, -300), Vec2(560, 120), "", 64);
  rr::ui::Button& close =
      ui::Press(names::kSplashClose + s, root, Vec2(1, 1), Vec2(-110, -300), Vec2(140, 140), "X", 70, ui::colour::kBerry);

  auto& splash = root.AddComponent<game::crossPromo_splashAd>();
  splash.button = rr::Ref<rr::ui::Image>(picture);
  splash.Game_Icon = rr::Ref<rr::ui::Image>(icon);
  splash.Game_Name = rr::Ref<rr::ui::Text>(title);
  onClick(*picture.GetComponent<rr::ui::Button>(), splash, &game::crossPromo_splashAd::BannerClick);
  onClick(close, splash, &game::crossPromo_splashAd::close);
}

void buildIcon(GameObject& root) {
  static int made = 0;
  const std::string s = suffix(made);
  root.setName(names::kIcon + s);
  // By default the icon sits halfway up the right edge, 30 in from it; a caller may place it again
  // after instantiating.
  rr::ui::RectTransform::Of(root).Place(Vec2(1, 0.5f), Vec2(1, 0.5f), Vec2(-30, 0), Vec2(180, 180));
  rr::ui::Image& image = pictureButton(names::kIconImage + s, root, Vec2(0.5f), Vec2(0), Vec2(180, 180));
  auto& icon = root.AddComponent<game::crossPromo_IconAd>();
  icon.button = rr::Ref<rr::ui::Image>(image);
  onClick(*image.GetComponent<rr::ui::Button>(), icon, &game::crossPromo_IconAd::BannerClick);
}

}  // namespace

const std::vector<int>& CrossPromoBannerBackgrounds() {
  static std::vector<int> ids;
  // The cached ids count only while every one still resolves in the registry. On the first call,
  // or once a single texture is gone, all three gradients are registered anew and the ids
  // replaced. Callers get a reference to this static list, so its contents can change with a later
  // call.
  bool present = !ids.empty();
  for (int id : ids) present = present && rr::TextureRegistry::Get(id) != nullptr;
  if (!present) {
    ids = {rr::TextureRegistry::Add(gradient(0xFF8A5B, 0xE63946)), rr::TextureRegistry::Add(gradient(0x4CC9F0, 0x1D4E89)),
           rr::TextureRegistry::Add(gradient(0xB8F35A, 0x2BB673))};
  }
  return ids;
}

void BuildLaunchCrossPromotion() {
  GameObject& canvas = GameObject::Create("CrossPromoCanvas");
  // Over every screen of the game, under the house adverts.
  canvas.AddComponent<rr::ui::Canvas>().setSortingOrder(kLaunchSplashOrder);
  canvas.AddComponent<game::DonDestroi>();
  // The splash is a child of this canvas, so it shares the canvas's sorting order and its
  // lifetime.
  rr::Instantiate(CrossPromoSplashPrefab(), &canvas);
  // On the kept canvas, so that its 3 s wait outlives a quick load.
  GameObject::Create("crosspromostart", &canvas).AddComponent<game::crosspromostart>();
}

// In the menu's top right corner, beside the best score.
void PlaceCrossPromoIcon(GameObject& menu) {
  GameObject& icon = rr::Instantiate(CrossPromoIconPrefab(), &menu);
  // This must follow Instantiate, since it replaces the placement made by the icon's build
  // function. The icon then spans 200 to 380 below the top edge.
  rr::ui::RectTransform::Of(icon).Place(Vec2(1, 1), Vec2(1, 1), Vec2(-30, -200), Vec2(180, 180));
}

void PlaceCrossPromoBanner(GameObject& panel) { rr::Instantiate(CrossPromoBannerPrefab(), &panel); }

// A prefab here is just a name and a build function, so making one creates no objects. The build
// function renames the root, so look a view up by its crosspromo_names entry, not by the prefab's
// name.
rr::Prefab CrossPromoPanelPrefab() { return {"crosspromo", &buildPanel}; }
rr::Prefab CrossPromoBannerPrefab() { return {"crosspromobanner", &buildBanner}; }
rr::Prefab CrossPromoSplashPrefab() { return {"crosspromosplash", &buildSplash}; }
rr::Prefab CrossPromoIconPrefab() { return {"crosspromoicon", &buildIcon}; }

}  // namespace content
