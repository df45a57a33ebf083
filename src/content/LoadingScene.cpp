/*
 * Puts together the launch screen: the adverts, a camera, and a canvas with an opaque panel, a
 * progress bar and a percentage, with the title on top. The Loading component comes last, because
 * it is handed the bar's fill and the percentage text, which must exist by then.
 */
#include "content/LoadingScene.h"

#include "content/AdsContent.h"
#include "content/CrossPromoContent.h"
#include "content/InterfaceKit.h"
#include "content/IntroTitle.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ui/Canvas.h"
#include "ui/Loading.h"

namespace content {

namespace {

using rr::GameObject;
using rr::Vec2;
using namespace ui;
namespace c = ui::colour;

}  // namespace

void BuildLoadingScene() {
  BuildAds();
  GameObject& lens = GameObject::Create("Main Camera");
  // Camera lookups such as SceneCamera match on this tag as well as on the component.
  lens.setTag("MainCamera");
  lens.AddComponent<rr::Camera>();

  GameObject& canvas = GameObject::Create("Canvas");
  canvas.AddComponent<rr::ui::Canvas>();
  GameObject& panel = Panel("panelloadingscene", canvas, Rgb(c::kNight));
  Label("loadingscene_tagline", panel, Vec2(0.5f, 0.66f), Vec2(0), Vec2(1000, 80), "Run the rails. Dodge the trains.",
        50, c::kSky, false);

  GameObject& bar = Box("loadingscene_bar", panel, Vec2(0.5f, 0.22f), Vec2(0.5f), Vec2(0), Vec2(840, 70));
  Card(bar, Rgb(c::kInk, 0.7f), 35).setRaycastTarget(false);
  // Despite its name this holds a plain Image, and progress shows through its fill amount. The
  // inset of 8 leaves it 54 high, so 27 rounds its ends.
  GameObject& fillObject = Fill("slider", bar, 8);
  rr::ui::Image& fill = Card(fillObject, Rgb(c::kSun), 27);
  fill.setRaycastTarget(false);
  fill.setFillAmount(0);
  rr::ui::Text& percent = Label("progressText", panel, Vec2(0.5f, 0.22f), Vec2(0, 100), Vec2(600, 90), "0%", 70, c::kWhite);

  // Created after the panel on the same canvas, so the letters draw over its opaque back.
  BuildIntroTitle(canvas);
  BuildLaunchCrossPromotion();

  auto& loading = GameObject::Create("Loading").AddComponent<game::Loading>();
  loading.slider = &fill;
  loading.progressText = &percent;
}

}  // namespace content
