#pragma once
// The playtester: a bot that plays the game through the player's own input. It maps the next 72
// units of all three lanes from the obstacles the track has laid out (and, where there are none
// such, from rays against the track's colliders), with each oncoming train where it will be when
// the runner gets there, works out how far each lane and level gets with the best lane changes,
// jumps and rolls from there, and swipes accordingly; coming down from a flight it steers for the
// best place to land. Between runs it presses the buttons a player would press.
#include <array>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace game {

class Autoplay : public rr::Component {
 public:
  ~Autoplay() override;

  // Asked for by the program before the game scene loads; every game scene then gets the bot.
  // A bot that does not act stands in the replay of a launch the bot played: the scene holds the
  // same objects, and the inputs come from the record.
  static void Enable(bool on = true, bool acting = true);
  // The bot plays the runs only, and leaves the buttons between them to someone else.
  static void LeaveMenus(bool leave);
  static bool enabled();
  // Adds the bot to the scene being built, when the program asked for one.
  static void AddIfEnabled();

  static Autoplay* instance;

  // What the bot has lived through, for the log and for tests.
  int runs = 0;             // runs started
  int deaths = 0;           // runs that ended in a game over
  double longestRun = 0;    // seconds of game time, the longest so far
  double currentRun = 0;    // seconds of game time in the run going on

  void Awake() override;
  void Update() override;

  // What the rays saw down one lane, as distances ahead of the runner (on the ground, over the
  // opening stretch or where no pattern is laid out), and the coins lying there.
  struct Lane {
    float wall = 1e9f;   // something that can only be passed by leaving the lane
    float jump = 1e9f;   // the nearest low obstacle (jump it)
    float roll = 1e9f;   // the nearest high obstacle (roll under it)
    float ramp = 1e9f;   // a ramp up onto a train
    int coins = 0;       // coins within easy reach ahead
    bool oncoming = false;  // the wall is an oncoming train
  };
  const std::array<Lane, 3>& lanes() const { return lanes_; }

 private:
  void drive();
  void betweenRuns();
  void readTrack(const rr::Vec3& at, float base);
  void readLane(Lane& lane, float x, float base, float z, float from);
  void countCoins(float base, float z, bool flying);
  // The plan: the stretch ahead as cells one unit long, what each cell of each lane holds, and
  // how far the runner gets from each cell, lane and level by the best moves from there.
  static constexpr int kCells = 72;
  static constexpr int kRunnerCell = 2;  // cells behind the runner, for what is already alongside
  void mapTrack(const rr::Vec3& at, bool high);
  static bool nearMap(float z, float origin);
  static bool readsByRays(float z, bool high, bool laidOut);
  static bool laidOutNear(float origin);
  static void leaveUnread(const rr::Vec3& at, bool high);
  void mark(int lane, float z0, float z1, unsigned char flags);
  void markOncoming(int lane, const rr::GameObject& train, float runnerZ, float speed);
  void plan();
  int forward(int level, int lane, int c, bool straight = false) const;
  int across(int level, int lane, int c, int dir, bool onTop, int* clear = nullptr) const;
  int nearest(int lane, unsigned char flags) const;
  int roofAcross(int lane, int n) const;
  bool landing(int lane, int n) const;
  int chooseLane(int current, int level, bool onTop) const;
  int landingCell(float drop, float fall) const;
  int landingLane(int current, float feet, float fall) const;
  void swipe(int dir);  // 0 up, 1 down, 2 left, 3 right
  void noteRunEnd();

  static bool enabled_;
  static bool acting_;
  static bool menusLeft_;
  std::array<Lane, 3> lanes_{};
  int cooldown_ = 0;       // frames until the next gesture may go
  int flowTimer_ = 0;      // frames until the next button press between runs
  float rollHold_ = 0;     // seconds until another roll may start
  float origin_ = 0;       // z where cell 0 begins
  std::array<std::array<unsigned char, kCells>, 3> cells_{};
  std::array<std::array<unsigned char, kCells>, 2> poles_{};  // between lanes 0-1 and 1-2
  std::array<std::array<std::array<short, kCells>, 3>, 2> reach_{};     // [level][lane][cell]
  std::array<std::array<std::array<short, kCells>, 3>, 2> straight_{};  // the same, keeping to the lane
  bool wasLive_ = false;
};

}  // namespace game
