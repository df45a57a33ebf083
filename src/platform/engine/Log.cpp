/*
 * Sends each entry to stderr, to the open log file and to a capture list, each of them switched on
 * or off separately. The three level methods all go through Write, which cleans the text, then
 * takes the lock, writes, and counts the bytes so that rotateIfFull knows when to begin a new
 * file. OpenFile also checks for a full file, so one left by an earlier launch is rotated at once.
 */
#include "platform/engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>

namespace rr {
namespace {

// Lines come from the main thread and the workers (the save's, the picture decoder's): one at a time.
struct LogState {
  std::mutex lock;
  std::FILE* file = nullptr;
  std::string path;
  long fileBytes = 0;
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

// The line as it is written: one line, at most kMaxLine bytes of it.
std::string printable(std::string_view line) {
  // A line of 1500 bytes keeps its first 1024 and gains " ... (476 more bytes)"; that note comes
  // on top of the limit.
  const size_t kept = std::min(line.size(), Log::kMaxLine);
  std::string out(line.substr(0, kept));
  // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative there and be
  // blanked as control characters.
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  if (kept < line.size()) out += " ... (" + std::to_string(line.size() - kept) + " more bytes)";
  return out;
}

// Call with the lock held and the file open. If reopening fails, s.file is left null and Write
// skips the file from then on.
void rotateIfFull(LogState& s) {
  if (s.fileBytes < Log::kMaxFile) return;
  std::fclose(s.file);
  std::rename(s.path.c_str(), (s.path + ".1").c_str());
  s.file = std::fopen(s.path.c_str(), "a");
  s.fileBytes = 0;
}

}  // namespace

void Log::Info(std::string_view line) { Write(Level::Info, line); }
void Log::Warning(std::string_view line) { Write(Level::Warning, line); }
void Log::Error(std::string_view line) { Write(Level::Error, line); }

void Log::Write(Level level, std::string_view line) {
  LogState& s = state();
  const char* p = prefix(level);
  const std::string text = printable(line);
  const std::lock_guard<std::mutex> hold(s.lock);
  if (s.echo) std::fprintf(stderr, "%s%s\n", p, text.c_str());
  if (s.file) {
    const int n = std::fprintf(s.file, "%s%s\n", p, text.c_str());
    // Flushed line by line, so that the last lines before a crash have left the process.
    std::fflush(s.file);
    if (n > 0) s.fileBytes += n;
    rotateIfFull(s);
  }
  // Tests read back the line as it was given.
  if (s.capturing) s.captured.emplace_back(std::string(p) + std::string(line));
}

bool Log::OpenFile(const std::string& path) {
  // Must come before the lock below: CloseFile takes the same mutex, which is not recursive.
  CloseFile();
  if (path.empty()) return true;
  LogState& s = state();
  const std::lock_guard<std::mutex> hold(s.lock);
  s.file = std::fopen(path.c_str(), "a");
  if (!s.file) return false;
  s.path = path;
  // Moves to the end so that ftell gives the size already there, and old content counts towards
  // the limit.
  std::fseek(s.file, 0, SEEK_END);
  s.fileBytes = std::ftell(s.file);
  rotateIfFull(s);
  return s.file != nullptr;
}

void Log::CloseFile() {
  LogState& s = state();
  const std::lock_guard<std::mutex> hold(s.lock);
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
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
  for (const auto& line : state().captured)
    if (line.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace rr
