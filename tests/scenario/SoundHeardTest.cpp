// What a player hears in one run, through the real sound device: OpenAL's wave-file backend stands
// in for the speaker (in a fresh copy of this program, as OpenAL reads its configuration once), and
// the sound record tells which sources started and whether the device played them. The run is the
// player's: a tap on PLAY, coins in the lane, a jump and a roll, a magnet, a mystery box, a train
// head on, the box opened when the revive offer runs out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "content/TrackTemplates.h"
#include "platform/engine/PointerGestures.h"
#include "platform/engine/Random.h"
#include "platform/engine/audio/AudioDevice.h"
#include "platform/engine/audio/SoundRecord.h"
#include "support/WaveOutput.h"
#include "ui/FlowScene.h"

namespace game::test {
namespace {

constexpr const char* kChildVariable = "RR_SOUND_HEARD_CHILD";
constexpr int kCoins = 6;

class SoundHeardChild : public FlowScene {
 protected:
  void SetUp() override {
    if (!std::getenv(kChildVariable)) GTEST_SKIP() << "run by SoundHeard.EverySoundOfARunPlaysOnTheDevice";
    FlowScene::SetUp();
    rr::AudioDevice::Install(/*silent=*/false);
    rr::SoundRecord::Start();
  }
  void TearDown() override {
    rr::SoundRecord::Stop();
    FlowScene::TearDown();
    rr::AudioDevice::Close();
  }

  // Frames with the track's own obstacles kept away, so that only what the test lays is met.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      if (Makesupway* track = Makesupway::makemap) track->Enable();
      Frames(1);
    }
  }
  template <class Done>
  bool RunUntil(int frames, Done done) {
    for (int i = 0; i < frames && !done(); ++i) Run(1);
    return done();
  }
  rr::Vec3 Pos() { return runner().transform().position(); }
  void Lay(const rr::Prefab& prefab, float ahead, float y = 0.8f) {
    rr::Instantiate(prefab, {Pos().x, y, Pos().z + ahead}, rr::Quat(1, 0, 0, 0));
  }

  // The starts of `object`'s sound from record entry `from` on.
  static std::vector<rr::SoundRecord::Play> PlaysOf(const std::string& object, size_t from) {
    std::vector<rr::SoundRecord::Play> out;
    const std::vector<rr::SoundRecord::Play> all = rr::SoundRecord::Plays();
    for (size_t i = from; i < all.size(); ++i)
      if (all[i].object == object) out.push_back(all[i]);
    return out;
  }
  // Heard: started from `from` on, and playing on the device.
  static void ExpectHeard(const char* what, const std::string& object, size_t from) {
    const auto plays = PlaysOf(object, from);
    ASSERT_FALSE(plays.empty()) << what << ": " << object << " never started";
    for (const auto& p : plays) EXPECT_TRUE(p.aloud) << what << ": " << object << " started silently";
  }
  static size_t Mark() { return rr::SoundRecord::Plays().size(); }
};

TEST_F(SoundHeardChild, ARunAsThePlayerHearsIt) {
  ASSERT_TRUE(rr::AudioDevice::hasDevice()) << "the wave device did not open";
  rr::Random::Seed(8);
  save().SetInt("hd", 1);                // the tutorial is done
  save().SetInt("coinmuving", 1000000);  // no new best between the run and the box
  BuildToMenu();

  size_t mark = Mark();
  TapOn("btnplay");
  ExpectHeard("a button's click", "Uiclick", mark);
  ExpectHeard("the run's start", "police", mark);
  ASSERT_TRUE(RunUntil(60 * 20, [] { return Playermuving::isplay && Playermuving::speedmuving >= 15.5f && emty::die == 0; }))
      << "the run gets under way";

  // Coins in the lane: each chimes a step higher than the one before.
  mark = Mark();
  const int coinsBefore = UImanager::coin;
  for (int i = 0; i < kCoins; ++i) Lay(content::Coin(), 8 + 1.5f * static_cast<float>(i));
  ASSERT_TRUE(RunUntil(120, [&] { return UImanager::coin >= coinsBefore + kCoins; })) << "the runner takes the coins";
  ExpectHeard("a coin", "destroicoin", mark);
  const auto chimes = PlaysOf("destroicoin", mark);
  EXPECT_GE(chimes.size(), static_cast<size_t>(kCoins));
  for (size_t i = 1; i < chimes.size(); ++i) {
    const float step = chimes[i].pitch - chimes[i - 1].pitch;
    const bool climbs = std::fabs(step - 0.01f) < 1e-4f;
    const bool startsAgain = chimes[i].pitch == 0.75f && chimes[i - 1].pitch >= 1.28f;
    EXPECT_TRUE(climbs || startsAgain) << "chime " << i << " at " << chimes[i].pitch << " after " << chimes[i - 1].pitch;
  }
  for (const auto& c : chimes) EXPECT_EQ(c.clip, "coin");

  // A jump, then a roll once back on the ground.
  mark = Mark();
  Swipe(rr::SwipeDir::Up);
  ExpectHeard("the jump", "slide", mark);
  Run(90);  // back on the ground
  mark = Mark();
  Swipe(rr::SwipeDir::Down);
  ExpectHeard("the roll", "slide", mark);
  Run(60);

  // A power-up, then a mystery box, each with the pickup's sound.
  mark = Mark();
  Lay(content::Item(content::TrackItem::Magnet), 8);
  ASSERT_TRUE(RunUntil(120, [] { return Manageritem::hutcoin; })) << "the magnet is taken";
  ExpectHeard("a power-up", "Getitem", mark);
  mark = Mark();
  Lay(content::Item(content::TrackItem::MysteryBox), 8);
  ASSERT_TRUE(RunUntil(120, [] { return Manageritem::box; })) << "the box is taken";
  ExpectHeard("the box's pickup", "Getitem", mark);

  // A train head on: the police's call and the crash as the camera shakes.
  mark = Mark();
  rr::Instantiate(content::StationaryTrain(0), {Pos().x, 1.6f, Pos().z + 14}, rr::Quat(1, 0, 0, 0));
  ASSERT_TRUE(RunUntil(120, [] { return !Playermuving::isplay; })) << "the runner crashes";
  Run(30);
  ExpectHeard("the crash", "police", mark);
  ExpectHeard("the crash", "rung", mark);

  // The revive offer runs out and the box from the run opens: its prize shows with the chime.
  ASSERT_TRUE(RunUntil(60 * 15, [] { return Shown("panelbox"); })) << "the box opens after the offer";
  mark = Mark();
  TapOn("btnopenbox");
  ExpectHeard("the box's prize", "Getitem", mark);
  ExpectHeard("the box's button", "Uiclick", mark);
}

TEST(SoundHeard, EverySoundOfARunPlaysOnTheDevice) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("railrush-heard-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string wav = (dir / "out.wav").string();
  EXPECT_EQ(rr::test::RunWithWaveOutput("SoundHeardChild.ARunAsThePlayerHearsIt", std::string(kChildVariable) + "=1", wav),
            0)
      << "the run's checks failed in the playing process (its output is above)";
  rr::test::Wave w;
  std::string error;
  ASSERT_TRUE(rr::test::ReadWave(wav, w, error)) << error;
  std::filesystem::remove_all(dir);
  float peak = 0;
  for (float s : w.samples) peak = std::max(peak, std::fabs(s));
  EXPECT_GT(peak, 0.05f) << "the device's output is silent";
}

}  // namespace
}  // namespace game::test
