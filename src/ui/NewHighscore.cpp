/*
 * Slides its object along the object's own negative z axis at one unit per second until it is
 * within one unit of the mark; `backtotranform` moves it 0.6 the other way.
 */
#include "ui/NewHighscore.h"

#include "platform/engine/Math.h"
#include "platform/engine/Time.h"

namespace game {

NewHighscore* NewHighscore::newhigh = nullptr;

NewHighscore::~NewHighscore() {
  if (newhigh == this) newhigh = nullptr;
}

void NewHighscore::Start() { newhigh = this; }

void NewHighscore::Update() {
  rr::GameObject* mark = getnewPosition.get();
  if (!mark) return;
  if (glm::distance(transform().position(), mark->transform().position()) > 1)
    transform().Translate({0, 0, -rr::Time::deltaTime()}, rr::Space::Self);
}

void NewHighscore::backtotranform() { transform().Translate({0, 0, 0.6f}, rr::Space::Self); }

}  // namespace game
