/*
 * Gives the device a lasting log-in secret. Ensure returns the stored one if it is well formed;
 * otherwise it draws random bytes, writes them as hex, and stores and flushes the result before
 * returning it.
 */
#include "platform/social/DeviceSecret.h"

#include <unistd.h>

#include <array>
#include <random>

#include "platform/engine/Log.h"
#include "platform/store/KeyValueStore.h"

namespace rr {
namespace {

constexpr size_t kBytes = 32;

std::array<unsigned char, kBytes> randomBytes() {
  std::array<unsigned char, kBytes> bytes{};
  if (getentropy(bytes.data(), bytes.size()) == 0) return bytes;
  // No entropy call (an old kernel): the library's device, which reads the system's random source.
  std::random_device device;
  for (unsigned char& b : bytes) b = static_cast<unsigned char>(device());
  return bytes;
}

}  // namespace

// Capital digits are refused too, as Ensure writes only small ones.
bool DeviceSecret::WellFormed(std::string_view text) {
  if (text.size() != kBytes * 2) return false;
  for (const char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::string DeviceSecret::Ensure(KeyValueStore& store) {
  std::string secret = store.GetString(kKey);
  if (WellFormed(secret)) return secret;
  if (!secret.empty()) Log::Warning("social: the saved device secret is damaged; this device gets a new one");
  static constexpr char kHex[] = "0123456789abcdef";
  secret.clear();
  for (const unsigned char b : randomBytes()) {
    // High half first: the byte 0xA7 becomes "a7".
    secret.push_back(kHex[b >> 4]);
    secret.push_back(kHex[b & 15]);
  }
  store.SetString(kKey, secret);
  // Committed before the caller can log in with it, so an account is not tied to a lost secret.
  store.Flush();
  return secret;
}

}  // namespace rr
