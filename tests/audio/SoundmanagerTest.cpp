// The sound manager under the stored sound setting, with the game's own sound objects.
#include "audio/Soundmanager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/sound/SoundObjects.h"
#include "data/managerdata.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/audio/AudioDevice.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/TempSaveDir.h"

namespace game {
namespace {

using Op = void (*)(Soundmanager&);
// One row of the table below. The lambdas in it capture nothing, so they convert to the plain
// function pointer Op; op labels failures and lets a test skip a row by name.
struct Play {
  const char* op;
  Op call;
  const char* child;
};
// Every operation that plays a sound under the setting, with the child it plays.
const Play kPlays[] = {
    {"PlayBackgroudSound", [](Soundmanager& s) { s.PlayBackgroudSound(); }, "backgroud"},
    {"Continued", [](Soundmanager& s) { s.Continued(); }, "backgroud"},
    {"PlayPoliceSound", [](Soundmanager& s) { s.PlayPoliceSound(); }, "police"},
    {"PlaySwipe", [](Soundmanager& s) { s.PlaySwipe(); }, "slide"},
    {"Getitemplay", [](Soundmanager& s) { s.Getitemplay(); }, "Getitem"},
    {"PlayAgain", [](Soundmanager& s) { s.PlayAgain(); }, "PlayAgian"},
    {"PlaynewHighscore", [](Soundmanager& s) { s.PlaynewHighscore(); }, "newhighscore"},
    {"Playruang", [](Soundmanager& s) { s.Playruang(); }, "rung"},
    {"OpenSoundClic", [](Soundmanager& s) { s.OpenSoundClic(); }, "Uiclick"},
};
// The order matters: playing() reports in this order. "coin" has no row in kPlays because
// PlayOnCoin plays it whatever the setting is, and PlayCoinSound only moves the pitch.
const char* const kChildren[] = {"backgroud", "police", "slide", "coin", "rung",
                                 "Getitem", "Uiclick", "PlayAgian", "newhighscore"};

class SoundmanagerTest : public ::testing::Test {
 protected:
  // Rebuilds the whole world for each test. The store is made current before managerdata is added,
  // and the audio device is installed before the sound objects are built.
  void SetUp() override {
    rr::Engine::Shutdown();
    rr::Log::SetEchoToStderr(false);
    rr::Log::StartCapture();
    store = rr::SqliteStore::Open(tmp.dir());
    rr::KeyValueStore::SetCurrent(store.get());
    rr::AudioDevice::Install(/*silent=*/true);
    // The pitch is static and outlives a test, so it is put back to the bottom of its climb here.
    Soundmanager::pitchsound = 0.75f;
    data = &rr::GameObject::Create("managerdata").AddComponent<managerdata>();
    object = &content::BuildSoundManager();
    sounds = object->GetComponent<Soundmanager>();
    // The music's source is playing before the first frame: the start must hold it.
    source("backgroud").Play();
    rr::Engine::RunFrames(1);
  }
  // The engine goes down while the store is still current, and the current pointer is cleared
  // before the store is destroyed, so it never points at a dead store.
  void TearDown() override {
    rr::Engine::Shutdown();
    rr::KeyValueStore::SetCurrent(nullptr);
    store.reset();
    rr::Log::StopCapture();
    rr::Log::SetEchoToStderr(true);
  }
  // Dereferences without checks: call it only for a child that exists and still has its source.
  rr::AudioSource& source(const char* child) {
    return *object->FindChild(child)->GetComponent<rr::AudioSource>();
  }
  // The children whose sound plays (those still there with a source).
  std::vector<std::string> playing() {
    std::vector<std::string> out;
    for (const char* c : kChildren) {
      rr::GameObject* child = object->FindChild(c);
      // Unlike source(), this tolerates a missing child or source, so playing() still works after
      // a test destroys some of them.
      rr::AudioSource* s = child ? child->GetComponent<rr::AudioSource>() : nullptr;
      if (s && s->isPlaying()) out.emplace_back(c);
    }
    return out;
  }
  // Needs all nine children with their sources, as source() does.
  void stopAll() {
    for (const char* c : kChildren) source(c).Stop();
  }

  rr::testing::TempSaveDir tmp;
  std::unique_ptr<rr::SqliteStore> store;
  // These three point at objects the engine owns; they dangle once the object is destroyed or the
  // engine shuts down.
  managerdata* data = nullptr;
  rr::GameObject* object = nullptr;
  Soundmanager* sounds = nullptr;
};

TEST_F(SoundmanagerTest, StartFindsEveryChildByNameAndHoldsTheMusic) {
  ASSERT_NE(sounds, nullptr);
  EXPECT_EQ(Soundmanager::soundmanager, sounds);
  const std::pair<const rr::Ref<rr::GameObject>*, const char*> fields[] = {
      {&sounds->backgrod, "backgroud"}, {&sounds->police, "police"},       {&sounds->slide, "slide"},
      {&sounds->coin, "coin"},          {&sounds->rung, "rung"},           {&sounds->Getitem, "Getitem"},
      {&sounds->UIclick, "Uiclick"},    {&sounds->PlayAgian, "PlayAgian"}, {&sounds->newhighscore, "newhighscore"},
  };
  for (const auto& [field, name] : fields) {
    ASSERT_TRUE(*field) << name;
    EXPECT_EQ((*field)->name(), name);
    EXPECT_NE(source(name).clip(), nullptr) << name;
  }
  EXPECT_TRUE(source("backgroud").loop());
  EXPECT_TRUE(source("backgroud").isPaused());
  EXPECT_TRUE(playing().empty());
  EXPECT_FALSE(rr::Log::CapturedContains("lacks the sound children"));
}

TEST_F(SoundmanagerTest, WithTheSettingOnEachOperationPlaysItsSoundFromTheStart) {
  ASSERT_EQ(data->getsetting(), 1);
  for (const Play& p : kPlays) {
    SCOPED_TRACE(p.op);
    stopAll();
    // The sound is already under way, with its time above 0, when the operation is called. A time
    // of 0 afterwards therefore proves a restart, not a sound merely left playing.
    source(p.child).Play();
    rr::Engine::RunFrames(2);
    ASSERT_GT(source(p.child).time(), 0.f);
    p.call(*sounds);
    // Comparing the whole list also proves that no other child was started.
    EXPECT_EQ(playing(), std::vector<std::string>{p.child});
    EXPECT_EQ(source(p.child).time(), 0.f);
  }
  // The music held by a pause starts again from its beginning when the game resumes.
  stopAll();
  sounds->PlayBackgroudSound();
  rr::Engine::RunFrames(30);
  sounds->Pause();
  EXPECT_TRUE(source("backgroud").isPaused());
  sounds->Continued();
  EXPECT_TRUE(source("backgroud").isPlaying());
  EXPECT_EQ(source("backgroud").time(), 0.f);
}

TEST_F(SoundmanagerTest, WithTheSettingOffNothingPlaysButPauseAndPlayOnCoinStillAct) {
  sounds->PlayBackgroudSound();  // music on while the setting is 1
  data->savesetting(0);
  for (const Play& p : kPlays) {
    if (std::string(p.op) == "PlayBackgroudSound") continue;  // with 0 it pauses (below)
    p.call(*sounds);
  }
  // The music started earlier is still on: with the setting at 0, Continued neither stops nor
  // pauses it.
  EXPECT_EQ(playing(), std::vector<std::string>{"backgroud"});
  // Had these ten coins counted, the pitch would have climbed from 0.75 to about 0.85.
  for (int i = 0; i < 10; ++i) sounds->PlayCoinSound();
  EXPECT_EQ(Soundmanager::pitchsound, 0.75f);
  sounds->Pause();
  EXPECT_TRUE(source("backgroud").isPaused());
  // The music was paused just above, so the coin is the one sound in the list, played despite the
  // setting of 0.
  sounds->PlayOnCoin();
  EXPECT_EQ(playing(), std::vector<std::string>{"coin"});
  // The sound switch turned off pauses the music.
  source("backgroud").Play();
  sounds->PlayBackgroudSound();
  EXPECT_TRUE(source("backgroud").isPaused());
}

// Each coin sounds a hundredth higher than the one before, from 0.75; the pitch never reaches 1.3:
// the coin that would reach it starts the climb again at 0.75. Over 200 coins that is three climbs
// of some 55 coins each, whichever side of 1.3 the last step's rounding falls.
TEST_F(SoundmanagerTest, CoinPitchClimbsAHundredthACoinBelowOnePointThreeAndStartsAgain) {
  float before = Soundmanager::pitchsound;
  ASSERT_EQ(before, 0.75f);
  int restarts = 0;
  float top = 0;
  for (int coin = 1; coin <= 200; ++coin) {
    sounds->PlayCoinSound();
    const float now = Soundmanager::pitchsound;
    EXPECT_GE(now, 0.75f) << coin;
    EXPECT_LT(now, 1.3f) << coin;
    if (now == 0.75f) {
      // With the tolerance, a restart is accepted only when the previous pitch was above about
      // 1.289, one step short of 1.3.
      EXPECT_GT(before + 0.01f, 1.3f - 0.001f) << coin << ": a climb starts again only from the top";
      ++restarts;
    } else {
      EXPECT_NEAR(now - before, 0.01f, 1e-4f) << coin;
    }
    top = std::max(top, now);
    before = now;
  }
  EXPECT_GT(top, 1.289f) << "the climb goes all the way up";
  // If a climb takes 55 coins, restarts fall at 55, 110 and 165; if 56, at 56, 112 and 168. Either
  // way the fourth would come after coin 200.
  EXPECT_EQ(restarts, 3);
  EXPECT_TRUE(playing().empty());  // the coin effect plays the coin, not this
}

TEST_F(SoundmanagerTest, ASettingOtherThanZeroOrOneLeavesEverythingAsItWas) {
  sounds->PlayBackgroudSound();
  rr::Engine::RunFrames(12);
  // No frame runs between this reading and the comparison, so the two times must be exactly equal.
  const float time = source("backgroud").time();
  data->savesetting(2);
  sounds->PlayBackgroudSound();
  EXPECT_TRUE(source("backgroud").isPlaying());
  EXPECT_EQ(source("backgroud").time(), time);  // not started again
  sounds->Pause();
  sounds->PlayBackgroudSound();
  EXPECT_TRUE(source("backgroud").isPaused());  // nor continued
  // This includes Continued, which must not wake the paused music either.
  for (const Play& p : kPlays) p.call(*sounds);
  sounds->PlayCoinSound();
  EXPECT_TRUE(playing().empty());
  EXPECT_EQ(Soundmanager::pitchsound, 0.75f);
}

TEST_F(SoundmanagerTest, MissingChildrenOrStoreAreReportedAndStaySilent) {
  rr::Engine::Destroy(object->FindChild("police"));
  // Only the component goes and the child stays, a different case from "police", whose whole
  // object is destroyed.
  rr::Engine::Destroy(object->FindChild("slide")->GetComponent<rr::AudioSource>());
  rr::Engine::RunFrames(1);
  rr::GameObject& other = rr::GameObject::Create("Soundmanager2");
  // This second manager has a "slide" child without a source and no other children, so the report
  // must name both kinds of lack, in field order.
  rr::GameObject::Create("slide", &other);
  auto& bare = other.AddComponent<Soundmanager>();
  rr::Engine::RunFrames(1);
  EXPECT_TRUE(rr::Log::CapturedContains("\"police\", \"slide\" (no audio source), \"coin\""));
  // These calls find no child or no source to act on and must simply return.
  bare.PlayPoliceSound();
  bare.PlaySwipe();
  bare.PlayOnCoin();
  bare.Pause();

  // From here on data dangles; the static managerdata::manager is checked instead.
  rr::Engine::Destroy(&data->gameObject());
  rr::Engine::RunFrames(1);
  ASSERT_EQ(managerdata::manager, nullptr);
  sounds->PlayPoliceSound();
  // The music child still has its source, so the silence here comes from the absent managerdata,
  // not from a missing sound.
  sounds->PlayBackgroudSound();
  EXPECT_TRUE(playing().empty());
  EXPECT_TRUE(rr::Log::CapturedContains("no managerdata in the scene"));
}

}  // namespace
}  // namespace game
