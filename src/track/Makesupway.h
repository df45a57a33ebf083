#pragma once
// The track generator. It keeps an endless three-lane track ahead of the runner out of a small, fixed
// set of objects that it moves forward again and again:
//   - the base track: five 80-unit scenery pieces and three pairs of 40-unit rail pieces, laid end to
//     end in a cycle of eight, one piece each time the runner covers another 80 units;
//   - the obstacle patterns: seventeen fixed layouts built once at start into pools far behind the
//     start line, one of them moved ahead for every piece laid;
//   - the coins and items laid along each placed pattern, the jetpack coin trails in the air, and the
//     coin sets of the waterfall piece and of a revive. Only these are created while running.
#include <array>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Ref.h"
#include "track/Trackstyles.h"
#include "track/WorldOrigin.h"

namespace game {

class Makesupway : public rr::Component {
 public:
  using ObjectList = std::vector<rr::Ref<rr::GameObject>>;

  Makesupway();
  ~Makesupway() override;

  // --- Shared track state ---
  static Makesupway* makemap;  // the scene's generator, set at start
  static bool isnewgame;       // the tutorial run is on (no key "hd" at start)
  static float checkshowx;     // runner z at which the next base piece is laid
  static float backtobehigh;   // sign of the pattern placement shift: -1 while a reset runs

  // --- Content: the base track ---
  rr::Ref<rr::GameObject> makesupway;  // the track root: the start-up lays pieces only while it exists
  rr::Prefab makesupwaymap3;           // the 40-unit rail piece; six copies are made at start
  rr::Ref<rr::GameObject> Map1, Map2, Map4, Map5, Map6hamcho;  // the 80-unit pieces; Map4 is the waterfall
  rr::Ref<rr::GameObject> tha1, th2, th3;                      // the waterfall's three looks
  rr::Ref<rr::GameObject> MapHowToPlay;                        // the tutorial stretch

  // --- The base track's state ---
  ObjectList map2, map21, map22;  // the three rail pairs
  rr::Vec3 location{0};           // laying cursor: z is where the next piece starts
  float addlocation = 0;          // cursor z at the start of the current start-up stage
  int valueofmap = 0;             // index 0…7 of the next piece of the cycle
  float checkshow = 0;            // the runner's z, refreshed every frame
  float distinct = 0;             // forward shift of the group being placed at start
  float distinctplayer = 30;      // lead of the start-time groups
  int lasrandum = 0;              // the last pattern index drawn; never drawn twice in a row

  // --- Content: the obstacle templates ---
  rr::Prefab makeemtyshipdie1, makeemtyshipdie2;  // two looks of the stationary train
  rr::Prefab makeemtyshipdiemuving;               // the oncoming train
  rr::Prefab makeemtyship;                        // the ramp car
  rr::Prefab makeembars_smore, makeembars_big, makeembars_biger;  // barriers: low, high, full
  rr::Prefab makeembridge, makeembridgeleft, makeembridgerigh;
  rr::Prefab powerpoles;

  // --- The patterns' state ---
  const rr::Prefab* makeemtyshipdie = nullptr;  // the stationary-train look in use
  int cchangeship = 0;                          // stationary trains built, for the alternation
  rr::Vec3 locationemty{0};                     // build cursor
  float delayy = 0;                             // wait between two rows of a build
  // The pattern pools. Pool 16 stays empty and 18 to 20 are never built into.
  ObjectList mapemty1, mapemty2, mapemty3, mapemty4, mapemty5, mapemty6, mapemty7, mapemty8, mapemty9,
      mapemty10, mapemty11, mapemty12, mapemty13, mapemty14, mapemty15, mapemty16, mapemty17, mapemty18,
      mapemty19, mapemty20;
  ObjectList allemty;  // every object of pools 1–17, filled at the end of the build chain
  bool call = true;    // a pattern may be placed
  float DistanceTranslate = 0;

  // --- Content: coins and items ---
  rr::Prefab makeitemcoin;
  rr::Prefab makeitemhutcoin;  // coin magnet
  rr::Prefab makeitembay;      // jetpack (short flight)
  rr::Prefab makeitembaylong;  // long jetpack
  rr::Prefab makeitemnhay;     // super sneakers
  rr::Prefab makeitemx2coin;   // double coins
  rr::Prefab makeitemvan;      // hoverboard
  rr::Prefab makeitembox;      // mystery box
  rr::Prefab makeitemkey;      // key

  // --- Coins' and items' state ---
  ObjectList ManagerAllcoin;  // every coin laid for the track (collected ones stay as dead handles)
  ObjectList ManagerAllitem;  // every random item laid
  rr::Vec3 tranformcoin{0};   // cursor of the coin row being laid
  rr::Vec3 tranformitem{0};   // cursor of the item being laid
  rr::Vec3 tranformiteflybt{0}, tranformiteflyl{0}, tranformiteflyr{0};  // a trail's air lanes
  float timedelay = 0.2f;     // wait between two rows of a layout
  bool AlowlcreatecoinforFly = true;  // a long-jetpack trail may start
  rr::Ref<rr::GameObject> coinend;    // last coin of the latest long-jetpack trail
  bool ismakecoin = true;             // the waterfall coin set may be laid

  void Start() override;
  void Update() override;
  // The world moved `by` units back: the cursors and marks kept here go with it.
  void OnWorldShift(float by);

  // --- The base track ---
  rr::Routine CheckshowGameOject(int value);
  void RandumMapInThestartGame(ObjectList& map, int value);
  rr::Routine randumallmap(int value);
  void Getthac();

  // --- The obstacle patterns ---
  void createemty(std::string_view name, stylecreate style, std::string_view namemap);
  rr::Routine emty1(float z);
  rr::Routine emty2(float z);
  rr::Routine emty3(float z);
  rr::Routine emty4(float z);
  rr::Routine emty5(float z);
  rr::Routine emty6(float z);
  rr::Routine emty7(float z);
  rr::Routine emty8(float z);
  rr::Routine emty9(float z);
  rr::Routine emty10(float z);
  rr::Routine emty11(float z);
  rr::Routine emty12(float z);
  rr::Routine emty13(float z);
  rr::Routine emty14(float z);
  rr::Routine emty15(float z);
  rr::Routine emty17(float z);
  void Addallitem(const ObjectList& map);
  void Enable();
  void randumtheemty();
  rr::Routine whatcallbackmap();
  rr::Routine Randummap(ObjectList* list, int mapformake);

  // --- Coins and items ---
  rr::Routine Createitem(int value, HeldZ tranformz, stylecreatecoin style, stylecreatecoinposisition styleposison);
  rr::Routine createallitem(float transformz, createitemposition stylecreate);
  rr::Routine Createcoinformap(int map, HeldZ tranormzz);
  rr::Routine creacoinforitemfly(HeldZ tranformzst);
  rr::Routine createcoinforitemflylong(float tranformzst);
  rr::Routine CreaTeCoinInmap5();
  rr::Routine CreateCoinWenDie(HeldZ ztranform);

  // --- Push-backs after a crash the run survives, and a reset (MakesupwayPushback.cpp) ---
  float muving = -300;     // how far the obstacles are pushed back along z
  bool alowback = true;    // a continue push-back may start
  ObjectList hidecoin;     // content: hidden at every push-back
  rr::Routine MuvingbackAllemtyWendie();
  rr::Routine MuvingbackAllemtyWenhaveitemVan(bool checkvan);
  rr::Routine delay(bool cv);
  rr::Routine Delaydestroi();
  void Backshipitem();

  // The pool "mapemtyN" by its number (1 … 20), or none.
  ObjectList* pool(int number);
  // The start is laid out: the pools built and the first obstacle groups placed (true with no
  // track in the scene).
  static bool StartLaidOut();

  // The pool and coin layout a chooser draw r (0 … 14) stands for.
  static int poolForDraw(int r);

  // Trail sizes.
  static constexpr int kShortTrailRows = 19;
  static constexpr int kLongTrailBase = 150;
  static constexpr int kLongTrailPerLevel = 45;

 private:
  rr::Routine buildrows(int pattern, float z);
  void moveRunnerPastWaterfall(float past);
  void placeStartGroup(int r);
  bool passesPieceCheck(const rr::GameObject* piece) const;
  void layPiece(rr::GameObject* piece);
  rr::Routine layRailPair(ObjectList& pair);
  void showOnly(rr::GameObject* shown);
  float runnerZ() const;

  rr::GameObject& layCoin(const rr::Vec3& position);
  rr::GameObject* layItem(const rr::Prefab& prefab, const rr::Vec3& position);
  void layTrailEndItems(int r, bool longTrail, float z);
  void bendTrail(int from, int to);
  const rr::Prefab* itemTemplate(int r);
  static void keep(ObjectList& list, rr::GameObject& object);

  std::array<ObjectList*, 21> pools_{};
  bool poolsBuilt_ = false;
  bool startLaidOut_ = false;
  ObjectList longTrail_;  // the long trail being laid (one at a time)
};

}  // namespace game
