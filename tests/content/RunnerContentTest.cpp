// The runner's content as the game scene builds it: the body, all 27 characters named by their
// keys and told apart by their looks, the props the game shows and hides by name, the 28 board
// holders, the rig that shows every animator bool, and the runner's part of the state JSON.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/CharacterModels.h"
#include "content/CharacterRig.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/StateDump.h"
#include "runner/RunnerScene.h"

namespace game::test {
namespace {

// Each test starts after RunnerScene's own set-up and Build(), so runner(), runnerObject_ and
// pos() can be used at once.
class RunnerContent : public RunnerScene {
 protected:
  void SetUp() override {
    RunnerScene::SetUp();
    Build();
  }
  // Returns null for a missing child instead of failing, so each test decides whether that ends it
  // or is only reported.
  rr::GameObject* child(const std::string& path) {
    rr::Transform* t = runnerObject_->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
  }
  // Index 0 carries no digit: numbered("magnet", 0) is "magnet" and numbered("magnet", 5) is
  // "magnet5".
  static std::string numbered(const char* base, int i) { return i ? base + std::to_string(i) : base; }
};

TEST_F(RunnerContent, TheBodyIsACapsuleOfMassOneThatNeverTurnsAndRestsOnTheGround) {
  auto* capsule = runnerObject_->GetComponent<rr::CapsuleCollider>();
  auto* body = runnerObject_->GetComponent<rr::Rigidbody>();
  ASSERT_TRUE(capsule && body);
  EXPECT_FLOAT_EQ(capsule->height(), 1.77f);
  EXPECT_FLOAT_EQ(capsule->radius(), 0.46f);
  EXPECT_FLOAT_EQ(capsule->center().y, -0.08f);
  EXPECT_FLOAT_EQ(body->mass(), 1);
  EXPECT_TRUE(body->freezeRotation());
  EXPECT_TRUE(body->useGravity());
  ASSERT_NE(child("head"), nullptr);
  Seconds(2);
  // At unit scale a capsule 1.77 tall, centred 0.08 below the origin, reaches 0.885 + 0.08 = 0.965
  // below it. An origin at 0.8 therefore puts the bottom at -0.165. The two seconds before this
  // let the body settle.
  EXPECT_NEAR(pos().y, 0.8f, 0.03f) << "the ground's top meets the capsule's bottom";
}

TEST_F(RunnerContent, EveryCharacterIsAChildNamedByItsKeyWithItsOwnPropsAndBoardHolder) {
  // Asserted rather than expected, because the loop below indexes the list and a short one would
  // be read past its end.
  ASSERT_EQ(runner().Allplayer.size(), 27u);
  for (int i = 0; i < Playermuving::kCharacters; ++i) {
    const std::string key = Playermuving::kCharacterKeys[i];
    SCOPED_TRACE(key);
    rr::GameObject* model = child(key);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(runner().Allplayer[i].get(), model);
    // The board is named by the character's key, while the props further down are named by its
    // index.
    rr::Transform* board = model->transform().FindDeep("skate" + key);
    ASSERT_NE(board, nullptr);
    // Compares the objects themselves, so a field wired to another character's board fails even if
    // a board of the right name exists.
    EXPECT_EQ(runner().skate[i].get(), &board->gameObject());
    EXPECT_EQ(board->childCount(), 1u) << "one board holder";
    EXPECT_EQ(board->GetChild(0)->childCount(), 3u) << "one board of each design";
    for (const char* kind : {"magnet", "baycaodai", "biinhxit"}) {
      rr::Transform* prop = model->transform().FindDeep(numbered(kind, i));
      EXPECT_NE(prop, nullptr) << kind;
    }
    // The search above only proves that the prop exists; this checks that the runner's field at
    // the same index holds one of that name.
    EXPECT_EQ(runner().magnet[i]->name(), numbered("magnet", i));
  }
  for (const char* name : {"downvan", "baycao", "giayleft", "giayrigh", "itemeffct", "Rightcheck", "LeftCheck"})
    EXPECT_NE(runnerObject_->transform().FindDeep(name), nullptr) << name;
  // Looked up across all objects, so unlike the names above it need not sit under the runner.
  EXPECT_NE(rr::GameObject::Find("checkdie"), nullptr);
  EXPECT_TRUE(runner().vantranformdown && runner().vantranform && runner().vantranformgau &&
              runner().vantranformgirlgreen && runner().vantranformvampire)
      << "every holder field is wired";
}

TEST_F(RunnerContent, StartUpHidesTheFlightPropsAndBoardsAndLeavesTheSprayCansForTheMenu) {
  // No time has passed and no input was given since Build(), so these are the states that start-up
  // itself leaves.
  EXPECT_FALSE(runner().baycao->activeSelf());
  for (int i = 0; i < Playermuving::kCharacters; ++i) {
    EXPECT_FALSE(runner().skate[i]->activeSelf());
    EXPECT_FALSE(runner().baycaodai[i]->activeSelf());
    EXPECT_FALSE(runner().magnet[i]->activeSelf());
    EXPECT_TRUE(runner().biinhxit[i]->activeSelf());
  }
  EXPECT_FALSE(runner().giayleft->activeSelf());
  EXPECT_FALSE(runner().downvan->activeSelf());
}

TEST_F(RunnerContent, CharactersAreToldApartAtAGlance) {
  // No two share the same colours and headwear.
  std::set<std::string> looks;
  for (int i = 0; i < Playermuving::kCharacters; ++i) {
    const content::CharacterLook& l = content::LookOf(i);
    // Looks are fetched by index, so their table must keep the same order as the runner's keys.
    EXPECT_STREQ(l.key, Playermuving::kCharacterKeys[i]);
    // The slashes keep neighbouring numbers apart: without them 1 and 23 would read the same as 12
    // and 3. A repeated look adds nothing to the set, which then ends up smaller than 27.
    looks.insert(std::to_string(l.skin) + "/" + std::to_string(l.hair) + "/" + std::to_string(l.top) + "/" +
                 std::to_string(l.bottom) + "/" + std::to_string(static_cast<int>(l.hat)));
  }
  EXPECT_EQ(looks.size(), 27u);
  // Each draws with meshes of its own.
  std::set<rr::MeshId> torsos;
  for (const auto& model : runner().Allplayer)
    torsos.insert(model->transform().Find("hips/torso")->gameObject().GetComponent<rr::MeshRenderer>()->mesh);
  EXPECT_EQ(torsos.size(), 27u);
}

TEST_F(RunnerContent, TheRigShowsEveryBoolTheRunnerSets) {
  rr::Animator* animator = runner().animationPlayer;
  // Every bool the cases below switch on is in this list. "again" and "down" are only checked for
  // existence; no case compares their pose.
  for (const char* name : {"play", "again", "die", "cash", "cut", "jump", "down", "nam", "downhavevan", "muvinftoright",
                           "muvingtolef", "phaitruot", "traitruot", "touchship", "van", "bay", "flylong", "rungiay"})
    EXPECT_TRUE(animator->HasParameter(name)) << name;

  // Clears every bool before setting the chosen ones, so nothing leaks from one case into the
  // next. The numbers passed to Target stay fixed, which leaves the bools as the only cause of a
  // difference.
  auto pose = [&](std::initializer_list<const char*> on) {
    for (const auto& [n, v] : animator->parameters()) animator->SetBool(n, false);
    for (const char* n : on) animator->SetBool(n, true);
    return content::CharacterRig::Target(*animator, 1.0f, 0.3f, 0.2f, 0.85f);
  };
  // One clear change is enough: more than 0.05 in hip height or more than 5 in one of the compared
  // angles. Of the arms and legs only x counts, so a change in their other axes alone would not
  // pass.
  auto differs = [](const content::CharacterRig::Shape& a, const content::CharacterRig::Shape& b) {
    auto far = [](float x, float y) { return std::abs(x - y) > 5; };
    return std::abs(a.hipY - b.hipY) > 0.05f || far(a.hipAngles.x, b.hipAngles.x) || far(a.hipAngles.y, b.hipAngles.y) ||
           far(a.hipAngles.z, b.hipAngles.z) || far(a.torsoPitch, b.torsoPitch) || far(a.armL.x, b.armL.x) ||
           far(a.armR.x, b.armR.x) || far(a.legL.x, b.legL.x) || far(a.legR.x, b.legR.x);
  };
  // Compares the pose under `base` with the pose under `on`. Most bases already hold "play", so
  // the difference comes from the added bool and not from running. The lists live as long as the
  // array because Case is a plain aggregate; a constructor storing them would leave them dangling.
  struct Case {
    std::initializer_list<const char*> base, on;
    const char* what;
  };
  const Case cases[] = {
      {{}, {"play"}, "run"},
      {{"play"}, {"play", "rungiay"}, "sneakers run"},
      {{"play"}, {"play", "jump"}, "jump"},
      {{"play"}, {"play", "nam"}, "roll"},
      {{"play"}, {"play", "muvinftoright"}, "lean toward +x"},
      {{"play"}, {"play", "muvingtolef"}, "lean toward -x"},
      {{"play"}, {"play", "touchship"}, "side hit"},
      {{"play"}, {"play", "van"}, "board"},
      {{"play", "van"}, {"play", "van", "phaitruot"}, "board lean toward +x"},
      {{"play", "van"}, {"play", "van", "traitruot"}, "board lean toward -x"},
      {{"play", "van"}, {"play", "van", "downhavevan"}, "crouch on the board"},
      {{"play"}, {"play", "bay"}, "short flight"},
      {{"play"}, {"play", "flylong"}, "long flight"},
      {{"play"}, {"play", "cash"}, "caught"},
      {{"play"}, {"play", "cut"}, "held"},
      {{"play"}, {"play", "die"}, "death"},
  };
  for (const Case& c : cases) EXPECT_TRUE(differs(pose(c.base), pose(c.on))) << c.what;
}

TEST_F(RunnerContent, TheStateJsonCarriesTheRunnerAndThePowerUps) {
  // Must come before Build(), which is expected to include the runner and power-up sections
  // registered here.
  content::RegisterRunnerState();
  GoLive(20);
  // Set directly on the static flag: the dump has to follow it, while the untouched van flag still
  // reads false.
  Manageritem::giay = true;
  const nlohmann::json j = rr::StateDump::Build();
  EXPECT_EQ(j["runner"]["isplay"], true);
  EXPECT_FLOAT_EQ(j["runner"]["speedmuving"].get<float>(), 15);
  EXPECT_NEAR(j["runner"]["position"][2].get<float>(), pos().z, 1e-3);
  EXPECT_EQ(j["runner"]["velocity"].size(), 3u);
  EXPECT_EQ(j["powerups"]["giay"], true);
  EXPECT_EQ(j["powerups"]["van"], false);
  // Empties the dump's registrations for later tests. The checks above are EXPECTs, so a failed
  // one does not skip this.
  rr::StateDump::Clear();
}

}  // namespace
}  // namespace game::test
