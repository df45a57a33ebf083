#include "content/ReplayLabel.h"

#include "content/InterfaceKit.h"
#include "platform/engine/ui/Canvas.h"

namespace content {
namespace {
// Above the adverts and the launch splash: nothing of the replayed game covers it.
constexpr int kReplayLabelOrder = 1000;
}  // namespace

rr::GameObject& BuildReplayLabel() {
  using namespace ui;
  namespace c = ui::colour;
  rr::GameObject& canvas = rr::GameObject::Create("replay_label");
  canvas.AddComponent<rr::ui::Canvas>().setSortingOrder(kReplayLabelOrder);
  // Kept across the replayed game's scene loads until the replay is over.
  canvas.DontDestroyOnLoad();
  // Along the bottom, clear of the HUD's cards and the tutorial's hints at the top.
  rr::GameObject& band = Box("replay_band", canvas, rr::Vec2(0.5f, 0), rr::Vec2(0.5f, 0), rr::Vec2(0, 60),
                             rr::Vec2(560, 190));
  Card(band, Rgb(c::kBerry, 0.9f), 50).setRaycastTarget(false);
  Label("replay_title", band, rr::Vec2(0.5f, 1), rr::Vec2(0, -70), rr::Vec2(520, 110), "REPLAY", 96, c::kWhite);
  Label("replay_skip", band, rr::Vec2(0.5f, 0), rr::Vec2(0, 36), rr::Vec2(520, 50), "Tap to skip", 40, c::kWhite,
        false);
  return canvas;
}

}  // namespace content
