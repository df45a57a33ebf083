/*
 * Turns a row of the character table into a posable figure made of simple coloured solids.
 * BuildCharacter picks the row by index, gets its torso, arm and leg meshes from a cache that
 * fills on first use, and hangs them on a tree of pivots: arms under the torso, torso and legs
 * under the hips. It then puts an animator and a CharacterRig on the model and hands the rig those
 * pivots, so that the rig can move the body by turning them. Each mesh is modelled around its own
 * pivot, so mesh coordinates and pivot positions have to change together.
 */
#include "content/CharacterModels.h"

#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Material.h"
#include "platform/engine/MeshBuilder.h"
#include "platform/engine/MeshRenderer.h"

namespace content {

namespace {

using H = Headwear;
using E = Extra;

// key, height, width, skin, hair, top, bottom, shoes, accent, headwear, extras
const std::array<CharacterLook, 27> kLooks = {{
    {"nvchinh", 0.92f, 1.0f, 0xF1C27D, 0x3B2A1A, 0xE63946, 0x2B59C3, 0xFFFFFF, 0x1D3557, H::Cap, E::None, E::None},
    {"nvgau", 0.90f, 1.18f, 0x8B5A2B, 0x6F4420, 0x2A9D8F, 0x8B5A2B, 0x3A3A3A, 0xE9C46A, H::BearEars, E::Snout, E::None},
    {"nvgirl", 0.88f, 0.92f, 0xF5D0A9, 0xF4A261, 0xFF7EB6, 0x6A4C93, 0xFFFFFF, 0xFF7EB6, H::Ponytail, E::None, E::None},
    {"nvgirlmodel", 0.93f, 0.88f, 0xE0AC69, 0x111111, 0xFAFAFA, 0x111111, 0xD62828, 0xD62828, H::Bun, E::None, E::None},
    {"nvgirlyellow", 0.88f, 0.92f, 0xF5D0A9, 0x6B3E26, 0xFFD60A, 0xF4B400, 0x333333, 0x222222, H::Headphones, E::None,
     E::None},
    {"nvgirlmodelpurple", 0.93f, 0.88f, 0xE0AC69, 0x111111, 0x9D4EDD, 0x5A189A, 0xFAFAFA, 0xE0AAFF, H::Bun, E::Skirt,
     E::None},
    {"nvchinhblue", 0.92f, 1.0f, 0xF1C27D, 0x3B2A1A, 0x3A86FF, 0x222222, 0xFFFFFF, 0xFFBE0B, H::Cap, E::None, E::None},
    {"nvgaugreen", 0.90f, 1.18f, 0x52B788, 0x2D6A4F, 0xFFB703, 0x52B788, 0x3A3A3A, 0xFB8500, H::BearEars, E::Snout,
     E::None},
    {"princess1", 0.88f, 0.9f, 0xF5D0A9, 0xF6E27F, 0xFF85A1, 0xFF85A1, 0xFFFFFF, 0xFFD700, H::Crown, E::Skirt, E::None},
    {"princess2", 0.88f, 0.9f, 0xF1C27D, 0x7F5539, 0x8ECAE6, 0x8ECAE6, 0xFFFFFF, 0xFFD700, H::Crown, E::Skirt, E::None},
    {"princess3", 0.88f, 0.9f, 0xE0AC69, 0x222222, 0xC77DFF, 0xC77DFF, 0xFFFFFF, 0xFFD700, H::Crown, E::Skirt, E::None},
    {"princess4", 0.88f, 0.9f, 0xF5D0A9, 0xC1121F, 0x80ED99, 0x80ED99, 0xFFFFFF, 0xFFD700, H::Crown, E::Skirt, E::None},
    {"santa", 0.94f, 1.22f, 0xF1C27D, 0xFAFAFA, 0xD62828, 0xD62828, 0x222222, 0xFAFAFA, H::SantaHat, E::Beard, E::None},
    {"cat", 0.86f, 0.95f, 0xF4A261, 0xE76F51, 0x264653, 0xF4A261, 0xFAFAFA, 0xFFB4A2, H::CatEars, E::Tail, E::None},
    {"dog", 0.88f, 1.0f, 0xC8A165, 0x7F5539, 0xE76F51, 0x6C584C, 0x3A3A3A, 0x7F5539, H::DogEars, E::Snout, E::Tail},
    {"owl", 0.84f, 1.1f, 0x8D6E63, 0x5D4037, 0xD7CCC8, 0x8D6E63, 0xF9A825, 0xFFF176, H::OwlTufts, E::BigEyes, E::None},
    {"turtle", 0.86f, 1.12f, 0x74C69D, 0x3A86FF, 0x95D5B2, 0x74C69D, 0x40916C, 0x606C38, H::None, E::Shell, E::None},
    {"girl1", 0.87f, 0.9f, 0xF1C27D, 0x222222, 0x06D6A0, 0x073B4C, 0xFFFFFF, 0xEF476F, H::Bow, E::None, E::None},
    {"girl2", 0.87f, 0.9f, 0xF5D0A9, 0xF6E27F, 0xEF476F, 0xFFD166, 0xFFFFFF, 0x118AB2, H::Ponytail, E::Skirt, E::None},
    {"girl3", 0.89f, 0.9f, 0x8D5524, 0x111111, 0xFFD166, 0x118AB2, 0xFAFAFA, 0xEF476F, H::Bun, E::None, E::None},
    {"girl4", 0.87f, 0.9f, 0xF5D0A9, 0xA8DADC, 0x1D3557, 0xE63946, 0xFFFFFF, 0xF1FAEE, H::Beanie, E::None, E::None},
    {"boy1", 0.91f, 1.0f, 0x8D5524, 0x111111, 0xFB8500, 0x023047, 0xFFFFFF, 0x219EBC, H::Beanie, E::None, E::None},
    {"boy2", 0.91f, 1.0f, 0xF1C27D, 0xF6E27F, 0x8338EC, 0x3A3A3A, 0xFF006E, 0x222222, H::Headphones, E::None, E::None},
    {"boy3", 0.93f, 1.04f, 0xE0AC69, 0x3B2A1A, 0x2A9D8F, 0xE9C46A, 0x264653, 0xE76F51, H::Cap, E::None, E::None},
    {"boy4", 0.90f, 0.98f, 0xF5D0A9, 0xB5651D, 0xFAFAFA, 0x2B59C3, 0xE63946, 0x2B59C3, H::None, E::None, E::None},
    {"lycan", 1.0f, 1.16f, 0x6C757D, 0x495057, 0x495057, 0x343A40, 0x212529, 0xFFD60A, H::WolfEars, E::Snout, E::Tail},
    {"vampire", 0.95f, 0.96f, 0xE9ECEF, 0x111111, 0x111111, 0x111111, 0x3A3A3A, 0x9B2226, H::None, E::Cape, E::None},
}};

rr::Vec4 C(uint32_t rgb) { return rr::Material::ColorFromRgb(rgb); }

// Heights in the model's units before its scale: hips at 0.85, shoulders 0.55 above them.
constexpr float kHip = 0.85f;
constexpr float kShoulder = 0.55f;
// The leg mesh and the rig both take this number: legMesh puts the shoe's underside here, and the
// rig uses it as footDrop to place sneaker anchors at the sole. Changing one without the other
// would part the sneakers from the feet.
constexpr float kFootDrop = 0.80f;

// Coordinates are the torso's own, with y counted from the hips and +z to the front. The head is a
// ball of radius 0.2 centred at y 0.79, so its crown is at 0.99 and most hats sit around 0.96.
// Head size does not follow the character's width, so nothing here is scaled by it. Animal ears
// take the hair colour, which serves as fur.
void addHeadwear(rr::MeshBuilder& b, const CharacterLook& l) {
  const rr::Vec4 hair = C(l.hair), accent = C(l.accent);
  switch (l.hat) {
    case H::None:
      b.Box({0, 0.96f, -0.02f}, {0.36f, 0.08f, 0.36f}, hair);
      break;
    case H::Cap:
      b.Box({0, 0.96f, -0.01f}, {0.4f, 0.1f, 0.4f}, accent);
      b.Box({0, 0.925f, 0.25f}, {0.34f, 0.03f, 0.18f}, accent);  // the peak
      break;
    case H::Beanie:
      b.Cylinder({0, 0.97f, -0.01f}, 0.21f, 0.16f, accent, 10, 0.15f);
      b.Sphere({0, 1.07f, -0.01f}, 0.05f, C(0xFFFFFF), 6, 4);
      break;
    case H::Crown:
      b.Box({0, 0.95f, -0.02f}, {0.36f, 0.08f, 0.36f}, hair);
      b.Cylinder({0, 1.02f, 0}, 0.14f, 0.1f, accent, 8);
      for (int i = 0; i < 5; ++i) {
        // A fifth of a full turn in radians, which spaces the five points evenly. Point 0 lands at
        // the front, (0, 0.12) in x and z, and point 1 at about (0.114, 0.037).
        const float a = i * 1.2566f;
        b.Cylinder({0.12f * std::sin(a), 1.1f, 0.12f * std::cos(a)}, 0.03f, 0.08f, accent, 4, 0);
      }
      break;
    case H::SantaHat:
      b.Cylinder({0, 0.96f, 0}, 0.22f, 0.07f, C(0xFAFAFA), 10);
      b.Cylinder({0, 1.1f, -0.04f}, 0.19f, 0.24f, C(0xD62828), 10, 0.02f);
      b.Sphere({0, 1.23f, -0.06f}, 0.05f, C(0xFAFAFA), 6, 4);
      break;
    case H::BearEars:
      b.Sphere({-0.15f, 0.95f, -0.02f}, 0.075f, hair, 8, 4);
      b.Sphere({0.15f, 0.95f, -0.02f}, 0.075f, hair, 8, 4);
      break;
    case H::CatEars:
      b.Cylinder({-0.11f, 1.0f, 0}, 0.07f, 0.14f, hair, 4, 0);
      b.Cylinder({0.11f, 1.0f, 0}, 0.07f, 0.14f, hair, 4, 0);
      break;
    case H::DogEars:
      // These hang beside the head instead of standing on it: centred at 0.78 and 0.24 tall, they
      // run from 0.90 down to 0.66, at the head's own radius of 0.2.
      b.Box({-0.2f, 0.78f, -0.01f}, {0.06f, 0.24f, 0.14f}, hair);
      b.Box({0.2f, 0.78f, -0.01f}, {0.06f, 0.24f, 0.14f}, hair);
      break;
    case H::OwlTufts:
      b.Cylinder({-0.13f, 1.0f, -0.02f}, 0.05f, 0.16f, hair, 4, 0);
      b.Cylinder({0.13f, 1.0f, -0.02f}, 0.05f, 0.16f, hair, 4, 0);
      break;
    case H::WolfEars:
      b.Cylinder({-0.12f, 1.02f, -0.03f}, 0.06f, 0.2f, hair, 4, 0);
      b.Cylinder({0.12f, 1.02f, -0.03f}, 0.06f, 0.2f, hair, 4, 0);
      b.Box({0, 0.93f, -0.1f}, {0.3f, 0.1f, 0.2f}, hair);
      break;
    case H::Ponytail:
      b.Box({0, 0.96f, -0.02f}, {0.38f, 0.09f, 0.38f}, hair);
      // Long hair brings its own panel for the back of the head, so torsoMesh leaves out its usual
      // one for this style, as it does for Bun and Bow.
      b.Box({0, 0.82f, -0.18f}, {0.36f, 0.26f, 0.06f}, hair);
      b.Capsule({0, 0.72f, -0.28f}, 0.06f, 0.34f, hair, 6, 2);
      break;
    case H::Bun:
      b.Box({0, 0.96f, -0.02f}, {0.38f, 0.09f, 0.38f}, hair);
      b.Box({0, 0.8f, -0.18f}, {0.38f, 0.3f, 0.06f}, hair);
      b.Sphere({0, 1.06f, -0.1f}, 0.09f, hair, 8, 4);
      break;
    case H::Headphones:
      b.Box({0, 0.96f, -0.02f}, {0.36f, 0.08f, 0.36f}, hair);
      b.Box({0, 1.0f, 0}, {0.44f, 0.04f, 0.06f}, accent);
      b.Cylinder({-0.22f, 0.8f, 0}, 0.07f, 0.06f, accent, 8);
      b.Cylinder({0.22f, 0.8f, 0}, 0.07f, 0.06f, accent, 8);
      break;
    case H::Bow:
      b.Box({0, 0.96f, -0.02f}, {0.38f, 0.09f, 0.38f}, hair);
      b.Box({0, 0.82f, -0.18f}, {0.36f, 0.28f, 0.06f}, hair);
      b.Box({-0.08f, 1.02f, 0.02f}, {0.12f, 0.08f, 0.04f}, accent);
      b.Box({0.08f, 1.02f, 0.02f}, {0.12f, 0.08f, 0.04f}, accent);
      break;
  }
}

// Adds one extra to the torso's mesh; torsoMesh calls it once for each of the two slots, and None
// adds nothing. Pieces worn round the body grow with the character's width, while those on the
// face keep their size because the head does too.
void addExtra(rr::MeshBuilder& b, const CharacterLook& l, Extra e) {
  const float w = l.width;
  switch (e) {
    case E::None: break;
    case E::Snout: b.Box({0, 0.74f, 0.2f}, {0.14f, 0.1f, 0.1f}, C(l.accent)); b.Box({0, 0.77f, 0.255f}, {0.05f, 0.04f, 0.02f}, C(0x111111)); break;
    // The beard brings a belt along. At 0.48 of the width it is a little wider than the chest's
    // 0.46, so it stays visible: at width 1.22 that is about 0.586 against 0.561.
    case E::Beard: b.Box({0, 0.68f, 0.14f}, {0.3f, 0.2f, 0.12f}, C(0xFAFAFA)); b.Box({0, 0.08f, 0}, {0.48f * w, 0.06f, 0.28f}, C(0x222222)); break;
    case E::Tail: b.Capsule({0, 0.05f, -0.22f}, 0.05f, 0.4f, C(l.hair), 6, 2); break;
    case E::Shell:
      b.Sphere({0, 0.3f, -0.16f}, 0.3f * w, C(l.accent), 8, 4);
      b.Box({0, 0.3f, -0.3f}, {0.4f * w, 0.4f, 0.06f}, C(0x283618));
      break;
    // The chest's back face is at z -0.13 and the cape's near face at -0.145, which keeps the two
    // surfaces from flickering through each other.
    case E::Cape: b.Box({0, 0.2f, -0.16f}, {0.5f * w, 0.8f, 0.03f}, C(l.accent)); b.Box({0, 0.6f, -0.05f}, {0.52f * w, 0.1f, 0.26f}, C(l.accent)); break;
    // The skirt belongs to the torso's mesh, so it tilts with the torso while the legs swing on
    // their own pivots beneath it.
    case E::Skirt: b.Cylinder({0, -0.12f, 0}, 0.3f * w, 0.38f, C(l.bottom), 10, 0.2f * w); break;
    case E::BigEyes:
      b.Cylinder({-0.08f, 0.8f, 0.19f}, 0.075f, 0.02f, C(0xFFF176), 10);
      b.Cylinder({0.08f, 0.8f, 0.19f}, 0.075f, 0.02f, C(0xFFF176), 10);
      break;
  }
}

// Hips up: pelvis, chest, head, face, what the character wears.
rr::Mesh torsoMesh(const CharacterLook& l) {
  // The origin is the hip pivot, since the torso part sits at zero under the hips. Width stretches
  // the body sideways only; neck and head are the same for every character.
  rr::MeshBuilder b;
  const float w = l.width;
  b.Box({0, 0.04f, 0}, {0.4f * w, 0.18f, 0.24f}, C(l.bottom));
  b.Box({0, 0.33f, 0}, {0.46f * w, 0.46f, 0.26f}, C(l.top));
  b.Box({0, 0.5f, 0.01f}, {0.3f * w, 0.08f, 0.22f}, C(l.accent));  // collar
  b.Cylinder({0, 0.6f, 0}, 0.07f, 0.1f, C(l.skin), 8);
  b.Sphere({0, 0.79f, 0}, 0.2f, C(l.skin), 10, 6);
  // Only the first slot is looked at here, so BigEyes has to be given as `extra`: in `extra2` it
  // would get the discs from addExtra but the ordinary eyes and no beak.
  if (l.extra != E::BigEyes) {
    // At this x the head's surface lies at about z 0.186, and the eyes reach 0.195, so they stand
    // just proud of the face.
    b.Box({-0.07f, 0.81f, 0.185f}, {0.05f, 0.06f, 0.02f}, C(0x1B1B1B));
    b.Box({0.07f, 0.81f, 0.185f}, {0.05f, 0.06f, 0.02f}, C(0x1B1B1B));
  } else {
    b.Box({-0.08f, 0.8f, 0.205f}, {0.04f, 0.04f, 0.01f}, C(0x1B1B1B));
    b.Box({0.08f, 0.8f, 0.205f}, {0.04f, 0.04f, 0.01f}, C(0x1B1B1B));
    b.Cylinder({0, 0.73f, 0.2f}, 0.03f, 0.06f, C(0xF9A825), 4, 0);
  }
  addHeadwear(b, l);
  // Wider than its name: besides the animal ears it lists Ponytail, Bun and Bow, which draw their
  // own back hair. A new headwear that covers the back of the head, or should leave it bare, has
  // to be added here.
  const bool furry = l.hat == H::BearEars || l.hat == H::CatEars || l.hat == H::DogEars || l.hat == H::OwlTufts ||
                     l.hat == H::WolfEars || l.hat == H::Ponytail || l.hat == H::Bun || l.hat == H::Bow;
  if (!furry) b.Box({0, 0.84f, -0.14f}, {0.36f, 0.24f, 0.1f}, C(l.hair));  // the back of the head
  addExtra(b, l, l.extra);
  addExtra(b, l, l.extra2);
  return b.Build();
}

// From the shoulder down: sleeve, forearm, hand.
rr::Mesh armMesh(const CharacterLook& l) {
  // One mesh serves both arms, which works because every piece is centred on x 0. The origin is
  // the shoulder, so turning the part swings the whole arm from there.
  rr::MeshBuilder b;
  b.Box({0, -0.14f, 0}, {0.13f, 0.3f, 0.14f}, C(l.top));
  // A caped character wears long sleeves. As with the eyes, only the first extra slot counts.
  b.Box({0, -0.4f, 0}, {0.11f, 0.26f, 0.12f}, C(l.extra == E::Cape ? l.top : l.skin));
  b.Sphere({0, -0.56f, 0}, 0.07f, C(l.skin), 6, 4);
  return b.Build();
}

// From the hip down: leg and shoe.
rr::Mesh legMesh(const CharacterLook& l) {
  rr::MeshBuilder b;
  b.Box({0, -0.38f, 0}, {0.16f, 0.76f, 0.18f}, C(l.bottom));
  // Moved forward by 0.05 so that the toes stick out: the shoe runs from z -0.1 at the heel to 0.2
  // at the toe.
  b.Box({0, -kFootDrop + 0.05f, 0.05f}, {0.18f, 0.1f, 0.3f}, C(l.shoes));
  b.Box({0, -kFootDrop + 0.005f, 0.05f}, {0.19f, 0.03f, 0.31f}, C(0xEEEEEE));  // sole
  return b.Build();
}

// The mesh ids of one character, with a single arm and a single leg used for both sides. A torso
// of kNoMesh marks a character whose meshes are not built yet.
struct CharacterMeshes {
  rr::MeshId torso = rr::kNoMesh, arm = rr::kNoMesh, leg = rr::kNoMesh;
};

// Meshes are shared for the life of the program: a reload of the scene reuses them.
const CharacterMeshes& meshesOf(int index) {
  // One slot for each row of kLooks, so the two sizes have to stay equal. The index must be from 0
  // to 26, as neither array checks it.
  static std::array<CharacterMeshes, 27> cache;
  CharacterMeshes& m = cache[index];
  // Testing the torso alone is enough because the three ids are filled in together.
  if (m.torso == rr::kNoMesh) {
    const CharacterLook& l = kLooks[index];
    m.torso = rr::Mesh::Add(torsoMesh(l));
    m.arm = rr::Mesh::Add(armMesh(l));
    m.leg = rr::Mesh::Add(legMesh(l));
  }
  return m;
}

// Makes a named child at a local position. With kNoMesh it is a bare pivot or anchor that draws
// nothing. The default material suffices because the colours are already in the mesh.
rr::GameObject& part(const char* name, rr::GameObject& parent, const rr::Vec3& at, rr::MeshId mesh,
                     bool shadow = false) {
  rr::GameObject& o = rr::GameObject::Create(name, &parent);
  o.transform().setLocalPosition(at);
  if (mesh != rr::kNoMesh) {
    auto& r = o.AddComponent<rr::MeshRenderer>(mesh, rr::Material{});
    r.castsShadow = shadow;
  }
  return o;
}

// Every bool the runner's Parts set, declared up front so that setting one never grows the list
// during a run.
constexpr const char* kAnimatorBools[] = {"play", "again",         "die",           "cash",        "cut",
                                         "jump", "down",          "nam",           "downhavevan", "muvinftoright",
                                         "muvingtolef", "phaitruot", "traitruot",  "touchship",   "van",
                                         "bay",  "flylong",       "rungiay"};

}  // namespace

// The index has to be within the table, 0 to 26; it is not checked.
const CharacterLook& LookOf(int index) { return kLooks[index]; }

CharacterParts BuildCharacter(rr::GameObject& parent, int index) {
  const CharacterLook& l = kLooks[index];
  const CharacterMeshes& m = meshesOf(index);
  CharacterParts p;
  // The names matter: the chaser's grabPoint searches for a model by key, such as "nvchinh", and
  // then for a child called "torso".
  rr::GameObject& model = rr::GameObject::Create(l.key, &parent);
  // Height scales the figure evenly, on top of the width already in the meshes. For "nvgau" the
  // sideways factor is 1.18 * 0.90, about 1.06.
  model.transform().setLocalScale(rr::Vec3(l.height));
  p.model = &model;

  // The hips draw nothing, but torso and legs both hang from them, so moving or turning this one
  // part carries the whole body.
  rr::GameObject& hips = part("hips", model, {0, kHip, 0}, rr::kNoMesh);
  rr::GameObject& torso = part("torso", hips, {0, 0, 0}, m.torso, /*shadow=*/true);
  // At width 1 the arm's inner side is at 0.225 and the chest's edge at 0.23, so they just meet.
  const float shoulderX = 0.29f * l.width;
  rr::GameObject& armL = part("armLeft", torso, {-shoulderX, kShoulder, 0}, m.arm);
  rr::GameObject& armR = part("armRight", torso, {shoulderX, kShoulder, 0}, m.arm);
  // Legs are 0.16 thick, so even the narrowest width in the table, 0.88, keeps each one 0.008
  // clear of the middle.
  const float hipX = 0.1f * l.width;
  rr::GameObject& legL = part("legLeft", hips, {-hipX, 0, 0}, m.leg);
  rr::GameObject& legR = part("legRight", hips, {hipX, 0, 0}, m.leg);
  p.legLeft = &legL;
  p.legRight = &legR;
  // Hand and back anchors are empty objects under the moving parts, so whatever is attached to
  // them follows the pose.
  p.handLeft = &part("handLeft", armL, {0, -0.58f, 0}, rr::kNoMesh);
  p.handRight = &part("handRight", armR, {0, -0.58f, 0}, rr::kNoMesh);
  p.back = &part("back", torso, {0, 0.34f, -0.16f}, rr::kNoMesh);
  p.footDrop = kFootDrop;

  // The animator goes on before the rig, because CharacterRig::Awake looks for it on the same
  // object to register itself.
  auto& animator = model.AddComponent<rr::Animator>();
  // With every bool false, CharacterRig::Target falls through to its standing pose.
  for (const char* name : kAnimatorBools) animator.SetBool(name, false);
  auto& rig = model.AddComponent<CharacterRig>();
  rig.hips = hips;
  rig.torso = torso;
  rig.armLeft = armL;
  rig.armRight = armR;
  rig.legLeft = legL;
  rig.legRight = legR;
  // The rig rewrites the hips' height from this value on each pose, so it has to match the height
  // the hips were built at.
  rig.hipHeight = kHip;
  rig.footDrop = kFootDrop;
  p.rig = &rig;
  return p;
}

}  // namespace content
