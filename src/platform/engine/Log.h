#pragma once
// The game's log: plain lines to stderr and, once opened, to a log file in the data dir. A line is
// cut at kMaxLine bytes (a service's error page quoted whole would bury everything else) and control
// characters become spaces, so that one entry is one line. The file is rotated once it reaches
// kMaxFile bytes: the full one is kept as <path>.1 (replacing the older), and a new one begins.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

class Log {
 public:
  enum class Level { Info, Warning, Error };
  static constexpr size_t kMaxLine = 1024;
  static constexpr long kMaxFile = 1 << 20;

  static void Info(std::string_view line);
  static void Warning(std::string_view line);
  static void Error(std::string_view line);
  static void Write(Level level, std::string_view line);

  // Also write every line to this file (appending). An empty path closes the file.
  static bool OpenFile(const std::string& path);
  static void CloseFile();
  // Lines go to stderr unless silenced (tests that provoke errors on purpose).
  static void SetEchoToStderr(bool echo);

  // Tests read back what was logged.
  static void StartCapture();
  static std::vector<std::string> StopCapture();
  static const std::vector<std::string>& Captured();
  static bool CapturedContains(std::string_view fragment);
};

}  // namespace rr
