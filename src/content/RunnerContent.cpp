/*
 * Assembles the player: a physics body with the Playermuving script, a model with its props for
 * each character, and the items worn on the runner itself. Small meshes are built once and shared
 * by id, and the objects made are handed to the script through its fields. The order matters: the
 * script comes first, then the shared foot anchors, then the characters whose rigs take those
 * anchors. A separate function registers state dumps that read the live runner and the power-up
 * flags whenever a dump is taken.
 */
#include "content/RunnerContent.h"

#include <string>

#include <nlohmann/json.hpp>

#include "content/BoardModels.h"
#include "content/CharacterModels.h"
#include "content/SneakersSpring.h"
#include "platform/engine/CapsuleCollider.h"
#include "platform/engine/Material.h"
#include "platform/engine/MeshBuilder.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/SphereCollider.h"
#include "platform/engine/StateDump.h"
#include "runner/Playermuving.h"
#include "runner/Powerup.h"
#include "runner/SwipeControls.h"
#include "runner/checkposisonplayer.h"
#include "runner/input.h"
#include "track/Manageritem.h"
#include "track/WorldOrigin.h"

namespace content {

namespace {

using game::Playermuving;

rr::Vec4 C(uint32_t rgb, float alpha = 1) { return rr::Material::ColorFromRgb(rgb, alpha); }

// --- Props -----------------------------------------------------------------------------------

rr::MeshId cached(rr::MeshId& slot, rr::Mesh (*build)()) {
  // The slot doubles as the "already built" mark: the first call builds and stores the mesh, and
  // later calls return the same id, so building the runner again adds no second copy.
  if (slot == rr::kNoMesh) slot = rr::Mesh::Add(build());
  return slot;
}

rr::Mesh magnetMesh() {
  rr::MeshBuilder b;
  b.Box({-0.09f, -0.12f, 0}, {0.07f, 0.22f, 0.08f}, C(0xE63946));
  b.Box({0.09f, -0.12f, 0}, {0.07f, 0.22f, 0.08f}, C(0xE63946));
  // The bridge is 0.25 wide to end flush with the arms: each is centred at 0.09 and 0.07 wide, so
  // its outer side lies at 0.09 + 0.035 = 0.125.
  b.Box({0, 0.0f, 0}, {0.25f, 0.07f, 0.08f}, C(0xE63946));
  // The tips continue the arms without a gap: the arms end at -0.12 - 0.11 = -0.23, where the tips
  // begin at -0.26 + 0.03.
  b.Box({-0.09f, -0.26f, 0}, {0.07f, 0.06f, 0.08f}, C(0xDDDDDD));
  b.Box({0.09f, -0.26f, 0}, {0.07f, 0.06f, 0.08f}, C(0xDDDDDD));
  return b.Build();
}

rr::Mesh sprayCanMesh() {
  rr::MeshBuilder b;
  b.Cylinder({0, -0.08f, 0.03f}, 0.045f, 0.2f, C(0x06D6A0), 8);
  b.Cylinder({0, 0.04f, 0.03f}, 0.03f, 0.04f, C(0xFFFFFF), 6);
  return b.Build();
}

rr::Mesh longJetpackMesh() {
  rr::MeshBuilder b;
  b.Cylinder({-0.1f, 0, -0.05f}, 0.09f, 0.42f, C(0xC0C0C0), 8);
  b.Cylinder({0.1f, 0, -0.05f}, 0.09f, 0.42f, C(0xC0C0C0), 8);
  // The nose starts where the tank stops, at 0.21 = 0.26 - 0.05, and narrows from the tank's
  // radius of 0.09 to 0.02 at the top.
  b.Cylinder({-0.1f, 0.26f, -0.05f}, 0.09f, 0.1f, C(0xE63946), 8, 0.02f);
  b.Cylinder({0.1f, 0.26f, -0.05f}, 0.09f, 0.1f, C(0xE63946), 8, 0.02f);
  // The flame is thin at the bottom and wide at the top, and reaches 0.01 into the tank (-0.2
  // against -0.21), so no gap shows.
  b.Cylinder({-0.1f, -0.3f, -0.05f}, 0.02f, 0.2f, C(0xFFB703), 6, 0.08f);  // flames
  b.Cylinder({0.1f, -0.3f, -0.05f}, 0.02f, 0.2f, C(0xFFB703), 6, 0.08f);
  return b.Build();
}

rr::Mesh shortJetpackMesh() {
  rr::MeshBuilder b;
  b.Box({0, 0, 0}, {0.34f, 0.4f, 0.16f}, C(0xFFB703));
  b.Cylinder({0, -0.28f, 0}, 0.03f, 0.18f, C(0xFF6D00), 6, 0.09f);
  return b.Build();
}

rr::Mesh sneakerMesh() {
  rr::MeshBuilder b;
  b.Box({0, 0.05f, 0}, {0.2f, 0.12f, 0.34f}, C(0x70E000));
  // The sole is 0.01 wider and longer than the shoe and reaches 0.005 below it, so their faces
  // never share a plane and flicker.
  b.Box({0, 0.0f, 0}, {0.21f, 0.03f, 0.35f}, C(0xFFFFFF));
  b.Box({0.11f, 0.1f, -0.08f}, {0.02f, 0.1f, 0.16f}, C(0xFFFFFF));  // the wing
  b.Box({-0.11f, 0.1f, -0.08f}, {0.02f, 0.1f, 0.16f}, C(0xFFFFFF));
  return b.Build();
}

rr::Mesh flashMesh() {
  rr::MeshBuilder b;
  b.Disc({0, 0, 0}, 0.9f, C(0xFFF3B0, 0.55f), 20, true);
  return b.Build();
}

// The position is local to the parent. With kNoMesh the result is a bare anchor that only marks a
// place or holds children; `visible` switches the whole object, children included.
rr::GameObject& prop(const std::string& name, rr::GameObject& parent, const rr::Vec3& at, rr::MeshId mesh,
                     bool visible) {
  rr::GameObject& o = rr::GameObject::Create(name, &parent);
  o.transform().setLocalPosition(at);
  if (mesh != rr::kNoMesh) o.AddComponent<rr::MeshRenderer>(mesh, rr::Material{});
  o.SetActive(visible);
  return o;
}

// The board holder a character's hoverboard carries, by the character's key.
std::string holderName(const std::string& key) {
  // These pairs follow no pattern (nvchinhblue goes to a "girl" name), so they are spelled out.
  // Each name must match an entry of holderField letter for letter.
  if (key == "nvchinh") return "vantranform";
  if (key == "nvgau") return "vantranformgau";
  if (key == "nvgirl") return "vantranformgirl";
  if (key == "nvgirlmodel") return "vantranformgirlmodel";
  if (key == "nvgirlyellow") return "vantranformgirlyellow";
  if (key == "nvchinhblue") return "vantranformgirlblue";
  if (key == "nvgirlmodelpurple") return "vantranformgirlpurple";
  if (key == "nvgaugreen") return "vantranformgirlgreen";
  // Any other key is appended unchanged: "cat" gives "vantranformcat". A new character therefore
  // needs a field and a table entry under that name.
  return "vantranform" + key;
}

// Finds the script's field for a holder by name and returns its address, so that the caller can
// assign it, or null for an unknown name. "vantranformdown" belongs to no character but to the
// runner's own board; BuildRunner dereferences that result unchecked, so the entry must stay.
rr::Ref<rr::GameObject>* holderField(Playermuving& p, const std::string& name) {
  struct Entry {
    const char* name;
    rr::Ref<rr::GameObject> Playermuving::*field;
  };
  static const Entry kFields[] = {
      {"vantranform", &Playermuving::vantranform},
      {"vantranformgau", &Playermuving::vantranformgau},
      {"vantranformgirl", &Playermuving::vantranformgirl},
      {"vantranformgirlmodel", &Playermuving::vantranformgirlmodel},
      {"vantranformgirlyellow", &Playermuving::vantranformgirlyellow},
      {"vantranformgirlblue", &Playermuving::vantranformgirlblue},
      {"vantranformgirlpurple", &Playermuving::vantranformgirlpurple},
      {"vantranformgirlgreen", &Playermuving::vantranformgirlgreen},
      {"vantranformprincess1", &Playermuving::vantranformprincess1},
      {"vantranformprincess2", &Playermuving::vantranformprincess2},
      {"vantranformprincess3", &Playermuving::vantranformprincess3},
      {"vantranformprincess4", &Playermuving::vantranformprincess4},
      {"vantranformsanta", &Playermuving::vantranformsanta},
      {"vantranformcat", &Playermuving::vantranformcat},
      {"vantranformdog", &Playermuving::vantranformdog},
      {"vantranformowl", &Playermuving::vantranformowl},
      {"vantranformturtle", &Playermuving::vantranformturtle},
      {"vantranformgirl1", &Playermuving::vantranformgirl1},
      {"vantranformboy1", &Playermuving::vantranformboy1},
      {"vantranformgirl2", &Playermuving::vantranformgirl2},
      {"vantranformboy2", &Playermuving::vantranformboy2},
      {"vantranformgirl3", &Playermuving::vantranformgirl3},
      {"vantranformboy3", &Playermuving::vantranformboy3},
      {"vantranformgirl4", &Playermuving::vantranformgirl4},
      {"vantranformboy4", &Playermuving::vantranformboy4},
      {"vantranformlycan", &Playermuving::vantranformlycan},
      {"vantranformvampire", &Playermuving::vantranformvampire},
      {"vantranformdown", &Playermuving::vantranformdown},
  };
  for (const Entry& e : kFields)
    if (name == e.name) return &(p.*e.field);
  return nullptr;
}

// The first character's prop has no number: 0 gives "magnet", 3 gives "magnet3".
std::string numbered(const char* base, int i) { return i == 0 ? std::string(base) : base + std::to_string(i); }

// --- The characters --------------------------------------------------------------------------

struct PropMeshes {
  rr::MeshId magnet = rr::kNoMesh, spray = rr::kNoMesh, longJetpack = rr::kNoMesh;
};

// A foot anchor under a leg, placed so that the sneaker the game puts at anchor + offset sits on
// the shoe.
rr::GameObject& footAnchor(const char* name, rr::GameObject& leg, float footDrop, float scale, const rr::Vec3& offset) {
  // The offset is divided by the scale because the anchor lives in the leg's scaled space. An
  // offset of 0.2 under a scale of 0.8 becomes 0.25 here, which shows as 0.2 again.
  return prop(name, leg, rr::Vec3(0, -footDrop, 0.05f) - offset / scale, rr::kNoMesh, true);
}

// Builds each character under the runner and files its parts in the script under the same index as
// kCharacterKeys. The shared "girl" anchors must already be set, since the rigs take them here.
void buildCharacters(rr::GameObject& runner, Playermuving& p, const PropMeshes& meshes) {
  // Turns the menu spot into the runner's own space; a plain subtraction is enough because the
  // runner stands unturned at kRunnerStart.
  const rr::Vec3 modelLocal = kMenuModelSpot - kRunnerStart;
  for (int i = 0; i < Playermuving::kCharacters; ++i) {
    const std::string key = Playermuving::kCharacterKeys[i];
    CharacterParts c = BuildCharacter(runner, i);
    c.model->transform().setLocalPosition(modelLocal);
    c.model->transform().setLocalEulerAngles({0, kMenuModelYaw, 0});
    // Appended rather than indexed, so the list matches the arrays below only if it was empty
    // before the loop.
    p.Allplayer.emplace_back(c.model);

    rr::GameObject& board = prop("skate" + key, *c.model, {0, 0.05f, 0.02f}, rr::kNoMesh, true);
    rr::GameObject& holder = BuildBoardHolder(board, holderName(key));
    // A name missing from the table leaves the holder in the scene but no field pointing to it.
    if (rr::Ref<rr::GameObject>* field = holderField(p, holder.name())) *field = holder;
    p.skate[i] = board;
    p.magnet[i] = prop(numbered("magnet", i), *c.handRight, {0, -0.05f, 0.06f}, meshes.magnet, false);
    p.baycaodai[i] = prop(numbered("baycaodai", i), *c.back, {0, 0, -0.05f}, meshes.longJetpack, true);
    p.biinhxit[i] = prop(numbered("biinhxit", i), *c.handLeft, {0, 0, 0}, meshes.spray, true);

    const float s = LookOf(i).height;
    if (key == "nvchinh") {
      p.tagettranformgiayleft = footAnchor("tagettranformgiayleft", *c.legLeft, c.footDrop, s, {0.2f, 0, 0});
      p.tagettranformgiayright = footAnchor("tagettranformgiayright", *c.legRight, c.footDrop, s, {0.2f, 0, 0});
    } else if (key == "nvgau") {
      p.tagettranformgiayleftgau = footAnchor("tagettranformgiayleftgau", *c.legLeft, c.footDrop, s, {0.1f, 0, 0});
      // The two feet differ, 0.1 and 0.2; each must equal the offset the game adds for that foot.
      p.tagettranformgiayrightgau = footAnchor("tagettranformgiayrightgau", *c.legRight, c.footDrop, s, {0.2f, 0, 0});
    } else {
      // The anchors shared by all the others follow whichever of them is shown.
      c.rig->followLeft = p.tagettranformgiayleftgirl;
      c.rig->followRight = p.tagettranformgiayrightgirl;
      c.rig->followLeftOffset = {0.1f, 0, 0};
      // Unlike in footAnchor, these offsets are passed on undivided, and the right one also drops
      // by 0.03.
      c.rig->followRightOffset = {0.1f, -0.03f, 0};
    }
  }
}

}  // namespace

// Each call makes a new Player, companion and Controls object, but only the Player is returned.
// The other two are not its children, so destroying the Player leaves them standing.
rr::GameObject& BuildRunner() {
  static rr::MeshId magnetId = rr::kNoMesh, sprayId = rr::kNoMesh, longJetId = rr::kNoMesh, shortJetId = rr::kNoMesh,
                    sneakerId = rr::kNoMesh, flashId = rr::kNoMesh;
  const PropMeshes meshes{cached(magnetId, magnetMesh), cached(sprayId, sprayCanMesh),
                          cached(longJetId, longJetpackMesh)};

  rr::GameObject& runner = rr::GameObject::Create("Player");
  runner.setTag("Player");
  runner.transform().setPosition(kRunnerStart);
  auto& capsule = runner.AddComponent<rr::CapsuleCollider>();
  // The capsule's bottom lies at -0.08 - 0.885 = -0.965, just under the shared foot anchors at
  // -0.95.
  capsule.SetShape({0, -0.08f, 0}, 0.46f, 1.77f);
  auto& body = runner.AddComponent<rr::Rigidbody>();
  body.setMass(1);
  // Keeps collisions from tipping the capsule over.
  body.setFreezeRotation(true);
  auto& p = runner.AddComponent<Playermuving>();

  // The head only tells; it never blocks the roll.
  rr::GameObject& head = prop("head", runner, {0, 0.55f, 0}, rr::kNoMesh, true);
  auto& headCollider = head.AddComponent<rr::SphereCollider>();
  // The sphere spans 0.35 to 0.75 above the runner's centre, inside the top of the capsule.
  headCollider.setRadius(0.2f);
  headCollider.setIsTrigger(true);

  // The anchors every character but two share; created before the characters that drive them.
  p.tagettranformgiayleftgirl = prop("tagettranformgiayleftgirl", runner, {-0.1f, -0.95f, 0}, rr::kNoMesh, true);
  p.tagettranformgiayrightgirl = prop("tagettranformgiayrightgirl", runner, {0.1f, -0.95f, 0}, rr::kNoMesh, true);
  buildCharacters(runner, p, meshes);

  // Worn only with the power-up; the game fastens them to the selected character's feet.
  p.giayleft = prop("giayleft", runner, {-0.1f, -0.95f, 0}, cached(sneakerId, sneakerMesh), false);
  p.giayrigh = prop("giayrigh", runner, {0.1f, -0.95f, 0}, cached(sneakerId, sneakerMesh), false);
  // Needs the left sneaker to exist already; the right one gets no spring.
  BuildSneakersSpring(*p.giayleft.get());

  rr::GameObject& down = prop("downvan", runner, {0, -0.9f, 0.1f}, rr::kNoMesh, false);
  *holderField(p, "vantranformdown") = BuildBoardHolder(down, "vantranformdown");
  // The board's holder hangs under this object, which starts switched off, so switching downvan on
  // shows both together.
  p.downvan = down;
  p.baycao = prop("baycao", runner, {0, 0.15f, -0.3f}, cached(shortJetId, shortJetpackMesh), true);
  p.itemeffct = prop("itemeffct", runner, {0, 0.2f, 0}, cached(flashId, flashMesh), false);
  p.itemeffct->transform().setLocalEulerAngles({90, 0, 0});
  p.Rightcheck = prop("Rightcheck", runner, {1.6f, 0, 0}, rr::kNoMesh, true);
  p.LeftCheck = prop("LeftCheck", runner, {-1.6f, 0, 0}, rr::kNoMesh, true);

  // The companion that travels with the runner.
  rr::GameObject& companion = rr::GameObject::Create("checkdie");
  // Not a child of the runner, so it starts at the same point but does not move along by itself.
  companion.transform().setPosition(kRunnerStart);
  p.checkdie = companion;

  rr::GameObject& controls = rr::GameObject::Create("Controls");
  controls.AddComponent<game::SwipeControls>();
  controls.AddComponent<game::input>();
  return runner;
}

// The callbacks capture nothing and read static state when a dump is taken, so they may be
// registered before a runner exists and stay valid after it is replaced.
void RegisterRunnerState() {
  rr::StateDump::Register("runner", [] {
    nlohmann::json j;
    j["isplay"] = Playermuving::isplay;
    j["speedmuving"] = Playermuving::speedmuving;
    if (Playermuving* p = Playermuving::player) {
      const rr::Vec3 pos = p->transform().position();
      // A runner whose body is not set yet reports zero velocity.
      const rr::Vec3 vel = p->rb ? p->rb->velocity() : rr::Vec3(0);
      // Adding the origin's offset gives the place along the whole track, unaffected by shifts of
      // the origin: an offset of 1000 and a local z of 25 are reported as 1025.
      j["position"] = {pos.x, pos.y, game::WorldOrigin::offsetZ() + pos.z};
      j["velocity"] = {vel.x, vel.y, vel.z};
    } else {
      // Without a runner both keys stay in the dump as null, so its shape does not change.
      j["position"] = nullptr;
      j["velocity"] = nullptr;
    }
    return j;
  });
  rr::StateDump::Register("powerups", [] {
    // This flag is listed by hand; the others come from the power-up table, where kinds without a
    // flag are skipped.
    nlohmann::json flags{{"usingbayitembuy", game::Manageritem::usingbayitembuy}};
    for (const game::PowerupKind& kind : game::Powerups())
      if (kind.flag) flags[kind.flagName] = *kind.flag;
    return flags;
  });
}

}  // namespace content
