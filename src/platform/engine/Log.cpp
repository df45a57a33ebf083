/*
 * Sends each line through Write to up to three places: stderr, an open file and a list in memory.
 * Which of them are on is kept in one static LogState, built on first use so that static set-up
 * code elsewhere can already log.
 */
#include "platform/engine/Log.h"

#include <cstdio>

namespace rr {
namespace {

struct LogState {
  std::FILE* file = nullptr;
  bool echo = true;
  bool capturing = false;
  std::vector<std::string> captured;
};

LogState& state() {
  static LogState s;
  return s;
}

const char* prefix(Log::Level level) {
  switch (level) {
    case Log::Level::Info: return "";
    case Log::Level::Warning: return "warning: ";
    case Log::Level::Error: return "error: ";
  }
  return "";
}

}  // namespace

void Log::Info(std::string_view line) { Write(Level::Info, line); }
void Log::Warning(std::string_view line) { Write(Level::Warning, line); }
void Log::Error(std::string_view line) { Write(Level::Error, line); }

void Log::Write(Level level, std::string_view line) {
  LogState& s = state();
  const char* p = prefix(level);
  // A string_view need not end in a zero byte, so its length is passed along as the precision.
  if (s.echo) std::fprintf(stderr, "%s%.*s\n", p, static_cast<int>(line.size()), line.data());
  if (s.file) {
    std::fprintf(s.file, "%s%.*s\n", p, static_cast<int>(line.size()), line.data());
    // Flushed per line so that the last lines survive a crash.
    std::fflush(s.file);
  }
  if (s.capturing) s.captured.emplace_back(std::string(p) + std::string(line));
}

bool Log::OpenFile(const std::string& path) {
  // The old file is closed first, so a failed open leaves no log file at all.
  CloseFile();
  if (path.empty()) return true;
  state().file = std::fopen(path.c_str(), "a");
  return state().file != nullptr;
}

void Log::CloseFile() {
  if (state().file) std::fclose(state().file);
  state().file = nullptr;
}

void Log::SetEchoToStderr(bool echo) { state().echo = echo; }

void Log::StartCapture() {
  state().capturing = true;
  state().captured.clear();
}

std::vector<std::string> Log::StopCapture() {
  state().capturing = false;
  return std::move(state().captured);
}

const std::vector<std::string>& Log::Captured() { return state().captured; }

bool Log::CapturedContains(std::string_view fragment) {
  // The stored lines carry their prefix, so "warning: " can be searched for too; a fragment must
  // lie within one line.
  for (const auto& line : state().captured)
    if (line.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace rr
