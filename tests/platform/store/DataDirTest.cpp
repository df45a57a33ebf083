/*
 * Checks the order in which the data directory is chosen (option, XDG_DATA_HOME, then HOME) by
 * resolving each case below a temporary root, with the environment swapped by scoped objects, and
 * that the chosen directory exists afterwards.
 */
#include "platform/store/DataDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/store/TempSaveDir.h"

namespace rr {
namespace {

// Sets or clears an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // Copied, because the pointer from getenv may not stay valid after the setenv below.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataDir, TheOptionThenXdgDataHomeThenTheHomeDirectory) {
  rr::testing::TempSaveDir tmp;
  const std::string t = tmp.dir();
  struct Case {
    std::string option;
    // nullopt unsets the variable while an empty string sets it to nothing; both fall through to
    // HOME.
    std::optional<std::string> xdg;
    std::string expected;
  } cases[] = {
      {t + "/given", t + "/xdg", t + "/given"},
      {"", t + "/xdg", t + "/xdg/railrush"},
      {"", std::nullopt, t + "/home/.local/share/railrush"},
      {"", "", t + "/home/.local/share/railrush"},
      {"", "relative/dir", t + "/home/.local/share/railrush"},  // not absolute: ignored
  };
  ScopedEnv home("HOME", t + "/home");
  for (const Case& c : cases) {
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(DataDir::Resolve(c.option), c.expected) << "option '" << c.option << "'";
    EXPECT_TRUE(std::filesystem::is_directory(c.expected)) << c.expected;
  }
}

}  // namespace
}  // namespace rr
