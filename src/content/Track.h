#pragma once
// The endless track of the game scene: its root, the generator with every template it copies, the
// five scenery pieces, the waterfall's looks and the tutorial stretch.
namespace content {

void BuildTrack();

}  // namespace content
