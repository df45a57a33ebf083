#pragma once
// Where the game keeps the player's files (the save, the log).
#include <string>
#include <string_view>

namespace rr {

class DataDir {
 public:
  // `option` (the program's --data-dir) when given, else $XDG_DATA_HOME/railrush when that is an
  // absolute path, else ~/.local/share/railrush. The directory is created if missing (a failure is
  // logged; the save store then plays on in memory). Empty when no home directory can be found.
  static std::string Resolve(std::string_view option);
};

}  // namespace rr
