#pragma once
// The player's character: it runs forward along the track, changes lane with a sideways push, jumps
// and rolls on the world's gravity, stays inside the track, counts the score from the distance run
// and holds the run state everybody reads. It also carries the 27 character models and their props,
// and shows the one the player picked in the shop.
#include <array>
#include <string>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/CapsuleCollider.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Collision.h"
#include "platform/engine/Math.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Rigidbody.h"

namespace game {

struct PowerupKind;

class Playermuving : public rr::Component {
 public:
  static constexpr int kCharacters = 27;
  // The playable characters, in the order of their props (`magnet` is the first's, `magnet26` the
  // last's; likewise the boards, the long jetpacks and the pre-run props).
  static const std::array<const char*, kCharacters> kCharacterKeys;

  ~Playermuving() override;

  // --- The run state everybody reads ---
  static Playermuving* player;  // the scene's runner
  static bool isplay;           // the run is live
  static float speedmuving;     // forward speed, world units per second of game time

  // --- Content ---
  rr::Ref<rr::GameObject> playermodol;  // the visible model (the selected character)
  rr::Animator* animationPlayer = nullptr;
  rr::Ref<rr::GameObject> checkdie;     // travels with the runner
  rr::Ref<rr::GameObject> downvan;      // board pose shown while rolling on a hoverboard
  float mainvectory = 15;               // sideways speed of a lane change

  // The characters and what they wear.
  std::vector<rr::Ref<rr::GameObject>> Allplayer;
  rr::Ref<rr::GameObject> tagettranformgiayleft, tagettranformgiayright;
  rr::Ref<rr::GameObject> tagettranformgiayleftgau, tagettranformgiayrightgau;
  rr::Ref<rr::GameObject> tagettranformgiayleftgirl, tagettranformgiayrightgirl;
  rr::Ref<rr::GameObject> giayleft, giayrigh;  // the sneakers
  // Board holders: one child per board design, named by the board.
  rr::Ref<rr::GameObject> vantranform, vantranformgau, vantranformgirl, vantranformgirlmodel,
      vantranformgirlyellow, vantranformgirlblue, vantranformgirlpurple, vantranformgirlgreen,
      vantranformprincess1, vantranformprincess2, vantranformprincess3, vantranformprincess4,
      vantranformsanta, vantranformcat, vantranformdog, vantranformowl, vantranformturtle, vantranformgirl1,
      vantranformboy1, vantranformgirl2, vantranformboy2, vantranformgirl3, vantranformboy3, vantranformgirl4,
      vantranformboy4, vantranformlycan, vantranformvampire, vantranformdown;
  // One of each prop per character, in the order of kCharacterKeys: `magnet` … `magnet26`, the
  // boards `skatenvchinh` … `skatevampire`, the long jetpacks `baycaodai` … `baycaodai26`, and the
  // props shown before the run `biinhxit` … `biinhxit26`.
  std::array<rr::Ref<rr::GameObject>, kCharacters> magnet;
  std::array<rr::Ref<rr::GameObject>, kCharacters> skate;
  std::array<rr::Ref<rr::GameObject>, kCharacters> baycaodai;
  std::array<rr::Ref<rr::GameObject>, kCharacters> biinhxit;
  rr::Ref<rr::GameObject> baycao;     // the short jetpack
  rr::Ref<rr::GameObject> itemeffct;  // flash on a pickup
  rr::Ref<rr::GameObject> Rightcheck, LeftCheck;

  // --- The runner's own state ---
  rr::Rigidbody* rb = nullptr;
  rr::Ref<rr::GameObject> head;
  float poinstart = 0;       // x where the current lane change began
  float lastvectoryx = 0;    // signed sideways speed of the last lane change
  int stylemuving = 0;       // 1 toward +x, 0 toward -x
  float distince = 0;        // sideways distance of the current lane change
  bool alowjupm = false;     // a jump may begin
  bool delayleftright = false;  // after a flight: stay within the outer lanes
  bool touchtheship = false;    // a side hit ends the lane-change push
  bool allowcall = false;       // a short-jetpack pickup is accepted
  float timeagainanimation = 0;
  rr::Vec3 posisonanimation{0};   // the model's home position
  rr::Vec3 rotationanimation{0};  // the model's home rotation (degrees)
  float savethetranformcheckformuvingvoin = 0;  // z from which the score counts
  double scoreStartOffset = 0;  // how far the world had moved back when that z was taken
  rr::Vec3 gocquay{0};  // the runner's rotation when the hoverboard was mounted
  bool alowcallvan = true;

  void Awake() override;
  void Update() override;
  // The world moved `by` units back (the runner's own body moved with it).
  void OnWorldShift(float by);
  // The score counts from here.
  void markScoreStart();

  // Lane changes, toward +x and toward -x.
  rr::Routine Muvingleft();
  rr::Routine Muvingright();
  rr::Routine Muvingdow();  // roll
  void Jump();
  rr::Routine FixJump();
  rr::Routine delayforjumpdow();
  rr::Routine CheckStop();
  rr::Routine backtotruposison();
  rr::Routine jumptoleftorright(std::string stylemuving);
  rr::Routine checktranformforcamfolow(std::string style);
  void Getscore(float value);
  // Units run forward since the score began to count.
  double runDistance() const;

  void intheplaysceenmain();
  void muvingtomodelonthestart();
  void playagainanimation();
  void jupamin();
  void runamin();

  // The selected character and board.
  void setTranformitem();
  void loaddatavan();
  void loadinganimation();
  rr::Routine delayFixposition();
  void OpenMenu3D();
  void fixanimation();

  // Props of the power-ups.
  void SetVan(bool value);
  void SetFLyLong(bool style);
  rr::Routine delayfordestroiitemmain();
  void setalowvan();
  // Mounts again the board the runner rides, as a fresh ride starts on it: no board from stock.
  void remountvan();
  void stopanimationitem(const std::string& nameitemanimation, const std::string& nameitem);

  // --- Revive, reset and pause (driven by the game-over flow and the pause panel) ---
  // A revive paid with keys: back into the running pose 4 units above where the runner fell.
  void playnowthehere();
  // The revive offer ran out: the runner and its model are made ready for the next run.
  rr::Routine playagain(int vlalue);
  void clicontheplayagainseleckey();
  void PauseGame();
  void ExitPause();

  // --- Contacts, stumbles and death (PlayermuvingContacts.cpp) ---
  float positionchekdowcameray = 0;  // the runner's height when it last left a train roof
  rr::Prefab destroicoin;            // content: the flash left where a coin was taken
  rr::Prefab effectdie;              // content: the burst where the run ends

  void OnCollisionEnter(const rr::Collision& other) override;
  void OnCollisionStay(const rr::Collision& other) override;
  void OnCollisionExit(const rr::Collision& other) override;
  void OnTriggerEnter(rr::Collider& other) override;
  void OnTriggerStay(rr::Collider& other) override;
  void OnTriggerExit(rr::Collider& other) override;

  void enterthedie();
  void Enterdieinfart();
  void Inthecatch();
  rr::Routine OntheCasth();
  void OurtCut();
  rr::Routine DelaytoFixAnimation();
  void backtodie();
  rr::Routine Checkcameradown();
  rr::Routine backlastpositionleft();
  rr::Routine backlastpositionright();
  rr::Routine delayanimationwentouchtheship();

  // --- Power-ups on the runner and the jetpack flights (PlayermuvingPowerups.cpp) ---
  void GetGiay();
  void GetIkmagnet();
  rr::Routine EffectWenHavaeItem();
  rr::Routine checkhaveitemvan();
  void ExitAllItem();
  rr::Routine delaydestroiitem();
  rr::Routine exitdelaydestroiitem();
  rr::Routine delaydestroiitemlong();
  rr::Routine exitdelaydestroiitemlong();

 private:
  // The contact table, by the kind of contact.
  void solidBegins(const rr::Collision& other);
  void sideHit();
  void dieContact();
  void reportHit();
  void takeCoin(rr::GameObject& coin);
  void takePowerup(const PowerupKind& kind, rr::GameObject& pickup);
  void takeShortJetpack(rr::GameObject& pickup);
  void takeLongJetpack(rr::GameObject& pickup);
  void setCameraHeight(float h);
  void setCollidersEnabled(bool on);
  void setGravity(bool on);
  void setMass(float m);
  void showChecks(bool visible);
  void startUp();
  rr::CapsuleCollider* capsule() const;
  void setShortCollider();
  void setStandingCollider();
  void setBool(const char* name, bool value);
  void placeModel(const rr::Vec3& position);
  void setModelRotation(const rr::Vec3& degrees);
  float x() const;
  float y() const;
  void holdAtHeightLimit(float wanted, float held);
  void dropBackwardSpeed();
  rr::Vec3 velocity() const;
  void setVelocity(const rr::Vec3& v);
  void setX(float x);
  void playSwipe();
  void startLaneChange(float direction);
  bool jetpackFlies() const;
  void fastenSneakers(const std::string& key);
  std::array<rr::GameObject*, 28> boardHolders() const;

  std::string selectedCharacter() const;
  std::string selectedBoard() const;

  // Sneakers as built, so that fastening them again starts from the same pose.
  rr::Quat giayleftRest_{1, 0, 0, 0}, giayrighRest_{1, 0, 0, 0};
  bool sneakersRestKnown_ = false;
};

}  // namespace game
