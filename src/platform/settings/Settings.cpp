/*
 * Reads, checks and publishes the program's settings. One table ties each key to a type and a
 * pointer to the Settings member it fills; Load (JSON file) and Set (text) both look the key up
 * there, run the check for its type and write through that pointer only when the check passes.
 * LoadForProgram works on a local copy, file first and overrides after, and publishes it only once
 * every override has been accepted. The published settings are a single object that SetCurrent
 * overwrites in place, so references from Current() see the new values.
 */
#include "platform/settings/Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/engine/JsonReader.h"
#include "platform/engine/Log.h"
#include "platform/http/HttpClient.h"

namespace rr {

namespace {

// A settings file larger than this is surely not one.
constexpr off_t kMaxFileSize = 64 * 1024;

// Missing is an ordinary start without a file and leads to the defaults with no message; Refused
// comes with its reason in `why`.
enum class FileRead { Missing, Read, Refused };

// Reads a settings file whole. Only a regular file of at most kMaxFileSize bytes is read: a device
// or a pipe put in its place could feed the start without end or hold it forever, so it is opened
// without waiting, and what is read is counted rather than trusting the size the system reports.
FileRead readSettingsFile(const std::string& path, std::string& text, std::string& why) {
  // O_NOCTTY keeps a terminal found at this path from becoming the controlling one; O_CLOEXEC
  // keeps the descriptor out of programs started later.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return FileRead::Missing;
    why = std::string("cannot be read (") + std::strerror(errno) + ")";
    return FileRead::Refused;
  }
  struct stat st {};
  FileRead result = FileRead::Read;
  // The open descriptor is examined, not the path, so the file checked is the one read even if the
  // path is replaced meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = "not a regular file";
    result = FileRead::Refused;
  } else {
    // One byte more than allowed tells "full" from "too large": a file of exactly 65536 bytes
    // leaves got at 65536 and passes, while a longer one fills all 65537 and is refused.
    text.resize(static_cast<size_t>(kMaxFileSize) + 1);
    size_t got = 0;
    while (got < text.size()) {
      const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
      // A signal may interrupt the read before any byte arrives; that is no end of file, so it is
      // tried again.
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    text.resize(got);
    if (got > static_cast<size_t>(kMaxFileSize)) {
      why = "too large for a settings file (over " + std::to_string(kMaxFileSize) + " bytes)";
      result = FileRead::Refused;
    }
  }
  ::close(fd);
  return result;
}

// Decides which check a value goes through and which member pointer of KeyInfo is followed.
// Address, Text and Choice share `text`.
enum class Type { Address, Text, Rate, Samples, Seconds, Count, Choice };

// Bounds of the pacing values: a day between adverts, one a second.
constexpr double kMaxSeconds = 86400;
// parseCount takes at most four characters, so a bound above 9999 would need its length test
// changed as well.
constexpr int kMaxCount = 3600;

// One row of the table. The pointer that fits `type` must be set, because Set and Load follow it
// without a null test. Rows are filled by position, so the order of these fields matters, and a
// row pads the pointers before its own with nullptr.
struct KeyInfo {
  std::string_view key;
  Type type;
  std::string Settings::*text = nullptr;
  double Settings::*rate = nullptr;
  int Settings::*samples = nullptr;
  double Settings::*seconds = nullptr;
  int Settings::*count = nullptr;
  std::vector<std::string_view> choices = {};  // Type::Choice: the words allowed
};

// Built on first use and not changed afterwards, so the pointers find() returns and the key views
// stay valid. Keys() lists the keys in this order. A new key of an existing type needs only its
// member and a row here.
const std::vector<KeyInfo>& keyTable() {
  static const std::vector<KeyInfo> table = {
      {"connectivity_test_url", Type::Address, &Settings::connectivityTestUrl},
      {"crosspromo_base_url", Type::Address, &Settings::crossPromoBaseUrl},
      {"social_endpoint", Type::Address, &Settings::socialEndpoint},
      {"store_app_details_url", Type::Address, &Settings::storeAppDetailsUrl},
      {"package_id", Type::Text, &Settings::packageId},
      {"privacy_url", Type::Address, &Settings::privacyUrl},
      {"ad_app_key", Type::Text, &Settings::adAppKey},
      {"house_ad_fill_rate", Type::Rate, nullptr, &Settings::houseAdFillRate},
      {"house_ad_failure_rate", Type::Rate, nullptr, &Settings::houseAdFailureRate},
      {"msaa_samples", Type::Samples, nullptr, nullptr, &Settings::msaaSamples},
      {"interstitial_min_gap_s", Type::Seconds, nullptr, nullptr, nullptr, &Settings::interstitialMinGapSeconds},
      {"interstitial_max_per_hour", Type::Count, nullptr, nullptr, nullptr, nullptr, &Settings::interstitialMaxPerHour},
      {"loading_pace", Type::Choice, &Settings::loadingPace, nullptr, nullptr, nullptr, nullptr, {"work", "spec"}},
      {"speed_slider", Type::Choice, &Settings::speedSlider, nullptr, nullptr, nullptr, nullptr, {"hidden", "shown"}},
  };
  return table;
}

// Exact, case-sensitive match; null for an unknown key, which both callers must handle before
// using the row.
const KeyInfo* find(std::string_view key) {
  for (const KeyInfo& k : keyTable())
    if (k.key == key) return &k;
  return nullptr;
}

// Serves the three types stored as text. A Choice is settled entirely by its word list and returns
// early; the other two go on to the character test.
bool checkText(const KeyInfo& k, std::string_view value, std::string& error) {
  if (k.type == Type::Choice) {
    if (std::find(k.choices.begin(), k.choices.end(), value) != k.choices.end()) return true;
    error = std::string(k.key) + ": expected ";
    // Two words read "work or spec"; three would read "a, b or c".
    for (size_t i = 0; i < k.choices.size(); ++i)
      error += (i == 0 ? "" : i + 1 == k.choices.size() ? " or " : ", ") + std::string(k.choices[i]);
    error += ", got \"" + std::string(value) + "\"";
    return false;
  }
  // An empty address passes, as it is the way to switch a service off.
  if (k.type == Type::Address && !value.empty() && !HttpClient::IsWebAddress(value)) {
    error = std::string(k.key) + ": expected an http:// or https:// address (or nothing), got \"" +
            std::string(value) + "\"";
    return false;
  }
  // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative there and be
  // taken for control characters. A space is refused only in an address.
  for (const char c : value)
    if (static_cast<unsigned char>(c) < 0x20 || (k.type == Type::Address && c == ' ')) {
      error = std::string(k.key) + ": control characters or spaces are not allowed";
      return false;
    }
  return true;
}

// Both ends are allowed. The finite test is needed because NaN fails every comparison and would
// slip past the two bounds, and strtod accepts "nan".
bool checkRate(const KeyInfo& k, double value, std::string& error) {
  if (!std::isfinite(value) || value < 0 || value > 1) {
    error = std::string(k.key) + ": expected a number from 0 to 1";
    return false;
  }
  return true;
}

bool checkSeconds(const KeyInfo& k, double value, std::string& error) {
  if (!std::isfinite(value) || value < 0 || value > kMaxSeconds) {
    // Cast to int so the message says 86400 and not 86400.000000.
    error = std::string(k.key) + ": expected seconds from 0 to " + std::to_string(static_cast<int>(kMaxSeconds));
    return false;
  }
  return true;
}

// A whole number from 0 to kMaxCount, as it is written ("12", not "12.5" or "1e1").
bool parseCount(const KeyInfo& k, std::string_view text, int& count, std::string& error) {
  // The length limit also keeps std::stoi from overflowing. "3600" passes, "-1" fails on its sign,
  // and "3601" is converted but then refused; `count` has changed by then, so callers use it only
  // on true.
  bool digits = !text.empty() && text.size() <= 4;
  for (const char c : text) digits = digits && c >= '0' && c <= '9';
  if (digits) count = std::stoi(std::string(text));
  if (!digits || count > kMaxCount) {
    error = std::string(k.key) + ": expected a whole number from 0 to " + std::to_string(kMaxCount) + ", got \"" +
            std::string(text) + "\"";
    return false;
  }
  return true;
}

// "auto", or a sample count the smoothing can use; false with `error` otherwise.
bool parseSamples(const KeyInfo& k, std::string_view text, int& samples, std::string& error) {
  if (text == "auto") {
    samples = Settings::kAutoSamples;
    return true;
  }
  // Compared as text, so "4" matches while "04" and "4.0" do not.
  for (const int n : {0, 2, 4, 8, 16})
    if (text == std::to_string(n)) {
      samples = n;
      return true;
    }
  error = std::string(k.key) + ": expected auto, 0 (no smoothing), 2, 4, 8 or 16, got \"" + std::string(text) + "\"";
  return false;
}

// The break goes between lines only, so splitting the result at line breaks gives one entry per
// problem.
void addLine(std::string& all, const std::string& line) {
  if (!all.empty()) all += "\n";
  all += line;
}

// Created at the first call, so it is ready even for code that runs before main.
Settings& current() {
  static Settings s;
  return s;
}

}  // namespace

std::vector<std::string_view> Settings::AddressKeys() {
  std::vector<std::string_view> k;
  for (const KeyInfo& info : keyTable())
    if (info.type == Type::Address) k.push_back(info.key);
  return k;
}

const std::vector<std::string_view>& Settings::Keys() {
  static const std::vector<std::string_view> keys = [] {
    std::vector<std::string_view> k;
    for (const KeyInfo& info : keyTable()) k.push_back(info.key);
    return k;
  }();
  return keys;
}

// Each branch converts into a local, checks it and assigns last; that order is what leaves the
// settings untouched on failure. `error` is written only on failure and is not cleared on success.
bool Settings::Set(std::string_view key, std::string_view value, std::string& error) {
  const KeyInfo* k = find(key);
  if (!k) {
    error = "unknown setting \"" + std::string(key) + "\"";
    return false;
  }
  if (k->type == Type::Rate) {
    // strtod needs a terminating zero, which a string_view does not promise, hence the copy.
    const std::string text(value);
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The whole text has to be used up: "0.5x" stops at the x and is refused. Empty text needs its
    // own test, since there `end` already points at the terminating zero.
    if (text.empty() || !end || *end != '\0') {
      error = std::string(k->key) + ": expected a number from 0 to 1, got \"" + text + "\"";
      return false;
    }
    if (!checkRate(*k, v, error)) return false;
    this->*(k->rate) = v;
    return true;
  }
  if (k->type == Type::Samples) {
    int samples = 0;
    if (!parseSamples(*k, value, samples, error)) return false;
    this->*(k->samples) = samples;
    return true;
  }
  if (k->type == Type::Seconds) {
    const std::string text(value);
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || !end || *end != '\0') {
      error = std::string(k->key) + ": expected a number of seconds, got \"" + text + "\"";
      return false;
    }
    if (!checkSeconds(*k, v, error)) return false;
    this->*(k->seconds) = v;
    return true;
  }
  if (k->type == Type::Count) {
    int count = 0;
    if (!parseCount(*k, value, count, error)) return false;
    this->*(k->count) = count;
    return true;
  }
  // What remains is Address, Text or Choice, all kept in a string member.
  if (!checkText(*k, value, error)) return false;
  this->*(k->text) = std::string(value);
  return true;
}

// Splits at the first '=', so a value may contain more of them: "package_id=a=b" sets "a=b".
// "package_id=" passes an empty value on; "=x" has no key and is refused.
bool Settings::SetAssignment(std::string_view keyEqualsValue, std::string& error) {
  const size_t eq = keyEqualsValue.find('=');
  if (eq == std::string_view::npos || eq == 0) {
    error = "expected KEY=VALUE, got \"" + std::string(keyEqualsValue) + "\"";
    return false;
  }
  return Set(keyEqualsValue.substr(0, eq), keyEqualsValue.substr(eq + 1), error);
}

// A problem with the file as a whole returns before any value is touched. After that each key
// stands alone, so false may also mean that all but one were applied.
bool Settings::Load(const std::string& path, std::string& error) {
  error.clear();
  std::string text, why;
  switch (readSettingsFile(path, text, why)) {
    case FileRead::Missing: return true;  // no file: the defaults hold
    case FileRead::Refused: error = path + ": " + why + "; using the defaults"; return false;
    case FileRead::Read: break;
  }
  const nlohmann::json doc = JsonReader::Parse(text, why);
  if (doc.is_discarded()) {
    error = path + ": not valid JSON (" + why + "); using the defaults";
    return false;
  }
  if (!doc.is_object()) {
    error = path + ": expected a JSON object of settings; using the defaults";
    return false;
  }
  bool allRead = true;
  for (const auto& [key, value] : doc.items()) {
    const KeyInfo* k = find(key);
    // A non-empty `why` marks this key as failed below; text left from an earlier key would make a
    // good one look bad.
    why.clear();
    if (!k) {
      why = "unknown setting \"" + key + "\" (ignored)";
    } else if (k->type == Type::Rate) {
      // Whole and fractional numbers both count, but a number in quotes is refused here, though
      // Set takes its values as text.
      if (!value.is_number()) why = key + ": expected a number from 0 to 1";
      else if (checkRate(*k, value.get<double>(), why)) this->*(k->rate) = value.get<double>();
    } else if (k->type == Type::Seconds) {
      if (!value.is_number()) why = key + ": expected a number of seconds";
      else if (checkSeconds(*k, value.get<double>(), why)) this->*(k->seconds) = value.get<double>();
    } else if (k->type == Type::Count) {
      // The number as it is written, so 12.5, -1 or "12" are not taken for a count.
      int count = 0;
      if (parseCount(*k, value.dump(), count, why)) this->*(k->count) = count;
    } else if (k->type == Type::Samples) {
      // A number or "auto"; the number as it is written, so 4.5 or 4e0 are not taken for 4.
      int samples = 0;
      // A string is taken without the quotes dump() would put round it, otherwise "auto" would not
      // match. This also lets "8" in quotes through, unlike a count.
      const std::string written = value.is_string() ? value.get<std::string>() : value.dump();
      if (parseSamples(*k, written, samples, why)) this->*(k->samples) = samples;
    } else if (k->type == Type::Choice) {
      // A value that is not a string is turned into text just to be refused by name: true is
      // reported as got "true".
      const std::string written = value.is_string() ? value.get<std::string>() : value.dump();
      if (checkText(*k, written, why)) this->*(k->text) = written;
    } else {
      if (!value.is_string()) why = key + ": expected a string";
      else if (checkText(*k, value.get<std::string>(), why)) this->*(k->text) = value.get<std::string>();
    }
    if (!why.empty()) {
      addLine(error, path + ": " + why);
      allRead = false;
    }
  }
  return allRead;
}

// A relative XDG_CONFIG_HOME is passed over in favour of HOME. An empty result makes
// LoadForProgram skip the file.
std::string Settings::DefaultPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/railrush/settings.json";
  const char* home = std::getenv("HOME");
  if (home && home[0]) return std::string(home) + "/.config/railrush/settings.json";
  return {};
}

const Settings& Settings::Current() { return current(); }
void Settings::SetCurrent(const Settings& settings) { current() = settings; }

// Problems in the file only produce warnings, but a bad override returns false before SetCurrent,
// leaving the process settings as they were.
bool Settings::LoadForProgram(const std::vector<std::string>& overrides, std::string& error) {
  Settings s;
  const std::string path = DefaultPath();
  std::string problems;
  // `s` is used even when Load returns false, since it then holds every value that could be read.
  if (!path.empty() && !s.Load(path, problems)) {
    std::istringstream lines(problems);
    for (std::string line; std::getline(lines, line);) Log::Warning("settings: " + line);
  }
  // Applied in order, so the last of two overrides for one key wins.
  for (const std::string& o : overrides)
    if (!s.SetAssignment(o, error)) return false;
  SetCurrent(s);
  return true;
}

}  // namespace rr
