#include "content/MysteryBox.h"

#include "content/InterfaceKit.h"
#include "content/MysteryBoxRig.h"
#include "content/sound/SoundCue.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/UiBoxEffct.h"

namespace content {

using rr::GameObject;
using rr::Vec2;
using namespace content::ui;
namespace c = content::ui::colour;

namespace {

// One spark: a small bright dot that flies off and fades with its life.
rr::Prefab SparkTemplate() {
  // The function in the prefab sets up a spark from a bare object, so the name, tag, layout and
  // look all have to be given here.
  return rr::Prefab{"boxspark", [](GameObject& o) {
                      o.setName("boxspark");
                      o.setTag("bum");
                      rr::ui::RectTransform::Of(o).Place(Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(26));
                      Card(o, Rgb(0xFFE66D), 13).setRaycastTarget(false);
                      o.AddComponent<game::UiBoxEffct>();
                    }};
}

}  // namespace

void BuildMysteryBox(GameObject& popups, game::UImanager& ui) {
  GameObject& panel = Panel("panelbox", popups, Rgb(c::kNight));
  ui.panelbox = &panel;
  Label("box_title", panel, Vec2(0.5f, 1), Vec2(0, -200), Vec2(1000, 150), "MYSTERY BOX", 120, c::kSun);

  GameObject& stage = Box("box_stage", panel, Vec2(0.5f), Vec2(0.5f), Vec2(0, 60), Vec2(700, 700));

  // The sparks burst from behind the box.
  GameObject& sparks = Box("imgshow", stage, Vec2(0.5f), Vec2(0.5f), Vec2(0, 40), Vec2(10));
  auto& emitter = sparks.AddComponent<game::UiBoxEffct>();
  emitter.intance = SparkTemplate();
  sparks.SetActive(false);
  ui.showieffcts = &sparks;

  // Tapping the box opens it.
  rr::ui::Button& tap = Press("btnopenbox", stage, Vec2(0.5f), Vec2(0), Vec2(460, 460), "", 10, c::kNight);
  if (auto* back = tap.GetComponent<rr::ui::Image>()) back->setColor(Rgb(0, 0.01f));
  if (GameObject* lip = tap.gameObject().FindChild("btnopenbox_lip")) lip->SetActive(false);
  tap.AddListener([&ui] { ui.tabtothebox(); });

  // The box is the one on the track, pictured in two parts: the lid (its top and bow) lies over the
  // body where the rig holds it when shut, and lifts off when the box opens.
  GameObject& body = Box("box_body", stage, Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(440));
  Picture("box_body_picture", body, Vec2(0.5f), Vec2(0), 440, "mysterybox-body");
  GameObject& lid = Box("box_lid", stage, Vec2(0.5f), Vec2(0.5f), Vec2(0, MysteryBoxRig::kLidRest), Vec2(440, 120));
  Picture("box_lid_picture", lid, Vec2(0.5f), Vec2(0, -MysteryBoxRig::kLidRest), 440, "mysterybox-lid");

  auto& rig = panel.AddComponent<MysteryBoxRig>();
  rig.body = &body;
  rig.lid = &lid;
  auto& animator = ui.gameObject().AddComponent<rr::Animator>();
  animator.SetBool("box", false);
  animator.SetBool("open", false);
  animator.setRig(&rig);
  // The box opens while the game stands still as well.
  animator.setUpdateMode(rr::Animator::UpdateMode::Unscaled);
  animator.setEnabled(false);

  ui.yourrandumitembox = &Label("yourrandumitembox", panel, Vec2(0.5f, 0), Vec2(0, 560), Vec2(1000, 130), "", 100,
                                c::kSun);
  // The prize shows with the pickup's chime.
  ui.yourrandumitembox->gameObject().AddComponent<SoundCue>();
  ui.yourrandumitembox->gameObject().SetActive(false);
  ui.showtexbox = &Label("showtexbox", panel, Vec2(0.5f, 0), Vec2(0, 450), Vec2(1000, 80), "Tap the box to open it!",
                         54, c::kWhite, false);

  rr::ui::Button& close = Press("btnclosebox", panel, Vec2(0.5f, 0), Vec2(0, 220), Vec2(560, 170), "COLLECT", 80,
                                c::kLeaf);
  close.AddListener([&ui] { ui.tabtoclosebox(); });
  panel.SetActive(false);
}

}  // namespace content
