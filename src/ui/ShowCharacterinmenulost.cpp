/*
 * Collects the children of `allplayer` at start and shows only those whose name equals the
 * selected character's.
 */
#include "ui/ShowCharacterinmenulost.h"

#include <string>

#include "data/managerdata.h"

namespace game {

void ShowCharacterinmenulost::Start() {
  Allplayer.clear();
  if (rr::GameObject* parent = allplayer.get())
    for (rr::Transform* child : parent->transform().children()) Allplayer.emplace_back(&child->gameObject());
  Getcharacter();
}

// An enabling before Start finds an empty list and changes nothing; Start then makes the choice
// itself.
void ShowCharacterinmenulost::OnEnable() { Getcharacter(); }

void ShowCharacterinmenulost::Getcharacter() {
  if (!managerdata::manager) return;
  const std::string selected = managerdata::manager->Getnowcharacter();
  for (const auto& figure : Allplayer)
    if (rr::GameObject* g = figure.get()) g->SetActive(g->name() == selected);
}

}  // namespace game
