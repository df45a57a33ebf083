#pragma once
// The cross-promotion views as templates: the big panel (what the advert layer shows when no
// interstitial can be had), the banner strip, the splash and the corner icon. Each is made under a
// canvas object; its children stay hidden until it has an app to show.
#include <vector>

#include "platform/engine/Prefab.h"

namespace content {

rr::Prefab CrossPromoPanelPrefab();
rr::Prefab CrossPromoBannerPrefab();
rr::Prefab CrossPromoSplashPrefab();
rr::Prefab CrossPromoIconPrefab();

// Where the views stand in the game: the splash on a canvas of its own made in the loading scene,
// kept across the scene load until the player closes it, with the maker's own advert asked for 3 s
// into the launch; the corner icon on the main menu; the banner strip along the pause panel's foot.
void BuildLaunchCrossPromotion();
void PlaceCrossPromoIcon(rr::GameObject& menu);
void PlaceCrossPromoBanner(rr::GameObject& panel);

// Widget names of the first copy of each; later copies add " 2", " 3", … so names stay unique.
namespace crosspromo_names {
inline constexpr const char* kPanel = "crosspromo";
inline constexpr const char* kPanelHeader = "CrossPromoHeader";
inline constexpr const char* kPanelClose = "CrossPromoClose";
inline constexpr const char* kBanner = "crosspromobanner";
inline constexpr const char* kBannerImage = "CrossPromoBannerImage";
inline constexpr const char* kSplash = "crosspromosplash";
inline constexpr const char* kSplashPicture = "CrossPromoSplashPicture";
inline constexpr const char* kSplashIcon = "CrossPromoSplashIcon";
inline constexpr const char* kSplashName = "CrossPromoSplashName";
inline constexpr const char* kSplashClose = "CrossPromoSplashClose";
inline constexpr const char* kIcon = "crosspromoicon";
inline constexpr const char* kIconImage = "CrossPromoIconImage";
}  // namespace crosspromo_names

// The banner's background pictures (made once, kept for the process).
const std::vector<int>& CrossPromoBannerBackgrounds();

}  // namespace content
