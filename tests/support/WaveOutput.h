#pragma once
// Real sound through OpenAL Soft with its wave-file backend in place of a sound card. OpenAL reads
// its configuration once per process, so the playing happens in a fresh copy of the test program,
// which runs one test with the backend chosen in its environment; the caller then reads the file.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace rr::test {

// The WAV file's samples, as floats in -1 … 1, first channel only.
struct Wave {
  int rate = 0;
  int channels = 0;
  std::vector<float> samples;
};

inline bool ReadWave(const std::string& path, Wave& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto u16 = [&](size_t at) { return static_cast<uint32_t>(bytes[at] | bytes[at + 1] << 8); };
  auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(&bytes[8], "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file (" + std::to_string(bytes.size()) + " bytes)";
    return false;
  }
  uint32_t format = 0, bits = 0;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const uint32_t size = u32(at + 4);
    const size_t body = at + 8;
    if (std::memcmp(&bytes[at], "fmt ", 4) == 0) {
      format = u16(body);
      out.channels = static_cast<int>(u16(body + 2));
      out.rate = static_cast<int>(u32(body + 4));
      bits = u16(body + 14);
      if (format == 0xFFFE) format = u16(body + 24);  // the extensible form names the real one inside
    } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
      const size_t end = std::min(bytes.size(), body + size);
      const size_t frame = static_cast<size_t>(out.channels) * bits / 8;
      if (frame == 0) break;
      for (size_t p = body; p + frame <= end; p += frame) {
        float v = 0;
        if (format == 3 && bits == 32) std::memcpy(&v, &bytes[p], 4);
        else if (format == 1 && bits == 16) v = static_cast<int16_t>(u16(p)) / 32768.f;
        else if (format == 1 && bits == 8) v = (static_cast<int>(bytes[p]) - 128) / 128.f;
        else if (format == 1 && bits == 32) v = static_cast<int32_t>(u32(p)) / 2147483648.f;
        else {
          error = "unexpected sample format " + std::to_string(format) + "/" + std::to_string(bits);
          return false;
        }
        out.samples.push_back(v);
      }
      return true;
    }
    at = body + size + (size & 1);
  }
  error = "no data chunk";
  return false;
}

// Runs the test `testName` of this program in a child whose OpenAL writes into `wav`, with
// `childVariable` ("NAME=value") in its environment to tell it that it is the child. Returns the
// child's exit status (0: its test passed), or -1 when it could not be run.
inline int RunWithWaveOutput(const std::string& testName, const std::string& childVariable, const std::string& wav) {
  const std::string conf = wav + ".alsoft.conf";
  std::ofstream(conf) << "[general]\ndrivers = wave\n[wave]\nfile = " << wav << "\n";
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "ALSOFT_", 7) != 0) env.emplace_back(*e);
  env.push_back("ALSOFT_CONF=" + conf);
  env.push_back("ALSOFT_DRIVERS=wave");
  env.push_back(childVariable);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string filter = "--gtest_filter=" + testName;
  char* argv[] = {self.data(), filter.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace rr::test
