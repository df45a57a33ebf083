// The log file stays readable and bounded whatever is logged: long lines cut, one entry one line,
// and the file rotated once full, the previous one kept.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/Log.h"

namespace rr::test {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps newline bytes as written, so they can be counted. A file that can't be opened
// reads as an empty string.
std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(LogFile, LongLinesAreCutAndTheFileRotates) {
  const fs::path dir = fs::temp_directory_path() / ("rr-log-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path file = dir / "railrush.log";
  Log::SetEchoToStderr(false);
  ASSERT_TRUE(Log::OpenFile(file.string()));

  // One message carries both hazards: an embedded newline that could pass for a second entry, and
  // 500 KiB of filler to force the cut.
  Log::Warning("first\nforged: line" + std::string(500 * 1024, 'x'));
  // Read while the log is still open, so the entry must reach the file without waiting for
  // CloseFile.
  std::string text = readAll(file);
  EXPECT_LT(text.size(), Log::kMaxLine + 100);
  EXPECT_EQ(text.find("\nforged"), std::string::npos);
  EXPECT_NE(text.find("more bytes)"), std::string::npos);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);

  const std::string line(900, 'y');
  // Each pass counts 901 bytes, the text plus its newline. Three times the limit forces more than
  // one rotation, which makes the missing ".2" file below meaningful.
  for (long written = 0; written < 3 * Log::kMaxFile; written += static_cast<long>(line.size()) + 1) Log::Info(line);
  Log::Info("last");
  Log::CloseFile();
  Log::SetEchoToStderr(true);
  ASSERT_TRUE(fs::exists(dir / "railrush.log.1"));
  EXPECT_LE(fs::file_size(file), static_cast<uintmax_t>(Log::kMaxFile));
  EXPECT_LE(fs::file_size(dir / "railrush.log.1"), static_cast<uintmax_t>(Log::kMaxFile + Log::kMaxLine + 100));
  EXPECT_NE(readAll(file).find("last"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "railrush.log.2"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace rr::test
