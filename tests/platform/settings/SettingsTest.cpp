// settings.json and the command line: every key optional, defaults kept through any bad file or value.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/engine/Log.h"
#include "platform/settings/Settings.h"

namespace rr::test {
namespace {

namespace fs = std::filesystem;

// Feeds the settings reader real files and key=value texts, then checks the returned flag, the
// error text and the fields left behind. Each test works in its own directory, named from the
// process id and the test name, so runs side by side do not meet. Text goes through write() and
// Load, or straight to Set and SetAssignment; the last test drives LoadForProgram, which joins the
// two ways. That call leaves its result in the process-wide Settings::Current, so TearDown puts
// plain defaults back for the next test.
class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("rr-settings-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override {
    fs::remove_all(dir);
    Settings::SetCurrent(Settings{});
  }
  // Writes the same settings.json at every call, so a test that needs two files at once names the
  // second itself. The stream is a temporary: it is destroyed at the end of its statement, which
  // flushes and closes the file before Load opens it.
  std::string write(const std::string& text) {
    const std::string path = (dir / "settings.json").string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  fs::path dir;
};

TEST_F(SettingsFile, DefaultsAreCompiledInAndAMissingFileKeepsThem) {
  Settings s;
  std::string error;
  // A path where nothing exists is a success with no error text, unlike an empty file, which is
  // refused as malformed.
  EXPECT_TRUE(s.Load((dir / "none.json").string(), error));
  EXPECT_TRUE(error.empty());
  EXPECT_EQ(s.adAppKey, "5e1f7c2b");
  EXPECT_EQ(s.crossPromoBaseUrl, "");
  EXPECT_EQ(s.storeAppDetailsUrl, "https://play.google.com/store/apps/details");
  EXPECT_FALSE(s.packageId.empty());
}

TEST_F(SettingsFile, ValuesInTheFileReplaceTheDefaultsTheyName) {
  Settings s;
  std::string error;
  ASSERT_TRUE(s.Load(write(R"({"crosspromo_base_url": "http://127.0.0.1:9000", "ad_app_key": "00aa11bb",
                               "house_ad_fill_rate": 0.25, "house_ad_failure_rate": 1})"),
                     error))
      << error;
  EXPECT_EQ(s.crossPromoBaseUrl, "http://127.0.0.1:9000");
  EXPECT_EQ(s.adAppKey, "00aa11bb");
  EXPECT_DOUBLE_EQ(s.houseAdFillRate, 0.25);
  EXPECT_DOUBLE_EQ(s.houseAdFailureRate, 1.0);
  EXPECT_EQ(s.socialEndpoint, "");  // not named: default
}

TEST_F(SettingsFile, AMalformedFileIsReportedAndChangesNothing) {
  // An object cut off before its brace, an array and a string as the root, an empty file, and a
  // whole object with text after it. In the first and last, ad_app_key can be read as "x" before
  // the fault shows, so the untouched default proves that nothing is applied until the whole text
  // has parsed.
  const char* files[] = {"{\"ad_app_key\": \"x\"", "[1,2]", "", "\"text\"", "{\"ad_app_key\": \"x\"} trailing"};
  for (const char* text : files) {
    SCOPED_TRACE(text);
    Settings s;
    std::string error;
    EXPECT_FALSE(s.Load(write(text), error));
    EXPECT_NE(error.find("settings.json"), std::string::npos) << error;
    EXPECT_EQ(s.adAppKey, "5e1f7c2b");
  }
}

// Whatever stands at the settings path, the start goes on with the defaults, at once and with a word
// on why: nothing throws, grows without end or waits for a writer.
TEST_F(SettingsFile, WhatIsNoSettingsFileIsRefusedQuickly) {
  const std::string fifo = (dir / "fifo.json").string();
  // Opening a FIFO for reading normally waits until someone opens it for writing, which nobody
  // does here. The assertion matters: without the FIFO the path would be a missing file, and Load
  // would succeed.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The value alone is 70 * 1024 = 71680 bytes and the JSON around it is valid, so only the size
  // can be the reason for the refusal.
  const std::string huge = write("{\"ad_app_key\": \"" + std::string(70 * 1024, 'k') + "\"}");
  const std::string deepPath = (dir / "deep.json").string();
  // The brackets come to 60000 bytes and are balanced, so the text is neither too large nor
  // malformed and the depth is what gets it refused.
  std::ofstream(deepPath) << "{\"ad_app_key\": " << std::string(30000, '[') << std::string(30000, ']') << "}";
  struct Case {
    std::string path;
    const char* why;
  };
  const Case cases[] = {
      {"/dev/zero", "not a regular file"},
      {fifo, "not a regular file"},
      {dir.string(), "not a regular file"},
      {huge, "too large"},
      {deepPath, "nested deeper"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Settings s;
    std::string error;
    // The timer covers Load alone, on a clock that wall-time changes do not move. It catches a
    // slow refusal; a Load that waited for good would hang the test instead of failing it.
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(s.Load(c.path, error));
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 1.0);
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
    EXPECT_EQ(s.adAppKey, "5e1f7c2b");
  }
}

// Values that parse as JSON but not as what the key holds, numbers beyond a double's range among them.
TEST_F(SettingsFile, NumbersBeyondRangeAndWrongTypesKeepTheDefaults) {
  // 1e400 is past the largest double, about 1.8e308, and 18446744073709551616 is 2^64, one more
  // than 64 unsigned bits hold. In the second text ad_app_key is good, yet its default is expected
  // all the same: a number no double can hold costs the whole file, while a value merely outside
  // its key's limits costs that key alone.
  const char* files[] = {
      R"({"house_ad_fill_rate": 1e400})",
      R"({"house_ad_fill_rate": -1e400, "ad_app_key": "x"})",
      R"({"msaa_samples": 1e400})",
      R"({"house_ad_fill_rate": "0.5"})",
      R"({"house_ad_fill_rate": [0.5]})",
      R"({"ad_app_key": {"k": 1}})",
      R"({"ad_app_key": null})",
      R"({"msaa_samples": 18446744073709551616})",
  };
  for (const char* text : files) {
    SCOPED_TRACE(text);
    Settings s;
    std::string error;
    EXPECT_FALSE(s.Load(write(text), error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(s.adAppKey, "5e1f7c2b");
    EXPECT_DOUBLE_EQ(s.houseAdFillRate, Settings{}.houseAdFillRate);
    EXPECT_EQ(s.msaaSamples, Settings::kAutoSamples);
  }
}

TEST_F(SettingsFile, ABadValueKeepsItsDefaultWhileTheGoodOnesApply) {
  Settings s;
  std::string error;
  // False means that something was refused, not that nothing was applied: package_id still
  // arrives. The others fail for a scheme that is not http or https, a rate above 1, a number
  // where text belongs, and an unknown key.
  EXPECT_FALSE(s.Load(write(R"({"crosspromo_base_url": "file:///etc", "house_ad_fill_rate": 1.5,
                               "social_endpoint": 7, "mystery": true, "package_id": "com.example.rr"})"),
                      error));
  EXPECT_EQ(s.crossPromoBaseUrl, "");
  EXPECT_DOUBLE_EQ(s.houseAdFillRate, Settings{}.houseAdFillRate);
  EXPECT_EQ(s.socialEndpoint, "");
  EXPECT_EQ(s.packageId, "com.example.rr");
  // The faults are gathered into one error text, so a loader that stopped at the first would leave
  // later names out.
  for (const char* named : {"crosspromo_base_url", "house_ad_fill_rate", "social_endpoint", "mystery"})
    EXPECT_NE(error.find(named), std::string::npos) << named << " in: " << error;
}

TEST_F(SettingsFile, CommandLineAssignments) {
  struct Case {
    const char* text;
    bool ok;
  };
  // An empty value is taken for privacy_url, but an empty key or a text without = is not. A rate
  // of 0 is the lowest accepted, and the last address has a good scheme but a space inside it.
  const Case cases[] = {
      {"ad_app_key=abc", true},          {"house_ad_fill_rate=0", true},    {"privacy_url=", true},
      {"privacy_url=https://x.org/p", true}, {"house_ad_fill_rate=-0.1", false}, {"house_ad_fill_rate=half", false},
      {"crosspromo_base_url=javascript:1", false}, {"nokey", false},      {"=1", false},
      {"unknown=1", false},              {"social_endpoint=http://a b", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Settings s;
    const Settings before = s;
    std::string error;
    EXPECT_EQ(s.SetAssignment(c.text, error), c.ok) << error;
    if (!c.ok) {
      EXPECT_FALSE(error.empty());
      EXPECT_EQ(s.adAppKey, before.adAppKey);
      EXPECT_DOUBLE_EQ(s.houseAdFillRate, before.houseAdFillRate);
      EXPECT_EQ(s.crossPromoBaseUrl, before.crossPromoBaseUrl);
    }
  }
}

// Advert pacing: 120 s and 12 an hour unless set; seconds and a whole count, 0 turning a limit off.
TEST_F(SettingsFile, AdvertPacingTakesSecondsAndAWholeCount) {
  EXPECT_DOUBLE_EQ(Settings{}.interstitialMinGapSeconds, 120);
  EXPECT_EQ(Settings{}.interstitialMaxPerHour, 12);
  struct Case {
    const char* assignment;
    bool ok;
    double gap;
    int perHour;
  };
  // Both limits are given in each row, so it also shows that setting one leaves the other alone: a
  // gap of 45.5 still goes with 12 an hour. 99999 is whole and positive, and is refused for its
  // size.
  const Case cases[] = {
      {"interstitial_min_gap_s=0", true, 0, 12},       {"interstitial_min_gap_s=45.5", true, 45.5, 12},
      {"interstitial_max_per_hour=0", true, 120, 0},   {"interstitial_max_per_hour=30", true, 120, 30},
      {"interstitial_min_gap_s=-1", false, 120, 12},   {"interstitial_min_gap_s=1e400", false, 120, 12},
      {"interstitial_min_gap_s=soon", false, 120, 12}, {"interstitial_max_per_hour=2.5", false, 120, 12},
      {"interstitial_max_per_hour=-3", false, 120, 12}, {"interstitial_max_per_hour=99999", false, 120, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.assignment);
    Settings s;
    std::string error;
    EXPECT_EQ(s.SetAssignment(c.assignment, error), c.ok) << error;
    EXPECT_DOUBLE_EQ(s.interstitialMinGapSeconds, c.gap);
    EXPECT_EQ(s.interstitialMaxPerHour, c.perHour);
  }
  Settings s;
  std::string error;
  EXPECT_TRUE(s.Load(write(R"({"interstitial_min_gap_s": 30, "interstitial_max_per_hour": 4})"), error)) << error;
  EXPECT_DOUBLE_EQ(s.interstitialMinGapSeconds, 30);
  EXPECT_EQ(s.interstitialMaxPerHour, 4);
  // This goes into the same object, which by now holds 30 and 4. A refused value keeps what was
  // there before and does not fall back to the compiled 120 and 12.
  EXPECT_FALSE(s.Load(write(R"({"interstitial_min_gap_s": "30", "interstitial_max_per_hour": 4.5})"), error));
  EXPECT_DOUBLE_EQ(s.interstitialMinGapSeconds, 30);
  EXPECT_EQ(s.interstitialMaxPerHour, 4);
}

// Smoothing samples: auto by default, a count the renderer can use, and nothing else; a bad value
// in the file is reported by name and leaves auto, a bad one on the command line is refused.
TEST_F(SettingsFile, SmoothingSamplesAreAutoOrAUsableCount) {
  EXPECT_EQ(Settings{}.msaaSamples, Settings::kAutoSamples);
  struct Case {
    const char* json;     // the value in settings.json
    const char* text;     // the same after --set
    int samples;          // what it gives; kAutoSamples with ok false: refused
    bool ok;
  };
  // Unlike the rates, where a quoted "0.5" is refused, a count may be quoted: "8" gives 8. 3 lies
  // between usable counts and 32 above them.
  const Case cases[] = {
      {R"("auto")", "auto", Settings::kAutoSamples, true},
      {"0", "0", 0, true},
      {"4", "4", 4, true},
      {R"("8")", "8", 8, true},
      {"16", "16", 16, true},
      {"3", "3", Settings::kAutoSamples, false},
      {"4.5", "4.5", Settings::kAutoSamples, false},
      {"-1", "-1", Settings::kAutoSamples, false},
      {"32", "32", Settings::kAutoSamples, false},
      {"true", "yes", Settings::kAutoSamples, false},
      {R"("")", "", Settings::kAutoSamples, false},
      {R"("4x")", "4x", Settings::kAutoSamples, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    Settings fromFile;
    std::string error;
    // The json text is pasted in as it stands, so a row can give a number, a boolean or, with its
    // own quotes, a string.
    EXPECT_EQ(fromFile.Load(write(std::string(R"({"ad_app_key": "k1", "msaa_samples": )") + c.json + "}"), error), c.ok);
    EXPECT_EQ(fromFile.msaaSamples, c.samples);
    EXPECT_EQ(fromFile.adAppKey, "k1");  // the rest of the file still applies
    if (!c.ok) {
      EXPECT_NE(error.find("msaa_samples: expected auto, 0"), std::string::npos) << error;
    }

    Settings fromLine;
    // Starting from 2 shows that a refusal leaves the field alone: after "3" it must still be 2.
    // Starting from auto would hide a reset to the default.
    fromLine.msaaSamples = 2;
    EXPECT_EQ(fromLine.Set("msaa_samples", c.text, error), c.ok);
    EXPECT_EQ(fromLine.msaaSamples, c.ok ? c.samples : 2);
  }
}

TEST_F(SettingsFile, TheLoadingPaceFollowsTheWorkUnlessTheFixedWaitsAreAskedFor) {
  EXPECT_FALSE(Settings{}.fixedLoadingPace());
  struct Case {
    const char* json;
    const char* text;
    bool ok;
    bool fixed;
  };
  // Names are matched with their case, so Spec is refused. The refused rows expect fixed to be
  // false because the default pace stays.
  const Case cases[] = {
      {R"("spec")", "spec", true, true},
      {R"("work")", "work", true, false},
      {R"("Spec")", "Spec", false, false},
      {R"("")", "", false, false},
      {"1", "fast", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Settings fromFile;
    std::string error;
    EXPECT_EQ(fromFile.Load(write(std::string(R"({"loading_pace": )") + c.json + "}"), error), c.ok);
    EXPECT_EQ(fromFile.fixedLoadingPace(), c.fixed);
    if (!c.ok) {
      EXPECT_NE(error.find("loading_pace: expected work or spec"), std::string::npos) << error;
    }
    Settings fromLine;
    EXPECT_EQ(fromLine.Set("loading_pace", c.text, error), c.ok);
    EXPECT_EQ(fromLine.fixedLoadingPace(), c.fixed);
  }
}

TEST_F(SettingsFile, TheProgramReadsTheConfigDirectoryThenTheOverrides) {
  const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
  // The value is copied before setenv, which may invalidate the pointer getenv gave. Afterwards
  // oldXdg only tells whether the variable existed, so that one set to empty is restored as empty
  // and an unset one is removed.
  const std::string saved = oldXdg ? oldXdg : "";
  // LoadForProgram takes no path, so the variable steers it into the test directory; otherwise the
  // result would hang on the settings of whoever runs the test.
  setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  EXPECT_EQ(Settings::DefaultPath(), (dir / "railrush" / "settings.json").string());
  fs::create_directories(dir / "railrush");
  std::ofstream(dir / "railrush" / "settings.json") << R"({"ad_app_key": "fromfile", "package_id": "com.file"})";

  std::string error;
  ASSERT_TRUE(Settings::LoadForProgram({"package_id=com.line"}, error)) << error;
  EXPECT_EQ(Settings::Current().adAppKey, "fromfile");
  EXPECT_EQ(Settings::Current().packageId, "com.line");

  // A bad override makes the call fail, here a rate of 2 where 1 is the most, so the caller can
  // stop the start.
  EXPECT_FALSE(Settings::LoadForProgram({"house_ad_fill_rate=2"}, error));
  EXPECT_NE(error.find("house_ad_fill_rate"), std::string::npos);

  // A broken file is only a warning: the program goes on with the defaults.
  std::ofstream(dir / "railrush" / "settings.json") << "{oops";
  Log::StartCapture();
  EXPECT_TRUE(Settings::LoadForProgram({}, error));
  EXPECT_TRUE(Log::CapturedContains("not valid JSON"));
  Log::StopCapture();
  // An earlier load had made "fromfile" current, so the default shows that loading begins from
  // fresh settings and not from the current ones.
  EXPECT_EQ(Settings::Current().adAppKey, "5e1f7c2b");

  if (oldXdg) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace rr::test
