/*
 * Holds the process-wide choice of phone services, with a fallback, and builds and checks the
 * addresses handed to other programs.
 */
#include "platform/android/AndroidServices.h"

#include "platform/android/DesktopAndroidServices.h"
#include "platform/http/HttpClient.h"
#include "platform/settings/Settings.h"

namespace rr {

namespace {
AndroidServices* g_current = nullptr;
}

AndroidServices& AndroidServices::Current() {
  static DesktopAndroidServices quiet(DesktopAndroidServices::Options{.launch = false, .clipboard = false});
  return g_current ? *g_current : quiet;
}

void AndroidServices::SetCurrent(AndroidServices* services) { g_current = services; }

std::string AndroidServices::StorePageUrl(std::string_view packageId) {
  const std::string& base = Settings::Current().storeAppDetailsUrl;
  if (base.empty() || packageId.empty()) return {};
  // A base that already has a query gets "&id=...", a plain one "?id=...".
  const char joiner = base.find('?') == std::string::npos ? '?' : '&';
  return base + joiner + "id=" + HttpClient::UrlEncode(packageId);
}

bool AndroidServices::IsOpenableUrl(std::string_view url) {
  if (!HttpClient::IsWebAddress(url)) return false;
  // The cast matters where char is signed: bytes from 0x80 up would count as negative and be
  // refused as control characters.
  for (const char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  return true;
}

}  // namespace rr
