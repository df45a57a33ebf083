#include "ui/Loading.h"

#include <charconv>
#include <cmath>

#include "ads/Monotization.h"
#include "platform/engine/SceneManager.h"
#include "ui/LoadingPace.h"

namespace game {

void Loading::Start() {
  Monotization::ShowBannerAd();
  if (rr::ui::Text* t = progressText.get()) t->setText("0%");
  StartRoutine(delay());
}

rr::Routine Loading::delay() {
  // The three steps have no work of their own: the advert settles while the game goes on.
  const LoadingPace pace(kSteps, kFixedStep, kMinimum);
  for (int step = 1; step <= kSteps; ++step) {
    co_await pace.Before(step);
    rr::ui::Image* bar = slider.get();
    const float fill = (bar ? bar->fillAmount() : 0.f) + 0.17f;
    if (bar) bar->setFillAmount(fill);
    show(fill);
  }
  LoadLevel(kGameScene);
}

void Loading::LoadLevel(int sceneIndex) { StartRoutine(LoadAsynchronouly(sceneIndex)); }

rr::Routine Loading::LoadAsynchronouly(int sceneIndex) {
  // A scene that is not there never finishes loading: the manager logs it and the bar stays put.
  if (!rr::SceneManager::IsRegistered(sceneIndex)) {
    rr::SceneManager::LoadSceneAsync(sceneIndex);
    co_return;
  }
  auto operation = rr::SceneManager::LoadSceneAsync(sceneIndex);
  while (!operation->isDone()) {
    // Maps progress 0 to 1 onto 0.5 to 1: 0.4 gives 0.7, shown as 70%.
    const float fill = operation->progress() * 0.5f + 0.5f;
    if (rr::ui::Image* bar = slider.get()) bar->setFillAmount(fill);
    show(fill);
    // Gives the frame back; without it the loop would spin without letting the game go on.
    co_await rr::NextFrame();
  }
}

void Loading::show(float fill) {
  rr::ui::Text* t = progressText.get();
  if (!t) return;
  char buf[16];
  // One byte is held back for the percent sign added below.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf - 1, std::lround(fill * 100));
  *end++ = '%';
  t->setText(std::string_view(buf, static_cast<size_t>(end - buf)));
}

}  // namespace game
