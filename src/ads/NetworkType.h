#pragma once
// The kinds of ad network the game knows by name.
namespace game {

enum class NetworkType { Plenwick = 0, ChartBoost = 1, HostAd = 2, Facebook = 3, AppLovin = 4, Orgy = 5, Ironsorce = 6 };

}  // namespace game
