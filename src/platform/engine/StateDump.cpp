/*
 * Gathers the state into one JSON object: first the fixed figures from Time, SceneManager and
 * Engine, then what the registered providers return. Providers are kept in one shared list and run
 * at each Build, so they must stay callable until replaced or cleared.
 */
#include "platform/engine/StateDump.h"

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"

namespace rr {
namespace {
std::vector<std::pair<std::string, StateDump::Provider>>& providers() {
  static std::vector<std::pair<std::string, StateDump::Provider>> p;
  return p;
}
}  // namespace

void StateDump::Register(std::string key, Provider provider) {
  // A known key gets the new provider in its old place, so registering again does not add a
  // duplicate.
  for (auto& [k, p] : providers())
    if (k == key) {
      p = std::move(provider);
      return;
    }
  providers().emplace_back(std::move(key), std::move(provider));
}

void StateDump::Clear() { providers().clear(); }

nlohmann::json StateDump::Build() {
  nlohmann::json j;
  j["frame"] = Time::frameCount();
  j["time"] = Time::time();
  j["unscaledTime"] = Time::unscaledTime();
  j["timeScale"] = Time::timeScale();
  j["scene"] = SceneManager::activeSceneIndex();
  j["objects"] = Engine::liveObjects();
  for (auto& [key, provider] : providers()) j[key] = provider();
  return j;
}

std::string StateDump::Line() { return Build().dump(); }

}  // namespace rr
