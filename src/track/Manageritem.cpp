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

}  // namespace game
