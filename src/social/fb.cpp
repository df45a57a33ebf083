/*
 * Drives the social panel: log-in, name and avatar, the leaderboard and the one-time log-in
 * reward. SDK replies that touch the panel hold a Ref to it and do nothing once it is gone. A
 * scores reply rebuilds the rows in OnScores, which queues their avatars for fetchAvatars to load
 * a few at a time. Downloaded textures belong to the panel through pictures_;
 * releaseUnusedPictures drops those that no image shows, so a new texture must be put on an image
 * before that call. The reward is paid here, while BuyADS shows its banner and hides its button.
 */
#include "social/fb.h"

#include <algorithm>
#include <sstream>

#include "data/managerdata.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/TextureRegistry.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/social/SocialSdk.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/WriteGroup.h"
#include "replay/RunArchive.h"
#include "social/BuyADS.h"
#include "social/Connectivity.h"
#include "social/OffScreen.h"

namespace game {

fb* fb::checkloging = nullptr;

namespace {

// 0 is unpaid, 1 is paid. BuyADS::WhatFBlog reads the same key through its own literal, so the two
// strings must stay equal.
constexpr const char* kRewardMark = "alowgetcoin";

rr::SocialSdk& sdk() { return rr::SocialSdk::Current(); }

// The first word of a name (pieces between spaces, empty ones dropped); empty when it has none.
std::string firstWord(const std::string& text) {
  std::istringstream in(text);
  std::string word;
  // Leading spaces give empty pieces: "  Ann Lee" yields two of them, then "Ann".
  while (std::getline(in, word, ' '))
    if (!word.empty()) return word;
  return {};
}

// Null when the row has no such child or the child lacks the component, so a row template may
// leave parts out.
template <class T>
T* childComponent(rr::GameObject& row, const char* child) {
  rr::GameObject* o = row.FindChild(child);
  return o ? o->GetComponent<T>() : nullptr;
}

}  // namespace

fb::~fb() {
  if (checkloging == this) checkloging = nullptr;
}

void fb::Awake() {
  rr::KeyValueStore& store = rr::KeyValueStore::Current();
  // Written only when the key is missing, so a 1 from an earlier session survives and the reward
  // is not offered again.
  if (!store.HasKey(kRewardMark)) {
    store.SetInt(kRewardMark, 0);
    store.Flush();
  }
  checkloging = this;
}

void fb::OnDisable() {
  if (amin) amin->setEnabled(false);
  if (showbtnss) MoveAboveScreen(*showbtnss);
}

// The registry keeps the textures until told otherwise, so the ids this panel added are handed
// back here.
void fb::OnDestroy() {
  for (int id : pictures_) rr::TextureRegistry::Remove(id);
  pictures_.clear();
  if (checkloging == this) checkloging = nullptr;
}

// --- Log-in ---

void fb::initSdk() {
  rr::Ref<fb> self(this);
  sdk().Init(
      [self] {
        if (fb* f = self.get()) f->onInitComplete();
      },
      [](bool) {});
}

// Goes on by itself only when the SDK already has a session; otherwise logging in is left to the
// callers of initSdk, which call logIn themselves where they need it.
void fb::onInitComplete() {
  if (sdk().IsLoggedIn()) {
    rr::Log::Info("login okkkkkkkkkkkkkk");
    logIn();
  } else {
    rr::Log::Info("Failed to Initialize the Facebook SDK");
  }
}

void fb::logIn() {
  rr::Ref<fb> self(this);
  sdk().LogInWithReadPermissions({kReadPermissions}, [self](const rr::LoginResult& reply) {
    if (fb* f = self.get()) f->onLoginReply(reply);
  });
}

void fb::onLoginReply(const rr::LoginResult& reply) {
  if (!reply.error.empty()) {
    rr::Log::Warning("log-in: " + reply.error);
    return;
  }
  requestName();
  requestAvatar(AvatarTarget::Profile);
}

void fb::longin() {
  if (sdk().IsInitialized()) sdk().ActivateApp();
  else initSdk();
  StartRoutine(LonginFlow());
}

// Offline, only the notice plays and the panel stays as it was. Online, the panel opens at once
// without waiting for the log-in to finish; name and avatar arrive later through onLoginReply.
rr::Routine fb::LonginFlow() {
  bool online = false;
  co_await Connectivity::Test(online, /*needsSocialNetwork=*/true);
  if (!online) {
    co_await Connectivity::OfflineNotice(amin);
    co_return;
  }
  if (PanelOnline)
    if (auto* image = PanelOnline->GetComponent<rr::ui::Image>()) image->setEnabled(true);
  if (cldt)
    if (auto* image = cldt->GetComponent<rr::ui::Image>()) image->setEnabled(true);
  if (!sdk().IsLoggedIn()) initSdk();
  logIn();
  if (imglog) imglog->gameObject().SetActive(false);
  if (PanelOnline) PanelOnline->SetActive(true);
}

// --- Name and avatar ---

void fb::requestName() {
  rr::Ref<fb> self(this);
  sdk().API("/me", rr::GraphMethod::GET, [self](const rr::GraphResult& reply) {
    fb* f = self.get();
    if (!f) return;
    if (!reply.error.empty()) {
      rr::Log::Warning("name: " + reply.error);
      return;
    }
    // Only a text is a name: whatever else the reply holds there is not shown, nor written out.
    std::string text;
    if (reply.resultDictionary.is_object()) {
      const auto n = reply.resultDictionary.find("name");
      if (n != reply.resultDictionary.end() && n->is_string()) text = n->get<std::string>();
    }
    // OnScores finds the player's row by this label, so a name that arrives after the scores marks
    // no row until the next scores reply.
    if (f->name) f->name->setText(text);
  });
}

void fb::requestAvatar(AvatarTarget target) {
  rr::Ref<fb> self(this);
  sdk().API(kAvatarPath, rr::GraphMethod::GET, [self, target](const rr::GraphResult& reply) {
    if (fb* f = self.get()) f->onAvatar(reply, target);
  });
}

// Takes the reply's texture into the registry and records its id in pictures_, or returns -1 when
// there is none. Callers must show the id before the next releaseUnusedPictures, which would
// otherwise remove it.
int fb::addPicture(const rr::GraphResult& reply) {
  if (!reply.texture || reply.texture->width <= 0 || reply.texture->height <= 0) {
    rr::Log::Warning("picture: the reply holds no picture");
    return -1;
  }
  const int id = rr::TextureRegistry::Add(*reply.texture);
  pictures_.push_back(id);
  return id;
}

void fb::show(rr::ui::Image& image, int texture) {
  const rr::Texture* t = rr::TextureRegistry::Get(texture);
  if (!t) {
    image.setTexture(-1);
    return;
  }
  // The 128 by 128 corner of the picture; a smaller picture is shown whole.
  const rr::Vec2 uvMax(std::min(1.f, 128.f / static_cast<float>(t->width)),
                       std::min(1.f, 128.f / static_cast<float>(t->height)));
  // A 200 by 100 picture gives uvMax (0.64, 1): 128 of its 200 columns and its full height.
  image.setTexture(texture, rr::Vec2(0), uvMax);
}

void fb::onAvatar(const rr::GraphResult& reply, AvatarTarget target) {
  if (!reply.error.empty()) {
    rr::Log::Warning("avatar: " + reply.error);
    return;
  }
  const int id = addPicture(reply);
  if (id < 0) return;
  if (target == AvatarTarget::MainScreen) {
    if (imgshowmain) show(*imgshowmain, id);
  } else {
    if (picture) show(*picture, id);
    // Both images share one texture id, which therefore stays in use until neither of them shows
    // it.
    if (pictureshow && picture) show(*pictureshow, picture->texture());
  }
  // Comes after the new id is on screen, so the new picture counts as used and the one it replaced
  // can go.
  releaseUnusedPictures();
}

void fb::GetAvatarInpLAY() {
  if (sdk().IsLoggedIn()) requestAvatar(AvatarTarget::MainScreen);
}

bool fb::WhatIsLoggerIn() const { return sdk().IsLoggedIn(); }

// Gathers the ids on screen, then moves the used ones to the front of pictures_ and removes the
// rest. With pictures_ {3, 5, 8} and images showing 5 and 8, the order becomes {5, 8, 3} and 3 is
// dropped. Ids that are not in pictures_ are left alone, so textures from elsewhere are not
// touched.
void fb::releaseUnusedPictures() {
  std::vector<int> used;
  for (const rr::Ref<rr::ui::Image>& image : {picture, pictureshow, imgshowmain})
    if (image) used.push_back(image->texture());
  for (const rr::Ref<rr::ui::Image>& image : lisimageavatar)
    if (image) used.push_back(image->texture());
  auto unused = std::stable_partition(pictures_.begin(), pictures_.end(), [&](int id) {
    return std::find(used.begin(), used.end(), id) != used.end();
  });
  for (auto it = unused; it != pictures_.end(); ++it) rr::TextureRegistry::Remove(*it);
  pictures_.erase(unused, pictures_.end());
}

// --- The delayed log-in check and the scores ---

void fb::checkLogin() {
  if (isadspanel && PanelActip && PanelActip->activeInHierarchy()) StartRoutine(DelayedLoginCheck());
}

rr::Routine fb::DelayedLoginCheck() {
  co_await rr::Wait(1.0);
  if (sdk().IsLoggedIn()) {
    if (imglog) imglog->gameObject().SetActive(false);
    if (whattex) whattex->setText("");
    if (cldt) cldt->SetActive(true);
    // Setscore also asks for the scores list, so without player data this check requests no
    // leaderboard either.
    if (managerdata::manager) Setscore(managerdata::manager->getmuving());
    requestName();
    requestAvatar(AvatarTarget::Profile);
  } else {
    if (imglog) imglog->gameObject().SetActive(true);
    if (whattex) whattex->setText(" ");
  }
}

void fb::Setscore(int value) {
  // A session without the player's save (another copy of the game holds it, or it could not be read)
  // knows no best score: posting its 0 would wipe the player's on the service.
  if (!rr::KeyValueStore::Current().holdsSave()) {
    rr::Log::Warning("scores: this session plays without the player's save; the best score is not sent");
    Getcoinallfrend();
    return;
  }
  // The run's record goes with the score, so that the service can replay it and take the best
  // as proven; a best the save holds no record of goes alone, and a proving service turns it down.
  rr::GraphForm form{{"score", std::to_string(value)}};
  if (std::string record = RunArchive::BestRecordFor(value); !record.empty())
    form.emplace_back("record", std::move(record));
  sdk().API(
      "/me/scores", rr::GraphMethod::POST,
      [](const rr::GraphResult& reply) {
        rr::Log::Info("cái j " + (reply.error.empty() ? reply.rawResult : reply.error));
      },
      std::move(form));
  // Asked without waiting for the reply to the post, so the list may still hold the previous
  // score.
  Getcoinallfrend();
}

void fb::Getcoinallfrend() {
  rr::Ref<fb> self(this);
  sdk().API(kScoresPath, rr::GraphMethod::GET, [self](const rr::GraphResult& reply) {
    if (fb* f = self.get()) f->OnScores(reply);
  });
}

// An error leaves the old rows standing. Otherwise the rows, their avatar list and the fetch queue
// are rebuilt together, since GetavataShowTopTip and fetchAvatars rely on them matching.
void fb::OnScores(const rr::GraphResult& reply) {
  if (!reply.error.empty()) {
    rr::Log::Warning("scores: " + reply.error);
    return;
  }
  // Ranks start at 1, so 0 means that the player's row was not found.
  countlis = 0;
  socorelist = Util::DeserializeScores(reply.rawResult, kScoreRows);

  if (scolepanenlis) {
    for (rr::Transform* child : scolepanenlis->transform().children()) {
      rr::GameObject& o = child->gameObject();
      // Children with these tags are not score rows and stay through every rebuild.
      if (o.CompareTag("earm") || o.CompareTag("appadr") || o.CompareTag("appios")) continue;
      rr::Destroy(&o);
    }
  }
  lisimageavatar.clear();
  lisTip.clear();
  avatarQueue_.clear();  // the rows they were for are gone
  avatarNext_ = 0;

  const std::string ownWord = name ? firstWord(name->text()) : std::string();
  int rank = 1;
  for (const ScoreEntry& entry : socorelist) {
    if (!scolepanen) {
      rr::Log::Warning("leaderboard: no row template");
      break;
    }
    rr::GameObject& row = rr::Instantiate(scolepanen, scolepanenlis.get());
    auto& rt = rr::ui::RectTransform::Of(row);
    // Each row is drawn slightly smaller than its template: a scale of 1 becomes 0.9.
    rt.setScale(rt.scale() - rr::Vec2(0.1f));
    if (auto* t = childComponent<rr::ui::Text>(row, "stt")) t->setText(std::to_string(rank));
    if (auto* t = childComponent<rr::ui::Text>(row, "name")) t->setText(entry.name);
    if (auto* t = childComponent<rr::ui::Text>(row, "coin")) t->setText(std::to_string(entry.score));
    rr::Ref<rr::ui::Image> avatar(childComponent<rr::ui::Image>(row, "Avatar"));
    avatarQueue_.push_back({entry.id, avatar});

    const std::string rowWord = firstWord(entry.name);
    // With no name on the label yet, ownWord is empty and no row is marked, not even one whose own
    // name is blank.
    if (!ownWord.empty() && rowWord == ownWord) {
      if (auto* image = row.GetComponent<rr::ui::Image>()) image->setColor({0.3f, 1.f, 0.f, 1.f});
      countlis = rank;
    }
    ++rank;
    // Added even when the row has no avatar image, so that the index stays rank - 1.
    lisimageavatar.push_back(avatar);
  }

  // Rows destroyed above can still be listed as children, so those pending are skipped. The tagged
  // children that stayed are collected along with the new rows.
  if (scolepanenlis)
    for (rr::Transform* child : scolepanenlis->transform().children())
      if (!child->gameObject().destroyPending()) lisTip.emplace_back(&child->gameObject());
  rr::Log::Info("số lượng cuối" + std::to_string(socorelist.size()));
  GetavataShowTopTip(1);
  // By now the old rows' images are out of lisimageavatar and pictureshow has been set again, so
  // avatars that only the old rows used are freed.
  releaseUnusedPictures();
  fetchAvatars();
}

// Keeps at most kAvatarFetches requests under way. Each reply gives back its place and calls this
// again, so the queue drains without a timer: if the limit were 4, ten rows would start four
// requests and each reply would start one more.
void fb::fetchAvatars() {
  while (avatarsFetching_ < kAvatarFetches && avatarNext_ < avatarQueue_.size()) {
    AvatarFetch next = std::move(avatarQueue_[avatarNext_++]);
    if (!next.image) continue;  // the row went in a later rebuild
    // OnScores empties the queue but leaves this count alone, because requests for the old rows
    // are still under way and each will lower it when it answers.
    ++avatarsFetching_;
    rr::Ref<fb> self(this);
    sdk().API(Util::GetPictureURL(next.id, 128, 128, std::nullopt), rr::GraphMethod::GET,
              [self, avatar = next.image](const rr::GraphResult& r) {
                fb* f = self.get();
                if (!f) return;
                // Lowered before the error check, so a failed picture frees its place too and
                // cannot stall the queue.
                --f->avatarsFetching_;
                if (!r.error.empty()) rr::Log::Warning("leaderboard avatar: " + r.error);
                // The row may have been rebuilt while the picture was loading; its texture is then
                // not registered at all.
                if (r.error.empty() && avatar) {
                  const int id = f->addPicture(r);
                  if (id >= 0) {
                    show(*avatar, id);
                    f->releaseUnusedPictures();
                  }
                }
                f->fetchAvatars();
              });
  }
}

// Location 1 is the player's own row and 2 the row above it: at rank 5, index 5 - 1 = 4 and 5 - 2
// = 3. An unknown rank gives a negative index and changes nothing.
void fb::GetavataShowTopTip(int location) {
  const int index = countlis - location;
  if (pictureshow && index >= 0 && static_cast<size_t>(index) < lisimageavatar.size() && lisimageavatar[index])
    show(*pictureshow, lisimageavatar[index]->texture());
  // Runs last so that it wins: with one score or none, the player's own picture is shown.
  if (pictureshow && picture && socorelist.size() <= 1) show(*pictureshow, picture->texture());
}

// --- The log-in reward ---

void fb::GetCoinInADS_Logto_Facebook(std::string value) { StartRoutine(LoginReward(std::move(value))); }

rr::Routine fb::LoginReward(std::string value) {
  bool online = false;
  co_await Connectivity::Test(online, /*needsSocialNetwork=*/true);
  if (!online) {
    co_await Connectivity::OfflineNotice(amin);
    co_return;
  }
  rr::KeyValueStore& store = rr::KeyValueStore::Current();
  // Read after the test, not before it: when two presses wait at the same time, the first pays and
  // sets the mark without suspending, and the second stops here.
  if (store.GetInt(kRewardMark) == 1) co_return;
  // While this is false, checkLogin starts no delayed check.
  isadspanel = false;
  if (!sdk().IsLoggedIn()) {
    // Not paid in this pass: the player presses again once logged in.
    initSdk();
    logIn();
    co_return;
  }
  if (!managerdata::manager) {
    rr::Log::Error("log-in reward: no player data in the scene; nothing paid");
    co_return;
  }
  {
    // The coins and the paid mark land together: a game killed here pays once, or not yet.
    rr::WriteGroup group(store);
    managerdata::manager->savecoin(kLoginReward);
    store.Flush();
    store.SetInt(kRewardMark, 1);
    store.Flush();
  }
  // The coins are already saved, so a banner dropped because another is running costs the player
  // nothing.
  if (BuyADS::Instance) BuyADS::Instance->StartAddcoinToLogFacebook(value);
  StartRoutine(LetPanelUpdateButton());
}

// WhatFBlog reads the mark again, now 1, and hides the reward button a second after the payment.
rr::Routine fb::LetPanelUpdateButton() {
  co_await rr::Wait(1.0);
  if (BuyADS::Instance) BuyADS::Instance->WhatFBlog();
}

// --- Shares ---

bool fb::offlineWithoutNetwork() {
  if (sdk().configured()) return false;
  StartRoutine(Connectivity::OfflineNotice(amin));
  return true;
}

void fb::share() {
  if (offlineWithoutNetwork()) return;
  sdk().ShareLink(feedLink, "", "", "", [](const rr::ShareResult& r) {
    // A cancel without an error text is logged as "cancelled"; a reply with neither error nor post
    // id still counts as success.
    if (r.cancelled || !r.error.empty()) rr::Log::Info("ShareLink Error: " + (r.cancelled && r.error.empty() ? std::string("cancelled") : r.error));
    else if (r.postId.empty()) rr::Log::Info("ShareLink success!");
    else rr::Log::Info(r.postId);
  });
}

void fb::Share() {
  if (offlineWithoutNetwork()) return;
  rr::FeedStory story;
  story.link = feedLink;
  story.linkName = "Quenlantor";
  story.linkCaption = "I thought up a witty tagline about larches";
  story.linkDescription = "There are a lot of larch trees around here, aren't there?";
  story.picture = feedPicture;
  // No callback is given, so the outcome is neither logged nor acted on.
  sdk().FeedShare(std::move(story), nullptr);
}

void fb::moichoi() {
  if (offlineWithoutNetwork()) return;
  sdk().AppRequest("fgfgf ", "titalll ", nullptr);
}

}  // namespace game
