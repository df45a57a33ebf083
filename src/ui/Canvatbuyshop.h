#pragma once
// The character and board shop: a scrolling list of entries with a mark at its centre. The entry at
// the mark is the one on offer: it is enlarged and turns, its model shows in the 3D view above the
// list, and the cost text says its price, "SELECT" once owned, or "SELECTED" for the one in use.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace game {

class Canvatbuyshop : public rr::Component {
 public:
  static bool openshopcharacter;  // the list shows the characters (else the boards)

  static constexpr std::string_view kSelect = "SELECT";
  static constexpr std::string_view kSelected = "SELECTED";
  // How close to the mark an entry must be, in slots of the list, to count as centred.
  static constexpr float kCentred = 0.2f;

  rr::Ref<rr::GameObject> tranformlist, tranformlistcharacter;  // parents of the board and character entries
  std::vector<rr::Ref<rr::ui::Image>> img, imgcharacter;        // the entries
  rr::Ref<rr::GameObject> playeritem, playeritemCharacter;      // parents of the previews
  std::vector<rr::Ref<rr::GameObject>> item, itemcharacter;     // the previews
  rr::Ref<rr::GameObject> Objectcheck;                          // the centre mark
  rr::Ref<rr::GameObject> bettent;                              // the entry on offer
  rr::Ref<rr::ui::Text> cost, cointxt, keytxt;
  rr::Ref<rr::GameObject> panebuyall;  // holds the scroll view
  rr::Ref<rr::GameObject> panebuycharacter, panebuyvan;
  float slotWidth = 1;  // canvas units between two entries of the list: one unit of distance

  void Start() override;

  void CheckiteminTheList();
  void BTNbuyCharacter();
  void BTNbuyvan();
  void ClicBuyvan();
  void GetCharacTerOnClic(rr::GameObject& namecharacter);
  void showCostCharacter(const std::string& namecharacter);
  void GetCost(const std::string& nameitem);
  void ShowCharacter(const std::string& nameitem);
  void Showiteminplayer(const std::string& nameitem);
  void showcointext();

  // The price text of a character or board of the catalogue ("" for any other name).
  static std::string_view PriceOf(std::string_view name);
  // Characters that every player owns from the start: they cost nothing and are only selected.
  static bool IsStarter(std::string_view name);
  // A character (true) or a board (false), by its name.
  static bool isCharacter(std::string_view name);

 private:
  float distanceToMark(const rr::GameObject& entry) const;
  void centre(rr::GameObject& entry, bool centred);
  void showCost(const std::string& name, bool character);
  void select(const std::string& name);
  void buy(const std::string& name, std::string_view priceText);
  void pay(const std::string& name, int price);
  static bool owns(std::string_view name);
  static void grant(std::string_view name);
  void setCost(std::string_view text);
  void markTab(bool characters);
};

}  // namespace game
