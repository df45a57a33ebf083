#pragma once
// The runner on its ground with the guard, his dog and the camera rig as the game scene builds
// them, and the shared state of the chase and the camera put back to a new scene's.
#include "camera/Camerafolow.h"
#include "camera/Perencamera.h"
#include "camera/TagetLockAT.h"
#include "chaser/IKanimation.h"
#include "chaser/IkEmty.h"
#include "chaser/emty.h"
#include "chaser/folow.h"
#include "content/ChaserContent.h"
#include "platform/engine/Animator.h"
#include "runner/RunnerScene.h"

namespace game::test {

class ChaserScene : public RunnerScene {
 protected:
  void SetUp() override {
    RunnerScene::SetUp();
    emty::isactac = false;
    emty::die = 1;
    emty::alowcallhere = true;
    folow::distance = 7;
    folow::height1 = 0;
    IkEmty::iklegth = IkEmty::iklegth1 = 0;
    IKanimation::iklegth = IKanimation::iklegth1 = 0;
    Perencamera::heightDamping = 2;
    Perencamera::heightDamping2 = 3;
    Perencamera::isfolowwenstartnew = false;
    Camerafolow::speed = 1.5f;
    UImanager::coinforuplv = 5000;
  }

  // A test may write the save first (the selected character, the tutorial key).
  void BuildWithChaser() {
    rr::Engine::BeginConstruction();
    rr::GameObject::Create("managerdata").AddComponent<managerdata>();
    content::BuildRunnerGround();
    runnerObject_ = &content::BuildRunner();
    content::BuildChaserAndCamera(*runnerObject_);
    rr::Engine::EndConstruction();
    runner_ = Playermuving::player;
    ASSERT_NE(runner_, nullptr);
    ASSERT_NE(emty::emtyplayer, nullptr);
    ASSERT_NE(Perencamera::managerscen, nullptr);
    ASSERT_NE(Camerafolow::camfolowplayer, nullptr);
  }

  emty& guard() { return *emty::emtyplayer; }
  Perencamera& rig() { return *Perencamera::managerscen; }
  Camerafolow& cam() { return *Camerafolow::camfolowplayer; }
  rr::Animator& guardAnimator() { return *guard().amin; }
  rr::GameObject* dog() { return guard().con.get(); }
  bool dogShown() { return dog() && dog()->activeSelf(); }
  float guardZBehind() { return pos().z - guard().transform().position().z; }

  // A stumble as the runner reports it: counted only while the gate is open.
  void Stumble() {
    if (!emty::alowcallhere) return;
    guard().startatact();
    guard().StartRoutine(guard().alowcalltheactact());
    guard().StartRoutine(guard().animationrunplay());
  }
};

}  // namespace game::test
