// Handles, destroy (deferred and delayed), activation seenHooks, prefabs and messages.
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Time.h"
#include "support/EngineFixture.h"

namespace rr::test {
namespace {

// Records the life-cycle hooks of Hooked components in call order, so that a test can compare the
// whole history of an object at once. The tests create, hide, destroy or copy objects, run frames
// where an effect is deferred, and then look at this list, at handles or at counters. It is shared
// by all tests here and emptied by the fixture's SetUp.
std::vector<std::string> seenHooks;

class Hooked : public Component {
 public:
  // The tag goes in front of each word, which tells two components apart when both write to the
  // same list.
  explicit Hooked(std::string tag = "") : tag_(std::move(tag)) {}
  void Awake() override { seenHooks.push_back(tag_ + "awake"); }
  void OnEnable() override { seenHooks.push_back(tag_ + "enable"); }
  void Start() override { seenHooks.push_back(tag_ + "start"); }
  // Counted and not listed, so running more frames leaves the hook history short enough to compare
  // exactly.
  void Update() override { ++updates; }
  void OnDisable() override { seenHooks.push_back(tag_ + "disable"); }
  void OnDestroy() override { seenHooks.push_back(tag_ + "destroy"); }
  int updates = 0;

 private:
  std::string tag_;
};

class ObjectLife : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The list outlives each test, so words left by an earlier one have to go before the next
    // begins.
    seenHooks.clear();
  }
};

TEST_F(ObjectLife, HandlesOfDestroyedObjectsTestFalseAndStayDeadWhenTheSlotIsReused) {
  GameObject& coin = GameObject::Create("coin");
  Ref<GameObject> ref(coin);
  Ref<Hooked> comp(coin.AddComponent<Hooked>());
  Destroy(ref);
  EXPECT_TRUE(ref) << "still there until the end of the frame";
  Engine::RunFrames(1);
  EXPECT_FALSE(ref);
  // The component dies with its object, and a handle to it goes false without being destroyed
  // separately.
  EXPECT_FALSE(comp);
  EXPECT_EQ(ref.get(), nullptr);
  Destroy(ref);  // through a dead handle: nothing happens
  Destroy(ref, 1.0);

  // The storage is recycled for the next coin; the old handle must not see it.
  GameObject& next = GameObject::Create("coin");
  EXPECT_FALSE(ref);
  EXPECT_TRUE(Ref<GameObject>(next));
  // The destroyed coin had a component, so an empty list here shows that nothing carries over to
  // the new one.
  EXPECT_EQ(next.components().size(), 0u);
  EXPECT_EQ(next.tag(), "Untagged");
}

TEST_F(ObjectLife, DestroyingAParentTakesItsChildrenAndDelayedDestroyCountsScaledTime) {
  GameObject& parent = GameObject::Create("parent");
  GameObject& child = GameObject::Create("child", &parent);
  Ref<GameObject> childRef(child);
  Destroy(&parent);
  Engine::RunFrames(1);
  EXPECT_FALSE(childRef);

  Ref<GameObject> effect(GameObject::Create("effect"));
  Destroy(effect, 0.5);
  // Half a second is 30 frames of 1/60 s, so 29 leave the timer one frame short. The 100 frames at
  // scale 0 add nothing, and a single frame at normal scale then finishes it.
  Engine::RunFrames(29);
  EXPECT_TRUE(effect);
  Time::setTimeScale(0);
  Engine::RunFrames(100);
  EXPECT_TRUE(effect) << "a paused game holds the timer";
  Time::setTimeScale(1);
  Engine::RunFrames(1);
  EXPECT_FALSE(effect);
}

TEST_F(ObjectLife, ActivationRunsAwakeOnceAndEnableDisableEachTime) {
  GameObject& root = GameObject::Create("root");
  root.SetActive(false);
  GameObject& child = GameObject::Create("child", &root);
  Hooked& h = child.AddComponent<Hooked>();
  EXPECT_TRUE(seenHooks.empty()) << "nothing wakes under an inactive parent";
  EXPECT_FALSE(child.activeInHierarchy());
  // The child's own flag stays on. Only the state worked out through its parents is off.
  EXPECT_TRUE(child.activeSelf());

  root.SetActive(true);
  // The delayed awake is made up for as soon as the parent is shown, without waiting for a frame.
  EXPECT_EQ(seenHooks, (std::vector<std::string>{"awake", "enable"}));
  Engine::RunFrames(2);
  EXPECT_EQ(seenHooks.back(), "start");
  // Start and the first update share a frame, so two frames give two updates.
  EXPECT_EQ(h.updates, 2);

  root.SetActive(false);
  Engine::RunFrames(3);
  EXPECT_EQ(h.updates, 2) << "no frame steps while hidden";
  root.SetActive(true);
  // Switching off and on takes effect at once: both hooks are written with no frame in between.
  h.setEnabled(false);
  h.setEnabled(true);
  Engine::RunFrames(1);
  // Awake and start appear once each, while the disable and enable pairs come once from hiding the
  // root and once from the component's switch.
  EXPECT_EQ(seenHooks, (std::vector<std::string>{"awake", "enable", "start", "disable", "enable", "disable", "enable"}));
  EXPECT_EQ(h.updates, 3);
}

TEST_F(ObjectLife, ADisabledComponentStartsWhenFirstEnabled) {
  GameObject& o = GameObject::Create("o");
  Hooked& h = o.AddComponent<Hooked>();
  h.setEnabled(false);
  Engine::RunFrames(3);
  // AddComponent had already run awake and enable before the switch-off. Only the start is held
  // back, however many frames pass.
  EXPECT_EQ(seenHooks, (std::vector<std::string>{"awake", "enable", "disable"}));
  h.setEnabled(true);
  Engine::RunFrames(1);
  EXPECT_EQ(seenHooks.back(), "start");
  EXPECT_EQ(h.updates, 1);
}

TEST_F(ObjectLife, APrefabCopyWakesWhenItIsWholeAndLandsWhereAsked) {
  Prefab train{"train", [](GameObject& root) {
                 root.AddComponent<Hooked>("body-");
                 // The body's awake must already see its part.
                 GameObject& part = GameObject::Create("tauchetdi", &root);
                 part.transform().setLocalPosition(Vec3(0, 1, 0));
                 part.AddComponent<Hooked>("part-");
               }};
  GameObject& copy = Instantiate(train, Vec3(2.5f, 0, 100), QuatFromEuler(Vec3(0, 180, 0)));
  // The hooks go object by object, parent first, with awake and enable together, and not all
  // awakes before all enables.
  EXPECT_EQ(seenHooks, (std::vector<std::string>{"body-awake", "body-enable", "part-awake", "part-enable"}));
  EXPECT_EQ(copy.name(), "train");
  ASSERT_NE(copy.FindChild("tauchetdi"), nullptr);
  const Vec3 p = copy.FindChild("tauchetdi")->transform().position();
  EXPECT_NEAR(p.x, 2.5f, 1e-5f);
  // The part sits one unit above the root. Half a turn about the vertical axis leaves that offset
  // as it is, so the root's (2.5, 0, 100) becomes (2.5, 1, 100).
  EXPECT_NEAR(p.y, 1.0f, 1e-5f);
  EXPECT_NEAR(p.z, 100.0f, 1e-4f);
  EXPECT_NEAR(copy.transform().eulerAngles().y, 180.0f, 1e-3f);
}

TEST_F(ObjectLife, MessagesByNameReachTheirReceiversAndAMissingOneIsLogged) {
  struct Ads : Component {
    int shown = 0;
    // Registering in Awake makes the message available as soon as the component is added, so the
    // test needs no frame before sending.
    void Awake() override { RegisterMessage("ShowInterstitial", [this] { ++shown; }); }
  };
  GameObject& controller = GameObject::Create("AdsController");
  Ads& ads = controller.AddComponent<Ads>();
  GameObject* found = GameObject::Find("AdsController");
  ASSERT_EQ(found, &controller);
  EXPECT_TRUE(found->SendMessage("ShowInterstitial"));
  EXPECT_EQ(ads.shown, 1);

  // The echo is off only around the failure the test provokes. The capture still receives the
  // message.
  Log::SetEchoToStderr(false);
  Log::StartCapture();
  EXPECT_FALSE(found->SendMessage("ShowBanner"));
  Log::SetEchoToStderr(true);
  EXPECT_TRUE(Log::CapturedContains("ShowBanner"));

  controller.SetActive(false);
  EXPECT_EQ(GameObject::Find("AdsController"), nullptr) << "find sees active objects only";
}

}  // namespace
}  // namespace rr::test
