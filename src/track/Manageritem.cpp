/*
 * Holds the power-up flags as statics, which outlive any one component, so Awake clears all but
 * box.
 */
#include "track/Manageritem.h"

namespace game {

bool Manageritem::giay = false;
bool Manageritem::x2coin = false;
bool Manageritem::hutcoin = false;
bool Manageritem::baycoin = false;
bool Manageritem::baylongcoin = false;
bool Manageritem::van = false;
bool Manageritem::box = false;
bool Manageritem::usingbayitembuy = false;
Manageritem* Manageritem::mngitem = nullptr;

Manageritem::~Manageritem() {
  // A newer instance may already have registered itself, and destroying an older one must not
  // unregister it.
  if (mngitem == this) mngitem = nullptr;
}

void Manageritem::Awake() {
  mngitem = this;
  DeleteAllItemWendie();
}

void Manageritem::DeleteAllItemWendie() {
  van = giay = x2coin = hutcoin = baycoin = baylongcoin = usingbayitembuy = false;
}

}  // namespace game
