/*
 * Picks the data directory from the option, then the environment, then the user's home, and tries
 * to create it before returning the path.
 */
#include "platform/store/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/engine/Log.h"

namespace rr {
namespace {

std::string homeDir() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system states no limit, so 16384 bytes are used then.
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user with no entry gives 0 with found still null, hence both checks. pw_dir points into
  // buffer, so it is copied into the returned string before buffer is freed.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  return {};
}

}  // namespace

std::string DataDir::Resolve(std::string_view option) {
  namespace fs = std::filesystem;
  fs::path dir;
  if (!option.empty()) {
    dir = fs::path(option);
  } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute()) {
    dir = fs::path(xdg) / "railrush";
  } else if (std::string home = homeDir(); !home.empty()) {
    dir = fs::path(home) / ".local" / "share" / "railrush";
  } else {
    Log::Error("no home directory: set --data-dir or XDG_DATA_HOME to keep the game's progress");
    return {};
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) Log::Error("cannot create the data dir " + dir.string() + " (" + ec.message() + ")");
  return dir.string();
}

}  // namespace rr
