// Every component class of the game has its place in a scene the program builds: the table below
// names the scene and the object for each (or why none carries it), and a new class that no row
// names fails here. The placements are read from the real loading and game scenes.
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include <glm/gtx/quaternion.hpp>

#include "ads/AdsFixture.h"
#include "content/GameScene.h"
#include "content/LoadingScene.h"
#include "content/Scenes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/Culling.h"
#include "platform/engine/PhysicsWorld.h"
#include "platform/engine/Ray.h"
#include "platform/engine/PointerGestures.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/http/LocalService.h"
#include "platform/store/SqliteStore.h"
#include "data/managerdata.h"
#include "runner/Autoplay.h"
#include "runner/Playermuving.h"
#include "track/Manageritem.h"
#include "ui/UImanager.h"

namespace game::test {
namespace {

namespace fs = std::filesystem;

// The game's own folders (the engine's and the content's classes are not the game's).
const char* const kGameFolders[] = {"runner", "track", "chaser", "camera", "ui", "data", "social", "ads", "audio", "replay"};

// Each "class NAME [final] : public BASE" in `text`, as NAME → BASE.
void Declarations(const std::string& text, std::map<std::string, std::string>& out) {
  auto isName = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ':'; };
  auto skipSpace = [&text](size_t at) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    return at;
  };
  auto word = [&](size_t at, const std::string& w) { return text.compare(at, w.size(), w) == 0; };
  auto name = [&](size_t& at) {
    const size_t start = at;
    while (at < text.size() && isName(text[at])) ++at;
    return text.substr(start, at - start);
  };
  for (size_t at = text.find("class "); at != std::string::npos; at = text.find("class ", at + 1)) {
    if (at > 0 && isName(text[at - 1])) continue;
    size_t p = skipSpace(at + 6);
    const std::string cls = name(p);
    p = skipSpace(p);
    if (word(p, "final")) p = skipSpace(p + 5);
    if (cls.empty() || !word(p, ":") || word(p, "::")) continue;
    p = skipSpace(p + 1);
    if (!word(p, "public")) continue;
    p = skipSpace(p + 6);
    const std::string base = name(p);
    if (!base.empty()) out[cls] = base;
  }
}

// The game's component classes: those whose bases lead to rr::Component.
std::set<std::string> GameComponentClasses() {
  std::map<std::string, std::string> bases;
  for (const char* folder : kGameFolders)
    for (const auto& entry : fs::directory_iterator(rr::test::SourceDir() + "/src/" + folder)) {
      if (entry.path().extension() != ".h") continue;
      std::ifstream in(entry.path());
      Declarations(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), bases);
    }
  std::set<std::string> out;
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& [cls, base] : bases)
      if (!out.count(cls) && (base == "rr::Component" || out.count(base))) grew = out.insert(cls).second;
  }
  return out;
}

std::string ClassOf(const rr::Component& c) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status),
                                                   &std::free);
  std::string s = status == 0 && name ? name.get() : typeid(c).name();
  return s.rfind("game::", 0) == 0 ? s.substr(6) : std::string();
}

std::string PathOf(const rr::GameObject& o) {
  std::string path = o.name();
  for (const rr::GameObject* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

// The places of the components seen so far in a run: class → object paths.
class Census {
 public:
  void Take() {
    for (rr::GameObject* o : rr::GameObject::All())
      for (rr::Component* c : o->components()) {
        auto [it, fresh] = names_.try_emplace(std::type_index(typeid(*c)));
        if (fresh) it->second = ClassOf(*c);
        if (!it->second.empty()) seen_[it->second].insert(PathOf(*o));
      }
  }
  const std::map<std::string, std::set<std::string>>& seen() const { return seen_; }

 private:
  std::map<std::type_index, std::string> names_;
  std::map<std::string, std::set<std::string>> seen_;
};

class ScenePlacement : public AdsFixture {
 protected:
  static constexpr const char* kPromo = "https://promo.test";

  void SetUp() override {
    AdsFixture::SetUp();
    store_ = rr::SqliteStore::OpenInMemory();
    rr::KeyValueStore::SetCurrent(store_.get());
    Manageritem::giay = Manageritem::x2coin = Manageritem::hutcoin = Manageritem::baycoin = false;
    Manageritem::baylongcoin = Manageritem::van = Manageritem::box = Manageritem::usingbayitembuy = false;
    Playermuving::isplay = false;
    UImanager::coinmuving = UImanager::coin = 0;
    UImanager::coinforuplv = 5000;
    rr::Input::Reset();
    rr::Input::SetScreenSize(540, 960);
    const std::string app = R"({"Package": "com.maker.city", "HeaderImage": "", "icon": ""})";
    web.Reply(std::string(kPromo) + "/inapp/com.railrush.test", "[" + app + "]");
    web.Reply(std::string(kPromo) + "/scrape/com.railrush.test", R"({"pakagenname": "com.maker.city", "url": "", "bit": 1})");
    // No advert fills: the maker's own panel stands in for the interstitial.
    sdk.onLoad = rr::FakeAdMediationSdk::LoadAnswer::Fail;
    content::RegisterScenes();
    // As the program has it: objects hear when they come into the camera's view.
    rr::Culling::Reset();
    rr::Culling::Install();
  }
  void TearDown() override {
    AdsFixture::TearDown();
    rr::KeyValueStore::SetCurrent(nullptr);
    store_.reset();
  }
  rr::Settings settings() const override {
    rr::Settings s = AdsFixture::settings();
    s.crossPromoBaseUrl = kPromo;
    return s;
  }

  // Frames, with a census every few.
  void Run(double secs) {
    for (double t = 0; t < secs; t += 1.0 / 60) Step();
  }
  void Step() {
    frames(1);
    if (rr::Time::frameCount() % 6 == 0) census.Take();
  }
  template <class Done>
  bool RunUntil(double secs, Done done) {
    for (double t = 0; t < secs; t += 1.0 / 60) {
      if (done()) return true;
      Step();
    }
    return done();
  }

  // A tap where the widget is drawn, as a finger gives it.
  void Tap(const char* widget) {
    rr::GameObject* o = rr::GameObject::Find(widget);
    ASSERT_TRUE(o && o->activeInHierarchy()) << widget << " is not shown";
    const rr::Vec2 at = rr::ui::RectTransform::Of(*o).screenRect().center();
    rr::PointerGestures::QueueTap(at.x, at.y);
    Step();
    Step();
  }
  // A tap on the runner's body at the first height, feet up, where no widget takes it and nothing
  // stands before it in the camera's view.
  void TapRunner() {
    const rr::Camera* camera = rr::Camera::main();
    ASSERT_NE(camera, nullptr);
    for (float y = 0.1f; y < 2; y += 0.1f) {
      const rr::Vec3 at = camera->WorldToScreenPoint(Playermuving::player->transform().position() + rr::Vec3(0, y, 0));
      if (rr::ui::UiSystem::TargetAt({at.x, at.y})) continue;
      const rr::Ray ray = camera->ScreenPointToRay(at);
      rr::RaycastHit hit;
      if (!rr::PhysicsWorld::Raycast(ray.origin, ray.direction, rr::PhysicsWorld::kClickDistance, hit, true) ||
          &hit.collider->gameObject() != &Playermuving::player->gameObject())
        continue;
      rr::PointerGestures::QueueTap(at.x, at.y);
      Step();
      Step();
      return;
    }
    FAIL() << "no part of the runner can be tapped in the menu";
  }

  static bool Shown(const char* name) {
    rr::GameObject* o = rr::GameObject::Find(name);
    return o && o->activeInHierarchy();
  }
  static bool ChildrenShown(const char* name) {
    rr::GameObject* o = rr::GameObject::Find(name);
    if (!o || o->transform().children().empty()) return false;
    for (rr::Transform* child : o->transform().children())
      if (!child->gameObject().activeSelf()) return false;
    return true;
  }
  static rr::GameObject* Named(const std::string& name, bool activeOnly = false) {
    for (rr::GameObject* o : rr::GameObject::All())
      if (o->name() == name && (!activeOnly || o->activeInHierarchy())) return o;
    return nullptr;
  }
  static float Turn(const char* name) {
    rr::GameObject* o = Named(name);
    return o ? glm::angle(o->transform().rotation()) : -1;
  }
  bool Asked(const char* method) const {
    for (const auto& call : android.calls)
      if (call.method == method) return true;
    return false;
  }

  void ToTheMenu();
  void Drag(const char* widget, float fraction);

  Census census;
  std::unique_ptr<rr::SqliteStore> store_;
};

// Where each component class of the game lives: the scene (L the loading scene, G the game scene)
// and the path of an object that carries it, from the scene's root; those on templates are seen on
// their copies during the run. A path ending in '*' is any object whose path begins so (the item
// that the track happens to lay).
struct Place {
  const char* cls;
  char scene;
  const char* path;
};
const Place kPlaces[] = {
    // The loading scene
    {"Loading", 'L', "Loading"},
    {"openitrotxt", 'L', "Canvas/introtitle"},
    {"crosspromostart", 'L', "CrossPromoCanvas/crosspromostart"},
    {"DonDestroi", 'L', "CrossPromoCanvas"},
    {"crossPromo_splashAd", 'L', "CrossPromoCanvas/crosspromosplash"},
    {"AdsController", 'L', "AdsController"},
    // The game scene
    {"managerdata", 'G', "managerdata"},
    {"Soundmanager", 'G', "Soundmanager"},
    {"Playermuving", 'G', "Player"},
    {"Pausegame", 'G', "Player"},
    {"IKanimation", 'G', "Player/ikhands"},
    {"Onhaveitemgiay", 'G', "Player/tagettranformgiayleftgirl/giayleft/giayspring"},
    {"SwipeControls", 'G', "Controls"},
    {"input", 'G', "Controls"},
    {"Makesupway", 'G', "makesupway/Makesupway"},
    {"Cotdien", 'G', "powerpoles"},
    {"Shipmuving", 'G', "makeemtyshipdiemuving"},
    {"Chekdestroi", 'G', "coin"},
    {"Intheitem", 'G', "makeitem*"},
    {"mapitro", 'G', "mapitro"},
    {"ShipMuvinginItro", 'G', "mapitro/Shipmuvingleft"},
    {"Manageritem", 'G', "Manageritem"},
    {"goodCPU", 'G', "goodCPU"},
    {"GoddCPUshow", 'G', "GoddCPUshow"},
    {"effectcoin", 'G', "Player/destroicoin"},
    {"BollEffcts", 'G', "Player/destroicoin/burst"},
    {"Effectswendie", 'G', "effectdie"},
    {"coin", 'G', "startcoin"},
    {"HidecoinEffct", 'G', "HidecoinEffct"},
    {"quaydoituong", 'G', "medallion"},
    {"Showhide", 'G', "medallion"},
    {"paintcans", 'G', "paintreach"},
    {"checkposisonplayer", 'G', "skyline"},
    {"emty", 'G', "Chaser"},
    {"folow", 'G', "Chaser"},
    {"IkEmty", 'G', "Chaser"},
    {"Perencamera", 'G', "CameraRig"},
    {"Camerafolow", 'G', "CameraRig/Main Camera"},
    {"NewHighscore", 'G', "CameraRig/Main Camera/opennewHideSocore"},
    {"ShowCharacterinmenulost", 'G', "Canvas/panellost/showPlayeronlost"},
    {"TagetLockAT", 'G', "tagetlockat"},
    // The bot: the program adds it for --autoplay, this run for its stretch along the start line.
    {"Autoplay", 'G', "Autoplay"},
    {"UImanager", 'G', "UImanager"},
    {"MainMenuScript", 'G', "Canvas/panelmain/btnplay"},
    {"crossPromo_IconAd", 'G', "Canvas/panelmain/crosspromoicon"},
    {"ShowCcterlost", 'G', "Canvas/panellost"},
    {"UiBoxEffct", 'G', "PopupCanvas/panelbox/box_stage/imgshow"},
    {"autoscale", 'G', "Canvas/autoscale"},
    {"howtoplay", 'G', "Canvas/panelcoin/UIHowToPlay"},
    {"inthepanelpause", 'G', "Canvas/inthepanelpause"},
    {"Delaystart", 'G', "Canvas/showtextwhait"},
    {"crosspromobanner", 'G', "Canvas/panelpause/crosspromobanner"},
    {"Canvatbuyshop", 'G', "Canvas/MEnubuy"},
    {"PurchaseVoice", 'G', "PurchaseCanvas"},
    {"Ghost", 'G', "ghost"},
    {"SaveNotice", 'G', "SaveNoticeCanvas/savenotice"},
    {"WatchAgainButton", 'G', "Canvas/panellost/btnhowdidIdie"},
    {"rotaychilditem", 'G', "Canvas/MEnubuy/panebuyall/panebuycharacter/nvchinh"},
    {"Showandhide", 'G', "ShopView"},
    {"BuyADS", 'G', "SocialCanvas/BuyADS"},
    {"fb", 'G', "SocialCanvas/fb"},
    {"banner", 'G', "banner"},
    {"crossPromo_pannel", 'G', "PopupCanvas/crosspromo"},
};

// The classes no scene carries, and why.
const std::pair<const char*, const char*> kNowhere[] = {
    {"Makeship", "its single trains on the first 200 units would stand in the tutorial's first obstacles"},
    {"shader", "the renderer lays a blob shadow under every caster, the runner's too"},
    {"crosspromoRotator", "what the corner icon and the maker's panel share; each of them is placed"},
    {"MUvingSound", "a marker with no behaviour"},
    {"soundPlayhip", "a marker with no behaviour"},
};

bool Matches(const std::set<std::string>& paths, const std::string& row) {
  if (row.empty() || row.back() != '*') return paths.count(row) > 0;
  const std::string prefix = row.substr(0, row.size() - 1);
  for (const std::string& path : paths)
    if (path.rfind(prefix, 0) == 0) return true;
  return false;
}

TEST_F(ScenePlacement, EveryGameComponentClassHasARow) {
  std::set<std::string> rows;
  for (const Place& p : kPlaces) EXPECT_TRUE(rows.insert(p.cls).second) << p.cls << " has two rows";
  for (const auto& [cls, why] : kNowhere) EXPECT_TRUE(rows.insert(cls).second) << cls << " has two rows";
  const std::set<std::string> classes = GameComponentClasses();
  ASSERT_GT(classes.size(), 40u) << "the game's headers were not found under " << rr::test::SourceDir();
  for (const std::string& cls : classes) EXPECT_TRUE(rows.count(cls)) << cls << " has no place in any scene";
  for (const std::string& row : rows) EXPECT_TRUE(classes.count(row)) << row << " is no component class of the game";
}

// One launch as the player has it, with the cross-promotion service set: the loading scene, the
// menu, a run with a pause, its end and the score panel. Each component is found where its row
// says, and each of those this content places does something the player (or the log) sees.
TEST_F(ScenePlacement, EachLivesWhereItsRowSaysAndDoesItsJob) {
  rr::SceneManager::LoadScene(content::kLoadingSceneIndex);
  rr::SceneManager::ProcessPending();
  Step();
  census.Take();
  std::map<std::string, std::set<std::string>> loading = census.seen();
  rr::Ref<rr::GameObject> splash(Named("CrossPromoCanvas"));

  // The banners asked for before the game scene's banner object came, against those after.
  size_t bannersBefore = 0;
  ASSERT_TRUE(RunUntil(20, [&] {
    if (!Named("banner")) bannersBefore = sdk.bannerLoads.size();
    return UImanager::uimanager != nullptr;
  })) << "the game scene loads";
  EXPECT_TRUE(splash) << "DonDestroi keeps the splash's canvas across the load";
  EXPECT_GT(sdk.bannerLoads.size(), bannersBefore) << "the game scene's banner object asks for a banner";
  EXPECT_TRUE(sdk.bannerShown);
  Run(3.2);
  EXPECT_TRUE(Asked("LoadAds") && Asked("Call")) << "crosspromostart asks the maker's advert and shows it 3 s on";
  EXPECT_TRUE(ChildrenShown("crosspromosplash")) << "the splash shows its app";

  ASSERT_TRUE(RunUntil(17, [] { return Shown("btnplay") && !Shown("paneloading"); })) << "the menu";
  Run(1);
  // Over the menu: the launch's splash, then the maker's panel in place of the advert; the player
  // closes both.
  ASSERT_TRUE(Shown("crosspromo")) << "crossPromo_pannel";
  EXPECT_TRUE(ChildrenShown("crosspromo"));
  census.Take();
  Tap("CrossPromoSplashClose");
  EXPECT_FALSE(Shown("crosspromosplash"));
  Tap("CrossPromoClose");
  EXPECT_FALSE(Shown("crosspromo"));
  EXPECT_TRUE(ChildrenShown("crosspromoicon")) << "the corner icon shows an app";
  EXPECT_GE(logged("www called"), 1u);
  rr::GameObject* startCoin = Named("startcoin");
  ASSERT_NE(startCoin, nullptr);
  rr::GameObject* spin = startCoin->FindChild("Coincon");
  const rr::Quat coinTurn = spin->transform().rotation();
  const float medallionTurn = Turn("medallion");
  Run(0.5);
  EXPECT_GT(glm::angle(spin->transform().rotation() * glm::inverse(coinTurn)), 0.1f) << "the start line's coins spin";
  EXPECT_NE(Turn("medallion"), medallionTurn) << "the medallions turn";

  // A tap on the runner, where no button covers it, notes its line; the tap on PLAY is noted for
  // the analytics.
  TapRunner();
  EXPECT_EQ(logged("dddsadasdadadada"), 1u) << "Pausegame on the runner";
  Tap("btnplay");
  EXPECT_EQ(std::count(social.events.begin(), social.events.end(), "SA On PlayBtn"), 1);

  // The run: the painter's spray puffs as the runner goes by; the medallions go once passed.
  bool sprayed = false;
  rr::Ref<rr::GameObject> firstMedallion;
  for (rr::GameObject* o : rr::GameObject::All())
    if (o->name() == "medallion" && (!firstMedallion || o->transform().position().z < firstMedallion->transform().position().z))
      firstMedallion = o;
  ASSERT_TRUE(firstMedallion);
  bool medallionLit = false;
  // The bot steers past the first trains, as --autoplay has it; it goes before the pause, where it
  // would press the panel's buttons itself.
  rr::Ref<rr::GameObject> bot(&rr::GameObject::Create("Autoplay"));
  bot->AddComponent<Autoplay>();
  ASSERT_TRUE(RunUntil(20, [&] {
    sprayed = sprayed || Shown("PHUN");
    medallionLit = medallionLit || (firstMedallion->activeSelf() && firstMedallion->transform().children()[0]->gameObject().activeSelf());
    return Playermuving::speedmuving > 10 && Playermuving::player->transform().position().z > 60 && UImanager::coin > 0;
  })) << "the runner gets past the start line";
  EXPECT_TRUE(sprayed) << "paintcans";
  EXPECT_TRUE(medallionLit) << "the proximity volume lights a medallion ahead";
  EXPECT_FALSE(firstMedallion->activeSelf()) << "HidecoinEffct hides a passed medallion";
  EXPECT_GE(logged("lock here"), 1u) << "Showhide";

  rr::Engine::Destroy(bot.get());
  // The pause panel's banner strip shows an app.
  Tap("BtnPause");
  ASSERT_TRUE(Shown("panelpause"));
  RunUntil(1, [] { return ChildrenShown("crosspromobanner"); });
  EXPECT_TRUE(ChildrenShown("crosspromobanner"));
  // The pause asks for an advert; none fills, so the maker's panel may stand over it: closed first.
  if (Shown("crosspromo 2")) Tap("CrossPromoClose 2");
  Tap("btnresume");
  Run(3.5);

  // The end: a burst where the run ends, then the score panel with the selected character.
  if (Playermuving::isplay) RunUntil(30, [] { return !Playermuving::isplay; });
  if (Playermuving::isplay) Playermuving::player->enterthedie();
  Step();
  EXPECT_NE(Named("effectdie"), nullptr) << "Effectswendie's burst";
  EXPECT_TRUE(RunUntil(1.5, [] { return !Named("effectdie"); })) << "gone half a second (of game time) on";
  ASSERT_TRUE(RunUntil(8, [] { return Shown("btntapcontinue") || Shown("panellost"); }));
  if (Shown("btntapcontinue")) {
    Run(1.2);
    Tap("btntapcontinue");
  }
  ASSERT_TRUE(RunUntil(3, [] { return Shown("panellost"); }));
  Step();
  EXPECT_TRUE(Shown("showPlayeronlost")) << "ShowCcterlost shows the character view";
  rr::GameObject* figures = Named("allplayer");
  ASSERT_NE(figures, nullptr);
  std::vector<std::string> shownFigures;
  for (rr::Transform* child : figures->transform().children())
    if (child->gameObject().activeSelf()) shownFigures.push_back(child->gameObject().name());
  EXPECT_EQ(shownFigures, std::vector<std::string>{managerdata::manager->Getnowcharacter()})
      << "ShowCharacterinmenulost shows the selected character alone";

  std::map<std::string, std::set<std::string>> game = census.seen();
  for (const Place& p : kPlaces) {
    const auto& where = p.scene == 'L' ? loading : game;
    const auto it = where.find(p.cls);
    if (it == where.end()) {
      ADD_FAILURE() << p.cls << " is in no object of the " << (p.scene == 'L' ? "loading" : "game") << " scene";
      continue;
    }
    EXPECT_TRUE(Matches(it->second, p.path)) << p.cls << " is not on " << p.path << " (it is on " << *it->second.begin() << ")";
  }
  for (const auto& [cls, why] : kNowhere) EXPECT_FALSE(game.count(cls) || loading.count(cls)) << cls << " now has a place";
}

// The game's buttons that no code presses, each a row: the operation, the scene, the path of the
// widget it is bound to, how the player reaches it and what a tap (or a drag) on it does.
struct Button {
  const char* operation;
  char scene;
  const char* path;
  std::vector<const char*> way;  // taps from the menu to its screen; "PLAY" starts a run first
  std::function<void()> before;  // what the player's world holds before the press
  float drag;                    // a drag to this fraction of the widget's width, or a tap if < 0
  std::function<void()> effect;  // the expectations on what the press did
};

// The game scene straight to its menu, with nothing over it: no advert fills, no maker's panel.
void ScenePlacement::ToTheMenu() {
  rr::SceneManager::LoadScene(content::kGameSceneIndex);
  rr::SceneManager::ProcessPending();
  ASSERT_TRUE(RunUntil(20, [] { return Shown("btnplay") && !Shown("paneloading"); })) << "the menu";
  Run(0.5);
}

void ScenePlacement::Drag(const char* widget, float fraction) {
  rr::GameObject* o = rr::GameObject::Find(widget);
  ASSERT_TRUE(o && o->activeInHierarchy()) << widget << " is not shown";
  const rr::ui::Rect at = rr::ui::RectTransform::Of(*o).screenRect();
  const float x = at.min.x + at.size().x * fraction;
  rr::Input::QueuePress(at.center().x, at.center().y);
  rr::Input::QueueMove(x, at.center().y, false);
  rr::Input::QueueRelease(x, at.center().y);
  Step();
  Step();
  Step();
}

TEST_F(ScenePlacement, EachButtonNoCodePressesIsWhereItsRowSaysAndDoesItsJob) {
  rr::Settings tuning = settings();
  tuning.crossPromoBaseUrl.clear();
  tuning.speedSlider = "shown";
  rr::Settings::SetCurrent(tuning);
  uint64_t loadsBefore = 0;
  int adLoadsBefore = 0;
  const Button buttons[] = {
      {"playAgainnnn", 'G', "SettingsCanvas/showsetting/setting_card/btnrestartgame", {"btnsetinginthemain"},
       [&] { loadsBefore = rr::SceneManager::loadsDone(); }, -1,
       [&] {
         EXPECT_EQ(rr::SceneManager::loadsDone(), loadsBefore + 1) << "the game scene is loaded again";
         EXPECT_TRUE(Shown("paneloading")) << "its loading bar runs";
       }},
      {"MainMenuAdShw", 'G', "SocialCanvas/showbtnss/btnfreecoins", {}, [&] { adLoadsBefore = sdk.loads; }, -1,
       [&] { EXPECT_EQ(sdk.loads, adLoadsBefore + 1) << "an interstitial is asked for"; }},
      {"Again", 'G', "Canvas/MEnubuy/btngotothemain", {"btnMe"},
       // A key came while the character shop was open.
       [&] { rr::KeyValueStore::Current().SetInt("key", 7); }, -1,
       [&] {
         EXPECT_TRUE(Shown("btnplay"));
         rr::GameObject* keys = Named("yourkey");
         ASSERT_NE(keys, nullptr);
         EXPECT_EQ(keys->GetComponent<rr::ui::Text>()->text(), "7") << "the revive panel's key count is read again";
       }},
      {"Ontherchangetimer", 'G', "Canvas/panelcoin/panelshowitem/timer", {"PLAY"}, [] {}, 0.75f,
       [] { EXPECT_NEAR(rr::Time::timeScale(), 1.5f, 0.02f) << "three quarters along: half again the normal pace"; }},
  };
  for (const Button& b : buttons) {
    SCOPED_TRACE(b.operation);
    ToTheMenu();
    for (const char* step : b.way) {
      if (std::string(step) == "PLAY") {
        rr::KeyValueStore::Current().SetInt("hd", 1);
        Tap("btnplay");
        ASSERT_TRUE(RunUntil(5, [] { return Playermuving::isplay; })) << "the run starts";
        Run(1);
      } else {
        Tap(step);
      }
    }
    const std::string name = std::string(b.path).substr(std::string(b.path).rfind('/') + 1);
    rr::GameObject* widget = Named(name, true);
    ASSERT_NE(widget, nullptr) << name << " is not shown";
    EXPECT_EQ(PathOf(*widget), b.path);
    b.before();
    if (b.drag < 0) {
      Tap(name.c_str());
    } else {
      Drag(name.c_str(), b.drag);
    }
    b.effect();
  }
}

}  // namespace
}  // namespace game::test
