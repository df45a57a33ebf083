/*
 * Builds the guard and the dog from boxes, cylinders and spheres, and joins the pieces into object
 * trees that their rigs can turn. Each limb mesh is modelled around its own joint, so rotating the
 * object swings the limb from there. Meshes are registered once and shared by later figures. The
 * build functions then create the joints, attach the rig and give it a reference to each part it
 * moves.
 */
#include "content/GuardModels.h"

#include "content/DogRig.h"
#include "content/GuardRig.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Material.h"
#include "platform/engine/MeshBuilder.h"
#include "platform/engine/MeshRenderer.h"

namespace content {

namespace {

rr::Vec4 C(uint32_t rgb) { return rr::Material::ColorFromRgb(rgb); }

constexpr uint32_t kNavy = 0x1D3557, kNavyDark = 0x14213D, kSkin = 0xE0AC69, kBlack = 0x1B1B1B, kGold = 0xFFC300,
                   kBelt = 0x3A2E1F, kFur = 0x8D5524, kFurDark = 0x2B1D0E, kCollar = 0xD62828;
constexpr float kHip = 0.92f;      // in the guard's own units
// Measured from the hips, at the height of the shoulder box in the torso mesh.
constexpr float kShoulder = 0.58f;

struct GuardMeshes {
  rr::MeshId torso = rr::kNoMesh, arm = rr::kNoMesh, leg = rr::kNoMesh;
};
struct DogMeshes {
  rr::MeshId body = rr::kNoMesh, head = rr::kNoMesh, leg = rr::kNoMesh, tail = rr::kNoMesh;
};

// The origin is the hip joint and +z is the front, so the torso leans from the waist. Head and cap
// belong to this mesh and cannot turn separately.
rr::Mesh guardTorso() {
  rr::MeshBuilder b;
  b.Box({0, 0.05f, 0}, {0.5f, 0.2f, 0.32f}, C(kNavyDark));       // seat of the trousers
  b.Box({0, 0.14f, 0}, {0.54f, 0.07f, 0.36f}, C(kBelt));          // belt
  b.Box({0, 0.14f, 0.185f}, {0.1f, 0.07f, 0.02f}, C(kGold));      // buckle
  b.Box({0, 0.38f, 0.02f}, {0.56f, 0.44f, 0.38f}, C(kNavy));      // the belly
  b.Box({0, 0.58f, 0}, {0.6f, 0.08f, 0.32f}, C(kNavy));           // shoulders
  b.Box({-0.14f, 0.48f, 0.205f}, {0.09f, 0.11f, 0.02f}, C(kGold)); // badge
  // Three buttons at heights 0.26, 0.36 and 0.46. The belly's front lies at z 0.21 and theirs at
  // 0.225, so they stand out instead of sinking into it.
  for (int i = 0; i < 3; ++i) b.Box({0, 0.26f + 0.1f * i, 0.215f}, {0.04f, 0.04f, 0.02f}, C(kGold));
  b.Cylinder({0, 0.66f, 0}, 0.09f, 0.1f, C(kSkin), 8);
  b.Sphere({0, 0.84f, 0}, 0.2f, C(kSkin), 10, 6);
  b.Box({-0.07f, 0.87f, 0.185f}, {0.05f, 0.05f, 0.02f}, C(kBlack));
  b.Box({0.07f, 0.87f, 0.185f}, {0.05f, 0.05f, 0.02f}, C(kBlack));
  b.Box({0, 0.77f, 0.19f}, {0.2f, 0.05f, 0.04f}, C(0x5C4033));     // moustache
  b.Sphere({0, 0.82f, 0.2f}, 0.045f, C(0xD08C5B), 6, 4);          // nose
  b.Cylinder({0, 0.98f, 0}, 0.23f, 0.12f, C(kNavyDark), 12);      // the cap
  b.Cylinder({0, 1.06f, -0.02f}, 0.25f, 0.06f, C(kNavy), 12);
  b.Box({0, 1.0f, 0.21f}, {0.05f, 0.05f, 0.02f}, C(kGold));
  b.Box({0, 0.94f, 0.24f}, {0.3f, 0.03f, 0.14f}, C(kBlack));       // its peak
  return b.Build();
}

// Hangs down from a shoulder at the origin. The hand's centre at -0.58 must agree with the
// handLeft and handRight joints in BuildGuardFigure.
rr::Mesh guardArm() {
  rr::MeshBuilder b;
  b.Box({0, -0.15f, 0}, {0.16f, 0.32f, 0.17f}, C(kNavy));
  b.Box({0, -0.4f, 0}, {0.14f, 0.22f, 0.15f}, C(kNavy));
  b.Box({0, -0.5f, 0}, {0.15f, 0.03f, 0.16f}, C(kGold));           // cuff stripe
  b.Sphere({0, -0.58f, 0}, 0.08f, C(kSkin), 6, 4);
  return b.Build();
}

rr::Mesh guardLeg() {
  rr::MeshBuilder b;
  b.Box({0, -0.4f, 0}, {0.19f, 0.8f, 0.21f}, C(kNavyDark));
  b.Box({0.1f, -0.4f, 0}, {0.01f, 0.76f, 0.04f}, C(kGold));       // trouser stripe
  b.Box({0, -0.86f, 0.06f}, {0.21f, 0.12f, 0.34f}, C(kBlack));    // boots
  return b.Build();
}

rr::Mesh dogBody() {
  rr::MeshBuilder b;
  b.Box({0, 0, 0}, {0.3f, 0.28f, 0.72f}, C(kFur));
  // Slightly wider than the body, 0.31 against 0.3, and 0.02 higher, so the dark fur shows on the
  // sides and on top.
  b.Box({0, 0.1f, -0.05f}, {0.31f, 0.12f, 0.5f}, C(kFurDark));    // saddle
  b.Box({0, 0.06f, 0.36f}, {0.28f, 0.24f, 0.08f}, C(kFur));       // chest
  return b.Build();
}

rr::Mesh dogHead() {
  rr::MeshBuilder b;
  b.Box({0, 0, 0}, {0.24f, 0.22f, 0.24f}, C(kFur));
  b.Box({0, -0.04f, 0.17f}, {0.14f, 0.12f, 0.16f}, C(0xA0522D));   // muzzle
  b.Box({0, 0.0f, 0.255f}, {0.06f, 0.05f, 0.02f}, C(kBlack));      // nose
  b.Box({-0.06f, 0.05f, 0.125f}, {0.04f, 0.04f, 0.01f}, C(kBlack));
  b.Box({0.06f, 0.05f, 0.125f}, {0.04f, 0.04f, 0.01f}, C(kBlack));
  b.Cylinder({-0.08f, 0.16f, -0.03f}, 0.05f, 0.14f, C(kFurDark), 4, 0);  // pricked ears
  b.Cylinder({0.08f, 0.16f, -0.03f}, 0.05f, 0.14f, C(kFurDark), 4, 0);
  b.Box({0, -0.13f, -0.06f}, {0.26f, 0.05f, 0.1f}, C(kCollar));
  b.Box({-0.03f, -0.1f, 0.2f}, {0.05f, 0.02f, 0.06f}, C(0xE5383B)); // tongue
  return b.Build();
}

// The paw ends at -0.305. With the leg joint 0.1 below the body's centre and the body at 0.42, it
// stops 0.015 above the ground.
rr::Mesh dogLeg() {
  rr::MeshBuilder b;
  b.Box({0, -0.14f, 0}, {0.08f, 0.3f, 0.09f}, C(kFur));
  b.Box({0, -0.28f, 0.02f}, {0.09f, 0.05f, 0.12f}, C(kFurDark));
  return b.Build();
}

// Stands upward from its root at the origin; the tilt and the wag come from DogRig.
rr::Mesh dogTail() {
  rr::MeshBuilder b;
  b.Box({0, 0.14f, 0}, {0.06f, 0.3f, 0.06f}, C(kFurDark));
  return b.Build();
}

const GuardMeshes& guardMeshes() {
  static GuardMeshes m;
  // The three ids are set together, so testing the torso stands for all of them. Both arms share
  // one mesh, and so do both legs.
  if (m.torso == rr::kNoMesh) {
    m.torso = rr::Mesh::Add(guardTorso());
    m.arm = rr::Mesh::Add(guardArm());
    m.leg = rr::Mesh::Add(guardLeg());
  }
  return m;
}

const DogMeshes& dogMeshes() {
  static DogMeshes m;
  if (m.body == rr::kNoMesh) {
    m.body = rr::Mesh::Add(dogBody());
    m.head = rr::Mesh::Add(dogHead());
    m.leg = rr::Mesh::Add(dogLeg());
    m.tail = rr::Mesh::Add(dogTail());
  }
  return m;
}

// With kNoMesh this makes a bare joint without a renderer. Shadows are off unless asked for, and
// only the guard's torso and the dog's body ask.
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

}  // namespace

rr::GameObject& BuildGuardFigure(rr::GameObject& parent) {
  const GuardMeshes& m = guardMeshes();
  rr::GameObject& model = rr::GameObject::Create("guard", &parent);
  model.transform().setLocalScale(rr::Vec3(1.0f));
  rr::GameObject& hips = part("hips", model, {0, kHip, 0}, rr::kNoMesh);
  // Arms hang from the torso and follow its lean; legs hang from the hips and do not.
  rr::GameObject& torso = part("torso", hips, {0, 0, 0}, m.torso, /*shadow=*/true);
  rr::GameObject& armL = part("armLeft", torso, {-0.36f, kShoulder, 0}, m.arm);
  rr::GameObject& armR = part("armRight", torso, {0.36f, kShoulder, 0}, m.arm);
  rr::GameObject& legL = part("legLeft", hips, {-0.13f, 0, 0}, m.leg);
  rr::GameObject& legR = part("legRight", hips, {0.13f, 0, 0}, m.leg);
  part("handLeft", armL, {0, -0.58f, 0}, rr::kNoMesh);
  part("handRight", armR, {0, -0.58f, 0}, rr::kNoMesh);

  auto& animator = model.AddComponent<rr::Animator>();
  // Sets up the three bools that GuardRig reads. With all of them false and no movement, he rests
  // with his hands on his knees.
  for (const char* name : {"play", "cut", "jump"}) animator.SetBool(name, false);
  // The animator is added first because the rig's Awake looks for it to register itself.
  auto& rig = model.AddComponent<GuardRig>();
  rig.hips = hips;
  rig.torso = torso;
  rig.armLeft = armL;
  rig.armRight = armR;
  rig.legLeft = legL;
  rig.legRight = legR;
  // Replaces the rig's default of 0.9, since the rig rewrites the hip height whenever it poses.
  rig.hipHeight = kHip;
  return model;
}

rr::GameObject& BuildDogFigure(rr::GameObject& parent, const rr::Vec3& at) {
  const DogMeshes& m = dogMeshes();
  rr::GameObject& dog = rr::GameObject::Create("Dog", &parent);
  dog.transform().setLocalPosition(at);
  // Added before the parts because its bodyHeight places the body.
  auto& rig = dog.AddComponent<DogRig>();
  rr::GameObject& body = part("body", dog, {0, rig.bodyHeight, 0}, m.body, /*shadow=*/true);
  rig.body = body;
  // Head, tail and legs are children of the body, so they rise and pitch with it during the
  // gallop.
  rig.head = part("head", body, {0, 0.2f, 0.42f}, m.head);
  rig.tail = part("tail", body, {0, 0.08f, -0.36f}, m.tail);
  rig.legFrontLeft = part("legFrontLeft", body, {-0.1f, -0.1f, 0.26f}, m.leg);
  rig.legFrontRight = part("legFrontRight", body, {0.1f, -0.1f, 0.26f}, m.leg);
  rig.legBackLeft = part("legBackLeft", body, {-0.1f, -0.1f, -0.26f}, m.leg);
  rig.legBackRight = part("legBackRight", body, {0.1f, -0.1f, -0.26f}, m.leg);
  return dog;
}

}  // namespace content
