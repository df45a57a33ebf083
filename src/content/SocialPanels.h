#pragma once
// The social screens of the game scene: the menu's buttons (leaderboard, free coins, share) with the
// player's avatar, the leaderboard panel with its log-in prompt, the free-coins tab of the shop, the
// share sheet, the reward banner and the offline notices; the components `fb` and `BuyADS` that serve
// them.
namespace content {

void BuildSocial();

}  // namespace content
