/*
 * Ties a uniquely named directory under the system's temporary path to the lifetime of one object:
 * the constructor creates it and the destructor deletes it with whatever the test left inside. The
 * member helpers work from the one stored path, while the static read and write take full paths,
 * such as those the prefix search returns.
 */
#pragma once
// A data dir of its own for each test, removed afterwards, with helpers to look at the files in it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/store/SqliteStore.h"

namespace rr::testing {

class TempSaveDir {
 public:
  TempSaveDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "railrush-save-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer itself, so `pattern` holds the real name afterwards.
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a temporary directory";
    dir_ = pattern;
  }
  ~TempSaveDir() {
    // The error_code overload reports trouble through `ec` instead of throwing, which would end
    // the program from a destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  TempSaveDir(const TempSaveDir&) = delete;
  TempSaveDir& operator=(const TempSaveDir&) = delete;

  const std::string& dir() const { return dir_; }
  std::string save() const { return dir_ + "/" + SqliteStore::kFileName; }

  // The files whose name starts with `prefix`.
  std::vector<std::string> filesStartingWith(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
      if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path().string());
    return found;
  }

  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void write(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
  }

 private:
  std::string dir_;
};

}  // namespace rr::testing
