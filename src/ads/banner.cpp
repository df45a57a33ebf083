/*
 * Ties the SDK banner to this component's life, through the shared wrapper.
 */
#include "ads/banner.h"

#include "ads/N_IronSorce_Banner.h"

namespace game {

void banner::Awake() { N_IronSorce_Banner::Instance()->ShowBanner(); }
void banner::OnDestroy() { N_IronSorce_Banner::Instance()->HideBanner(); }

}  // namespace game
