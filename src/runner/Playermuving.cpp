#include "runner/Playermuving.h"

#include <cmath>
#include <limits>

#include "audio/Soundmanager.h"
#include "camera/Camerafolow.h"
#include "chaser/IKanimation.h"
#include "chaser/IkEmty.h"
#include "chaser/emty.h"
#include "data/managerdata.h"
#include "platform/engine/Log.h"
#include "platform/engine/PhysicsWorld.h"
#include "platform/engine/Time.h"
#include "track/Makesupway.h"
#include "track/Manageritem.h"
#include "track/WorldOrigin.h"
#include "ui/UImanager.h"

namespace game {

// Set by startUp and cleared by the destructor, so other code must allow for null between scenes.
Playermuving* Playermuving::player = nullptr;
// Chooses the branch Update takes: false holds the runner near its start, true moves it and counts
// the score. startUp puts it back to false.
bool Playermuving::isplay = false;
// Units per second along z. Being static it outlives the scene, and startUp does not reset it, so
// the zero written by PauseGame lasts until something sets a speed again.
float Playermuving::speedmuving = 15;

// characterIndex returns positions in this list and startUp uses one of them to index skate, so
// the order here has to agree with the order of that array.
const std::array<const char*, Playermuving::kCharacters> Playermuving::kCharacterKeys = {
    "nvchinh", "nvgau",    "nvgirl", "nvgirlmodel", "nvgirlyellow", "nvgirlmodelpurple", "nvchinhblue",
    "nvgaugreen", "princess1", "princess2", "princess3", "princess4", "santa", "cat", "dog", "owl",
    "turtle",  "girl1",    "girl2",  "girl3",       "girl4",        "boy1",              "boy2",
    "boy3",    "boy4",     "lycan",  "vampire"};

namespace {

constexpr float kLaneArrival = 0.001f;  // a lane change this close to a full lane width has arrived
constexpr float kRunawaySpeed = 50;     // faster than any jump (27) or fall (about 35) the game makes
constexpr float kGroundY = 0.8f;  // the runner's reference point when it stands on the ground
// With the runner at 0.8 the model's origin is therefore at -0.2.
constexpr float kModelBelow = 1;  // the visible model stands this much lower
const rr::Vec3 kMenuSpot{-1.25f, 0, -7};
const rr::Vec3 kRunStartLookAt{0, 0.2f, -3.3f};

// The capsule while standing, and while rolling (or wearing sneakers).
const rr::Vec3 kStandingCenter{0, -0.08f, 0};
constexpr float kStandingHeight = 1.77f;
// Shortening keeps the lower end almost where it was and takes the height off the top: standing
// spans about -0.965 to 0.805 around the runner's origin, short spans -0.95 to 0.05. A centre
// changed without its height would lift the runner or push it into the ground.
const rr::Vec3 kShortCenter{0, -0.45f, 0};
constexpr float kShortHeight = 1;
constexpr float kCapsuleRadius = 0.46f;

// Gives -1 for a key that is not in the list, so the result needs checking before it indexes an
// array unless the key is known to be there.
int characterIndex(const std::string& key) {
  for (int i = 0; i < Playermuving::kCharacters; ++i)
    if (key == Playermuving::kCharacterKeys[i]) return i;
  return -1;
}

// Accepts an empty reference and does nothing then, so props missing from a scene need no check by
// the caller.
void show(const rr::Ref<rr::GameObject>& o, bool visible) {
  if (rr::GameObject* g = o.get()) g->SetActive(visible);
}

// Both ends count as inside.
bool within(float v, float lo, float hi) { return v >= lo && v <= hi; }

}  // namespace

Playermuving::~Playermuving() {
  // A newer runner may already have registered itself by the time this one is destroyed; its
  // registration must survive.
  if (player == this) player = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Start-up

void Playermuving::Awake() { startUp(); }

void Playermuving::startUp() {
  setTranformitem();
  head = transform().Find("head") ? &transform().Find("head")->gameObject() : nullptr;
  if (playermodol) {
    rotationanimation = playermodol->transform().eulerAngles();
    posisonanimation = playermodol->transform().position();
  }
  markScoreStart();
  rb = GetComponent<rr::Rigidbody>();
  SetFLyLong(false);
  show(baycao, false);
  show(skate[characterIndex("princess2")], false);
  SetVan(false);
  touchtheship = false;
  allowcall = true;
  alowjupm = true;
  isplay = false;
  player = this;
  loaddatavan();
}

// ---------------------------------------------------------------------------------------------
// Every frame

namespace {
// Standing between runs, the runner is put back on the ground whenever it sinks; a fall faster than
// this (a second of gravity) is no fall of a runner standing there.
constexpr float kIdleFallLimit = 10;
}  // namespace

void Playermuving::Update() {
  rr::Transform& t = transform();
  const float dt = rr::Time::deltaTime();
  if (!isplay) {
    rr::Vec3 p = t.position();
    const rr::Vec3 before = p;
    // Nothing holds the runner before the run but the ground; never let it sink through.
    if (p.y < 0.78f) p.y = kGroundY;
    if (p.z < 10) {
      timeagainanimation += dt;
      if (timeagainanimation >= 20) {
        playagainanimation();
        timeagainanimation = 0;
      }
    }
    p.x = rr::Clamp(p.x, -3, 5);
    p.y = rr::Clamp(p.y, -2, 4);
    if (p != before) {
      t.setPosition(p);
      // Put back on its feet, the runner stops falling too: gravity must not wind up a speed that
      // the next run would start with.
      if (rb && !rb->isKinematic() && p.y > before.y && velocity().y < -kIdleFallLimit) setVelocity(rr::Vec3(0));
    }
    return;
  }

  if (rr::Time::timeScale() != 0) Getscore(rr::Time::timeScale());
  const rr::Vec3 step{0, 0, speedmuving * dt};
  if (rr::GameObject* c = checkdie.get()) c->transform().Translate(step, rr::Space::Self);
  t.Translate(step, rr::Space::Self);

  const rr::Vec3 moved = t.position();
  rr::Vec3 p = moved;
  p.x = rr::Clamp(p.x, -3.5f, 3.5f);
  p.y = rr::Clamp(p.y, 0.5f, 25);
  if (p.y > 9) p.x = rr::Clamp(p.x, -kLaneWidth, kLaneWidth);
  if (jetpackFlies() || delayleftright) {
    p.x = rr::Clamp(p.x, -kLaneWidth, kLaneWidth);
    p.y = rr::Clamp(p.y, -2.5f, 15);
  }
  t.setPosition(p);
  holdAtHeightLimit(moved.y, p.y);
  dropBackwardSpeed();
  if (Manageritem::van) {
    if (rr::GameObject* c = checkdie.get()) c->transform().setPosition(p);
  } else {
    show(downvan, false);
    placeModel(p - rr::Vec3(0, kModelBelow, 0));
  }
}

void Playermuving::markScoreStart() {
  savethetranformcheckformuvingvoin = transform().position().z;
  scoreStartOffset = WorldOrigin::offsetZ();
}

// The mark keeps the z it was taken at; the world's moves since then are added whole, so the
// distance is as exact a thousand kilometres out as at the start line.
double Playermuving::runDistance() const {
  const double moved = WorldOrigin::offsetZ() - scoreStartOffset;
  return moved + static_cast<double>(transform().position().z - savethetranformcheckformuvingvoin);
}

void Playermuving::OnWorldShift(float by) { posisonanimation.z -= by; }

void Playermuving::Getscore(float value) {
  const double factor = std::pow(static_cast<double>(value) + 0.3, 3) * 3;
  const double score = std::trunc(factor * runDistance());
  // A score past what the HUD can hold stays at the limit. A run counts from 0: the reset after a
  // game over may set the runner down a step behind where the count starts, which is no distance
  // run backwards.
  constexpr double kMax = std::numeric_limits<int>::max();
  UImanager::coinmuving = static_cast<int>(std::fmax(0, std::fmin(kMax, score)));
}

// ---------------------------------------------------------------------------------------------
// Lane changes

rr::Routine Playermuving::Muvingleft() {
  // With this flag set, a swipe beyond the outer lane is dropped without sound or animation.
  // Otherwise the push goes ahead and the limits in Update hold the runner.
  if (delayleftright && x() >= kLaneWidth) {
    co_await rr::NextFrame();
    co_return;
  }
  // PauseGame sets the speed to 0, so this also ignores swipes during a pause.
  if (speedmuving <= 10) co_return;
  playSwipe();
  // A second swipe waits here until the first sideways push has settled.
  for (int i = 0; i < 1000; ++i) {
    // The second condition covers a runner held exactly on an outer lane by the limits in Update:
    // its position stands still while its body may keep its sideways speed, so waiting for that
    // speed to drop could take the whole loop.
    if (within(velocity().x, -1, 1) ||
        ((jetpackFlies() || Manageritem::giay) && (x() == -kLaneWidth || x() == kLaneWidth))) {
      // startLaneChange refuses to push unless the sideways speed is exactly 0, so a remainder of,
      // say, 0.4 has to be removed here. The vertical speed is kept, so a jump or fall goes on.
      setVelocity({0, velocity().y, 0});
      break;
    }
    co_await rr::Wait(0.001);
  }
  if (!(Manageritem::baycoin && Manageritem::baylongcoin)) transform().Translate({0, 0, 0.2f}, rr::Space::World);
  // poinstart and stylemuving must be set before CheckStop starts: it measures the distance from
  // the one and takes the direction of a renewed push from the other.
  poinstart = x();
  startLaneChange(+mainvectory);
  stylemuving = 1;
  StartRoutine(checktranformforcamfolow("left"));
  StartRoutine(jumptoleftorright(Manageritem::van ? "amintorightvan" : "amintoright"));
  lastvectoryx = +mainvectory;
  StartRoutine(CheckStop());
}

// The mirror of Muvingleft, towards -x, with the same waiting rule and the same order of steps.
rr::Routine Playermuving::Muvingright() {
  if (delayleftright && x() <= -kLaneWidth) {
    co_await rr::NextFrame();
    co_return;
  }
  if (speedmuving <= 10) co_return;
  playSwipe();
  for (int i = 0; i < 1000; ++i) {
    if (within(velocity().x, -1, 1) ||
        ((jetpackFlies() || Manageritem::giay) && (x() == -kLaneWidth || x() == kLaneWidth))) {
      setVelocity({0, velocity().y, 0});
      break;
    }
    co_await rr::Wait(0.00001);
  }
  if (!(Manageritem::baycoin && Manageritem::baylongcoin)) transform().Translate({0, 0, 0.2f}, rr::Space::World);
  poinstart = x();
  startLaneChange(-mainvectory);
  stylemuving = 0;
  StartRoutine(checktranformforcamfolow("righ"));
  StartRoutine(jumptoleftorright(Manageritem::van ? "amintoleftvan" : "amintoleft"));
  lastvectoryx = -mainvectory;
  StartRoutine(CheckStop());
}

// The sideways push, with a vertical part that depends on how high the runner is: a little lift
// at roof height, a drop above it (unless flying), and its own fall or rise below.
void Playermuving::startLaneChange(float sideways) {
  // If the wait in the swipe ran out while the runner was still sliding, the old push stays in
  // force.
  if (velocity().x != 0) return;
  const float h = y();
  const float vy = velocity().y;
  // For example, at y = 4.0 the runner gets 5 upwards, at y = 6 it gets 3.5 downwards or stays
  // level in flight, and at y = 2 it keeps the vertical speed it had.
  if (h > 3.9f && h < 4.3f) setVelocity({sideways, 5, 0});
  else if (h <= 3.9f) setVelocity({sideways, vy, 0});
  else setVelocity({sideways, jetpackFlies() ? 0.0f : -3.5f, 0});
}

// Watches a lane change for 20 passes of at least 0.02 seconds and ends it once a full lane width
// is covered. If the passes run out first, the runner is not stopped or centred from here.
rr::Routine Playermuving::CheckStop() {
  distince = 0;
  for (int i = 0; i < 20; ++i) {
    // Something in the way, or a jump, can take the sideways speed; the push is then given again.
    // This also sets the vertical speed to 0.
    if (velocity().x > -1 && velocity().x < 1) setVelocity({stylemuving == 1 ? mainvectory : -mainvectory, 0, 0});
    co_await rr::Wait(0.02);
    // A fast push can overshoot between two passes: from 0 to 2.7 is pulled back to 2.5, which
    // then counts as arrived.
    const float clamped = rr::Clamp(x(), poinstart - kLaneWidth, poinstart + kLaneWidth);
    if (clamped != x()) setX(clamped);
    distince = std::fabs(x() - poinstart);
    // High up the runner is held within the outer lanes; a start a hair off its lane's centre (a
    // jetpack leaves it so) would then never see the full width and slide on into the wall.
    if (distince >= kLaneWidth - kLaneArrival) {
      setVelocity({0, 0, 0});
      StartRoutine(backtotruposison());
      co_return;
    }
    // The flag is used up here: it ends this watch without stopping or centring the runner, and is
    // lowered so that it does not end the next one.
    if (touchtheship) {
      touchtheship = false;
      co_return;
    }
  }
}

// Removes the small error a lane change leaves, so that errors do not add up over many changes. It
// waits for the sideways speed to settle first, for at most 300 physics steps, and leaves x alone
// if that never happens.
rr::Routine Playermuving::backtotruposison() {
  co_await rr::NextPhysicsStep();
  for (int i = 0; i < 300; ++i) {
    if (within(velocity().x, -1, 1)) {
      // The nearest lane centre; on a tie the first of -2.5, 0, +2.5.
      float best = -kLaneWidth;
      // At x = 1.3 the distances are 3.8, 1.3 and 1.2, so the runner goes to 2.5; at exactly -1.25
      // it stays with -2.5, because a later lane must be strictly nearer.
      for (float lane : {0.0f, kLaneWidth})
        if (std::fabs(x() - lane) < std::fabs(x() - best)) best = lane;
      setX(best);
      break;
    }
    co_await rr::NextPhysicsStep();
  }
  const rr::Quat upright{1, 0, 0, 0};
  if (transform().rotation() != upright) transform().setRotation(upright);
}

// Raises one animator flag for a fixed time and lowers it again; an unknown style does nothing.
rr::Routine Playermuving::jumptoleftorright(std::string style) {
  const char* param = nullptr;
  double seconds = 0;
  if (style == "amintoright") param = "muvinftoright", seconds = 0.3;
  else if (style == "amintoleft") param = "muvingtolef", seconds = 0.25;
  else if (style == "amintorightvan") param = "phaitruot", seconds = 0.4;
  else if (style == "amintoleftvan") param = "traitruot", seconds = 0.4;
  if (!param) co_return;
  setBool(param, true);
  co_await rr::Wait(seconds);
  setBool(param, false);
}

// Polls the runner's x until it is far enough into the lane change for the camera to follow. Going
// left from -2.5, that is once x passes -1.5; from the middle it is at the first poll if x is
// still under 0.2, otherwise at 1.5. It gives up after 200 polls.
rr::Routine Playermuving::checktranformforcamfolow(std::string style) {
  const bool left = style == "left";
  if (!left && style != "righ") co_return;
  for (int i = 0; i < 200; ++i) {
    co_await rr::Wait(0.01);
    const float px = x();
    Camerafolow* cam = Camerafolow::camfolowplayer;
    if (left) {
      if (px >= 1.5f || (px > -1.5f && px < 0.2f)) {
        if (cam) cam->StartRoutine(cam->delaytofolowleft());
        break;
      }
      // The runner is now moving the other way, so this camera move is dropped.
      if (velocity().x < -1) break;
    } else {
      if (px <= -1.5f || (px > -0.02f && px < 1.5f)) {
        if (cam) cam->StartRoutine(cam->delaytofolowright());
        break;
      }
      if (velocity().x > 1) break;
    }
  }
  co_await rr::NextFrame();
}

// ---------------------------------------------------------------------------------------------
// Jump and roll

void Playermuving::Jump() {
  if (Manageritem::baylongcoin || Manageritem::baycoin || !alowjupm) return;
  setBool("cash", false);
  setBool("die", false);
  // Blocks a second jump in the air. In this class only startUp raises it again, so landing code
  // elsewhere has to do so.
  alowjupm = false;
  transform().Translate({0, 0, 0.2f}, rr::Space::World);
  playSwipe();
  jupamin();
  if (emty::emtyplayer) emty::emtyplayer->jump();
  // Setting the velocity replaces all of it: a jump ends any sideways push.
  if (!Manageritem::giay) {
    // 15 upwards against a gravity of 40 rises 225 / 80, or about 2.8 units, which takes the
    // runner from 0.8 to about 3.6. Speed and gravity have to be changed together to keep that
    // height, and gravity is set for the whole physics world.
    setVelocity({0, 15, 0});
    rr::PhysicsWorld::setGravity({0, -40, 0});
  } else {
    // Left alone, 27 against a gravity of 15 would rise about 24 units, so delayforjumpdow cuts
    // the climb short.
    setVelocity({0, 27, 0});
    rr::PhysicsWorld::setGravity({0, -15, 0});
    StartRoutine(delayforjumpdow());
  }
  setBool("down", false);
  StartRoutine(FixJump());
}

// Makes sure the take-off holds. CheckStop, for one, writes a vertical speed of 0 when it renews a
// sideways push; the lift is given again until a check finds the runner rising faster than 1, for
// at most 20 checks.
rr::Routine Playermuving::FixJump() {
  for (int i = 0; i < 20; ++i) {
    co_await rr::Wait(0.0001);
    if (velocity().y > 1) {
      alowjupm = false;
      co_return;
    }
    setVelocity({0, 15, 0});
  }
}

// Ends the sneakers' climb at a height of 7 and lets the runner fall from rest under a gentler
// gravity. If 7 is not reached within 200 checks, the gravity set by Jump stays.
rr::Routine Playermuving::delayforjumpdow() {
  for (int i = 0; i < 200; ++i) {
    co_await rr::Wait(0.001);
    if (y() >= 7) {
      setVelocity({0, 0, 0});
      rr::PhysicsWorld::setGravity({0, -9.8f, 0});
      co_return;
    }
  }
}

rr::Routine Playermuving::Muvingdow() {
  playSwipe();
  // In flight a downward swipe makes only its sound.
  if (jetpackFlies()) co_return;
  setBool("die", false);
  setShortCollider();
  if (!Manageritem::van) {
    setBool("nam", true);
  } else {
    // The board under the standing runner is swapped for the one shown during a roll.
    show(downvan, true);
    SetVan(false);
    setBool("downhavevan", true);
  }
  // The downward speed also cuts a jump short, and setting it ends any sideways push.
  setVelocity({0, Manageritem::giay ? -15.0f : -10.0f, 0});
  co_await rr::Wait(0.5);
  // Sneakers keep the short capsule for as long as they are worn.
  if (!Manageritem::giay) setStandingCollider();
  // The flag is read again because the board may have run out during the roll; it must not
  // reappear then. In that case Update hides downvan on its next running frame.
  if (Manageritem::van) {
    SetVan(true);
    show(downvan, false);
  }
  setBool("nam", false);
  setBool("downhavevan", false);
}

// ---------------------------------------------------------------------------------------------
// Start of a run, and the menu

void Playermuving::intheplaysceenmain() {
  const float z = transform().position().z;
  transform().setPosition({0, kGroundY, z});
  posisonanimation = transform().position() - rr::Vec3(0, kModelBelow, 0);
  placeModel(posisonanimation);
  if (rr::GameObject* c = checkdie.get()) c->transform().setPosition(transform().position());
  rotationanimation.y = 0;
  setModelRotation(rotationanimation);
  // Update places the model itself, so the animation must not move it as well.
  if (animationPlayer) animationPlayer->setApplyRootMotion(false);
  setBool("play", true);
  setBool("again", false);
  for (const auto& prop : biinhxit) show(prop, false);
}

void Playermuving::muvingtomodelonthestart() {
  if (playermodol) playermodol->transform().LookAt(kRunStartLookAt);
  if (animationPlayer) animationPlayer->setApplyRootMotion(false);
  setBool("play", true);
}

void Playermuving::playagainanimation() {
  placeModel(kMenuSpot);
  setModelRotation(rotationanimation);
}

void Playermuving::jupamin() { setBool("jump", true); }

void Playermuving::runamin() {
  setBool("jump", false);
  if (emty::emtyplayer) emty::emtyplayer->ExitJump();
}

// ---------------------------------------------------------------------------------------------
// Character and board

std::string Playermuving::selectedCharacter() const {
  // Without a save (a bare test scene) the first values of a fresh install apply.
  return managerdata::manager ? managerdata::manager->Getnowcharacter() : std::string("princess2");
}

std::string Playermuving::selectedBoard() const {
  return managerdata::manager ? managerdata::manager->Getvanuser() : std::string("vanchinh");
}

// Shows the model named after the saved character and hides the others. If no model has that name,
// playermodol keeps its earlier value and the sneakers stay where they are.
void Playermuving::setTranformitem() {
  const std::string key = selectedCharacter();
  rr::Log::Info("selected character: " + key);
  bool found = false;
  for (const auto& model : Allplayer) {
    rr::GameObject* m = model.get();
    if (!m) continue;
    const bool selected = m->name() == key;
    m->SetActive(selected);
    found = found || selected;
  }
  if (found) {
    if (rr::Transform* child = transform().Find(key)) playermodol = &child->gameObject();
    fastenSneakers(key);
  }
  animationPlayer = playermodol ? playermodol->GetComponent<rr::Animator>() : nullptr;
}

void Playermuving::fastenSneakers(const std::string& key) {
  rr::GameObject* left = giayleft.get();
  rr::GameObject* right = giayrigh.get();
  if (!left || !right) return;
  // The rotations are recorded only once, before the first fastening changes them.
  if (!sneakersRestKnown_) {
    giayleftRest_ = left->transform().rotation();
    giayrighRest_ = right->transform().rotation();
    sneakersRestKnown_ = true;
  }
  rr::GameObject* anchorLeft;
  rr::GameObject* anchorRight;
  rr::Vec3 offsetLeft{0.1f, 0, 0}, offsetRight{0.1f, -0.03f, 0};
  if (key == "nvchinh") {
    anchorLeft = tagettranformgiayleft.get(), anchorRight = tagettranformgiayright.get();
    offsetLeft = offsetRight = {0.2f, 0, 0};
  } else if (key == "nvgau") {
    anchorLeft = tagettranformgiayleftgau.get(), anchorRight = tagettranformgiayrightgau.get();
    offsetLeft = {0.1f, 0, 0}, offsetRight = {0.2f, 0, 0};
  } else {
    anchorLeft = tagettranformgiayleftgirl.get(), anchorRight = tagettranformgiayrightgirl.get();
  }
  // With an anchor missing, both sneakers stay as they were, since nothing has been detached yet.
  if (!anchorLeft || !anchorRight) return;
  // Each fastening starts from the sneakers as built, so that coming back to the menu again and
  // again never turns them further.
  left->transform().SetParent(nullptr);
  right->transform().SetParent(nullptr);
  left->transform().SetPositionAndRotation(anchorLeft->transform().position() + offsetLeft, giayleftRest_);
  right->transform().SetPositionAndRotation(anchorRight->transform().position() + offsetRight, giayrighRest_);
  if (key == "nvgau") {
    const rr::Vec3 own = left->transform().eulerAngles();
    left->transform().setEulerAngles({anchorLeft->transform().eulerAngles().x, own.y, own.z + 30});
  }
  left->transform().SetParent(&anchorLeft->transform());
  right->transform().SetParent(&anchorRight->transform());
}

// Entries may be null, and their order differs from that of kCharacterKeys, so a character's index
// must not be used on this array.
std::array<rr::GameObject*, 28> Playermuving::boardHolders() const {
  return {vantranform.get(),          vantranformgau.get(),        vantranformgirl.get(),
          vantranformgirlmodel.get(), vantranformgirlyellow.get(), vantranformgirlblue.get(),
          vantranformgirlpurple.get(), vantranformgirlgreen.get(), vantranformprincess1.get(),
          vantranformprincess2.get(), vantranformprincess3.get(),  vantranformprincess4.get(),
          vantranformsanta.get(),     vantranformcat.get(),        vantranformdog.get(),
          vantranformowl.get(),       vantranformturtle.get(),     vantranformgirl1.get(),
          vantranformboy1.get(),      vantranformgirl2.get(),      vantranformboy2.get(),
          vantranformgirl3.get(),     vantranformboy3.get(),       vantranformgirl4.get(),
          vantranformboy4.get(),      vantranformlycan.get(),      vantranformvampire.get(),
          vantranformdown.get()};
}

// Within each holder only the child named after the chosen board is active; a name that matches
// none leaves the holder empty.
void Playermuving::loaddatavan() {
  const std::string board = selectedBoard();
  for (rr::GameObject* holder : boardHolders()) {
    if (!holder) continue;
    for (rr::Transform* child : holder->transform().children())
      child->gameObject().SetActive(child->gameObject().name() == board);
  }
}

void Playermuving::loadinganimation() {
  if (animationPlayer) animationPlayer->setEnabled(true);
  playagainanimation();
  if (IkEmty::IKMAGNET) IkEmty::IKMAGNET->sEttaget();
  startUp();
  loaddatavan();
  setTranformitem();
  StartRoutine(delayFixposition());
}

// Repeats the menu placement for about a tenth of a second, so that a late change to the model's
// pose does not last.
rr::Routine Playermuving::delayFixposition() {
  for (int i = 0; i < 5; ++i) {
    co_await rr::Wait(0.02);
    playagainanimation();
  }
}

void Playermuving::OpenMenu3D() {
  if (animationPlayer) animationPlayer->setEnabled(false);
  playagainanimation();
}

void Playermuving::fixanimation() { setBool("again", true); }

// ---------------------------------------------------------------------------------------------
// Power-up props

void Playermuving::SetVan(bool value) {
  for (const auto& board : skate) show(board, value);
}

void Playermuving::SetFLyLong(bool style) {
  for (const auto& pack : baycaodai) show(pack, style);
}

rr::Routine Playermuving::delayfordestroiitemmain() {
  // Without a save, or with no boards left in it, nothing is mounted and the slider does not
  // start.
  if (!managerdata::manager || managerdata::manager->getvan() <= 0) co_return;
  setalowvan();
  if (UImanager* ui = UImanager::uimanager) ui->StartRoutine(ui->delayslideritem(1, "van"));
  co_await rr::NextFrame();
}

void Playermuving::setalowvan() {
  if (managerdata::manager) managerdata::manager->savevan(-1);
  remountvan();
}

// Mounts the board without touching the saved count, which setalowvan does before calling it. The
// lift below lasts during a run only while Manageritem::van is set, because otherwise Update puts
// the model back at its usual height.
void Playermuving::remountvan() {
  SetVan(true);
  setBool("van", true);
  gocquay = transform().eulerAngles();
  if (playermodol) playermodol->transform().Translate({0, 0.3f, 0}, rr::Space::World);
}

// The first name is the animator flag to lower, the second selects the power-up to end; a second
// name not listed here lowers the flag and changes nothing else.
void Playermuving::stopanimationitem(const std::string& nameitemanimation, const std::string& nameitem) {
  setBool(nameitemanimation.c_str(), false);
  if (nameitem == "van") {
    setBool("van", false);
    setModelRotation(gocquay);
    if (playermodol) playermodol->transform().Translate({0, -0.8f, 0}, rr::Space::World);
    Manageritem::van = false;
    SetVan(false);
  } else if (nameitem == "giay") {
    Manageritem::giay = false;
    setBool("rungiay", false);
    show(giayleft, false);
    show(downvan, false);
    show(giayrigh, false);
  } else if (nameitem == "x2coin") {
    Manageritem::x2coin = false;
  } else if (nameitem == "hutcoin") {
    for (const auto& m : magnet) show(m, false);
    IKanimation::iklegth = 0;
    Manageritem::hutcoin = false;
  }
}

// ---------------------------------------------------------------------------------------------
// Helpers

rr::CapsuleCollider* Playermuving::capsule() const { return GetComponent<rr::CapsuleCollider>(); }

void Playermuving::setShortCollider() {
  if (auto* c = capsule()) c->SetShape(kShortCenter, kCapsuleRadius, kShortHeight);
}

void Playermuving::setStandingCollider() {
  if (auto* c = capsule()) c->SetShape(kStandingCenter, kCapsuleRadius, kStandingHeight);
}

void Playermuving::setBool(const char* name, bool value) {
  if (animationPlayer) animationPlayer->SetBool(name, value);
}

void Playermuving::placeModel(const rr::Vec3& position) {
  if (rr::GameObject* m = playermodol.get()) m->transform().setPosition(position);
}

void Playermuving::setModelRotation(const rr::Vec3& degrees) {
  if (rr::GameObject* m = playermodol.get()) m->transform().setEulerAngles(degrees);
}

float Playermuving::x() const { return transform().position().x; }
float Playermuving::y() const { return transform().position().y; }

// A runner held at the floor or the ceiling of the world, and driving through it far faster than
// any jump or fall goes, stops: else gravity would go on speeding up a body that never moves,
// until the physics flung it off the track. Ordinary contact with the limits is left alone.
void Playermuving::holdAtHeightLimit(float wanted, float held) {
  if (held == wanted) return;
  const rr::Vec3 v = velocity();
  // Held at 0.5 while moving at -60, the runner has its vertical speed set to 0; at -30 it keeps
  // it.
  const bool through = (held > wanted && v.y < -kRunawaySpeed) || (held < wanted && v.y > kRunawaySpeed);
  if (through) setVelocity({v.x, 0, v.z});
}

// The runner goes forward by the step above alone; its body has no friction, so a hard push toward
// -z (running into something that moves or stands in its way without ending the run) would stay
// for good once the push is over and outrun the step: the runner would run backwards off the track.
// A backward speed faster than the runner's own pace is taken away at once. A slide back down a
// car's ramp while climbing it (well under half the pace) is the physics' to settle and is left.
void Playermuving::dropBackwardSpeed() {
  const rr::Vec3 v = velocity();
  if (v.z < -speedmuving) setVelocity({v.x, v.y, 0});
}

// Without a body this reads as standing still, so the waiting loops treat the runner as settled.
rr::Vec3 Playermuving::velocity() const { return rb ? rb->velocity() : rr::Vec3(0); }

void Playermuving::setVelocity(const rr::Vec3& v) {
  if (rb) rb->setVelocity(v);
}

void Playermuving::setX(float nx) {
  rr::Vec3 p = transform().position();
  p.x = nx;
  transform().setPosition(p);
}

bool Playermuving::jetpackFlies() const { return Manageritem::baycoin || Manageritem::baylongcoin; }

void Playermuving::playSwipe() {
  if (Soundmanager* sound = Soundmanager::soundmanager) sound->PlaySwipe();
}

// ---------------------------------------------------------------------------------------------
// Revive, reset and pause

void Playermuving::playnowthehere() {
  setBool("play", true);
  for (const char* name : {"again", "die", "flylong", "van", "bay"}) setBool(name, false);
  if (animationPlayer) animationPlayer->setApplyRootMotion(false);
  transform().Translate({0, 4, 0}, rr::Space::World);
  setModelRotation(rotationanimation);
  placeModel(transform().position() - rr::Vec3(0, kModelBelow, 0));
  if (auto* c = capsule()) c->setEnabled(true);
  if (rb) rb->setUseGravity(true);
  touchtheship = false;
}

rr::Routine Playermuving::playagain(int vlalue) {
  (void)vlalue;  // every reset is the same
  rr::Time::setTimeScale(1);
  setBool("again", false);
  setBool("play", true);
  setBool("die", false);

  if (Makesupway* track = Makesupway::makemap) track->StartRoutine(track->MuvingbackAllemtyWendie());
  Makesupway::backtobehigh = -1;

  const float z = transform().position().z;
  transform().setPosition({0, kGroundY, z});
  posisonanimation = transform().position() - rr::Vec3(0, kModelBelow, 0);
  placeModel(posisonanimation);
  if (rr::GameObject* c = checkdie.get()) c->transform().setPosition(transform().position());
  rotationanimation.y = 0;
  setModelRotation(rotationanimation);
  if (animationPlayer) animationPlayer->setApplyRootMotion(false);

  // The track ahead was built too far on for a runner standing here: lay it again.
  if (Makesupway::checkshowx > z + 30)
    if (Makesupway* track = Makesupway::makemap) track->randumtheemty();
  OurtCut();

  transform().setPosition({0, y() + 1, z});
  Makesupway::backtobehigh = 1;
  if (animationPlayer) animationPlayer->setApplyRootMotion(false);
  co_await rr::Wait(0.5);

  if (rb) rb->setUseGravity(true);
  if (auto* c = capsule()) c->setEnabled(true);
  if (rr::GameObject* h = head.get())
    if (auto* hc = h->GetComponent<rr::Collider>()) hc->setEnabled(true);
  markScoreStart();
  if (emty* guard = emty::emtyplayer) guard->Agan();
  setModelRotation(rotationanimation);
  if (animationPlayer) animationPlayer->setApplyRootMotion(false);
  posisonanimation.x = 0;
  posisonanimation.y = 0;
  touchtheship = false;
}

void Playermuving::clicontheplayagainseleckey() {
  setBool("play", true);
  setBool("die", false);
  setBool("again", false);
}

// Stops the runner by zeroing its speed and velocity and switching off its gravity; the time scale
// is left alone, so routines already started go on running.
void Playermuving::PauseGame() {
  speedmuving = 0;
  setVelocity(rr::Vec3(0));
  if (rb) rb->setUseGravity(false);
  if (animationPlayer) animationPlayer->setEnabled(false);
  if (emty* guard = emty::emtyplayer) guard->OnthePause();
}

// A long flight resumes a little slower than it took off; anything else, a short flight included,
// comes back under gravity at the running speed.
void Playermuving::ExitPause() {
  if (emty* guard = emty::emtyplayer) guard->OntheResume();
  // The velocity from before the pause is not restored, so a jump or fall that was interrupted
  // continues from rest.
  setVelocity(rr::Vec3(0));
  if (animationPlayer) animationPlayer->setEnabled(true);
  if (Manageritem::baylongcoin) {
    if (rb) rb->setUseGravity(false);
    speedmuving = 28;
  } else {
    if (rb) rb->setUseGravity(true);
    speedmuving = 15;
  }
}

}  // namespace game
