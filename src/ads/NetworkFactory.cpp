/*
 * Answers each request with the shared interstitial wrapper, ignoring both arguments.
 */
#include "ads/NetworkFactory.h"

#include "ads/N_IronSorce.h"

namespace game {

IAds* NetworkFactory::Network(NetworkType, rr::GameObject*) { return N_IronSorce::Instance(); }

}  // namespace game
