/*
 * Builds the "ghost" object with its game::Ghost component, then the two things the player sees of
 * it: a tinted character under that object and a gap card in the HUD. Both are left inactive, and
 * the component holds pointers to them. A state dump entry reads the same component back through
 * its static instance.
 */
#include "content/GhostContent.h"

#include <vector>

#include "content/CharacterModels.h"
#include "content/InterfaceKit.h"
#include "platform/engine/Animator.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/StateDump.h"
#include "replay/Ghost.h"
#include "track/WorldOrigin.h"

namespace content {

namespace {

using rr::GameObject;
using rr::Vec2;
using namespace content::ui;
namespace c = content::ui::colour;
using HAlign = rr::ui::Text::HAlign;

// Pale and glassy, so that it never reads as a second player or an obstacle.
constexpr uint32_t kGhostTint = 0xBDE8FF;
constexpr float kGhostAlpha = 0.5f;
constexpr int kGhostLook = 0;

void buildFigure(game::Ghost& ghost) {
  GameObject& holder = GameObject::Create("ghostrunner", &ghost.gameObject());
  CharacterParts parts = BuildCharacter(holder, kGhostLook);
  // Not the character of that name: what looks characters up by name finds the runner's own.
  parts.model->setName("ghostrunner_figure");
  std::vector<rr::MeshRenderer*> renderers;
  // Inactive children are included, so a part that is hidden now still has the ghost's look if it
  // is shown later.
  holder.GetComponentsInChildren(renderers, /*includeInactive=*/true);
  for (rr::MeshRenderer* r : renderers) {
    r->material.color = rr::Material::ColorFromRgb(kGhostTint, kGhostAlpha);
    r->material.emission = rr::Vec3(0.35f, 0.45f, 0.55f);
    r->castsShadow = false;
  }
  if (auto* animator = parts.model->GetComponent<rr::Animator>()) animator->SetBool("play", true);
  holder.SetActive(false);
  ghost.figure = &holder;
}

// Under the card of how far the best still is, in the same column.
void buildCard(game::Ghost& ghost) {
  GameObject* hud = GameObject::Find("panelcoin");
  // Without the HUD the ghost has no card and gapText is left unset, which is why the state dump
  // tests it before reading.
  if (!hud) return;
  // The HUD's gapcard starts at -330 and is 110 high, so it ends at -440; -455 leaves a gap of 15
  // below it.
  GameObject& card = Box("ghostcard", *hud, Vec2(1, 1), Vec2(1, 1), Vec2(-30, -455), Vec2(380, 110));
  Card(card, Rgb(c::kNight, 0.72f), 36).setRaycastTarget(false);
  Label("ghostlabel", card, Vec2(0, 0.5f), Vec2(24, 0), Vec2(120, 80), "GHOST", 26, kGhostTint, true, HAlign::Left);
  ghost.gapText = &Label("ghostgap", card, Vec2(1, 0.5f), Vec2(-24, 0), Vec2(216, 100), "+0 m", 46, c::kWhite, true,
                         HAlign::Right);
  card.SetActive(false);
  ghost.card = &card;
}

}  // namespace

void BuildGhost() {
  GameObject& root = GameObject::Create("ghost");
  game::Ghost& ghost = root.AddComponent<game::Ghost>();
  buildFigure(ghost);
  buildCard(ghost);
  // Captures nothing and looks the ghost up on each call, so the registered entry holds no
  // reference to this scene's object.
  rr::StateDump::Register("ghost", [] {
    const game::Ghost* g = game::Ghost::instance;
    if (!g || !g->racing() || !g->figure) return nlohmann::json{{"racing", false}};
    const rr::Vec3 at = g->figure->transform().position();
    // The origin's offset is added back to the scene z: with an offset of 300, a figure at z 12 is
    // reported at 312.
    return nlohmann::json{{"racing", true}, {"gap", g->gap()}, {"position", {at.x, at.y, game::WorldOrigin::offsetZ() + at.z}},
                          {"shown", g->gapText ? g->gapText->text() : std::string()}};
  });
}

}  // namespace content
