/*
 * Counts down in a static counter, writing the number before lowering it: three calls show 3, 2
 * and 1, and the third restores the time scale and hides the object.
 */
#include "ui/Delaystart.h"

#include <charconv>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "ui/inthepanelpause.h"

namespace game {

int Delaystart::delaysecons = 3;

void Delaystart::Start() {
  Getvalue();
  delaysecons = 3;
}

void Delaystart::showdelaytext() {
  Getvalue();
  if (--delaysecons > 0) return;
  // Reset before hiding, so the next countdown starts from 3.
  delaysecons = 3;
  rr::Time::setTimeScale(inthepanelpause::datatime);
  gameObject().SetActive(false);
}

void Delaystart::Getvalue() {
  rr::ui::Text* t = delaysecon.get();
  if (!t) return;
  char buf[12];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, delaysecons);
  t->setText(std::string_view(buf, static_cast<size_t>(end - buf)));
}

}  // namespace game
