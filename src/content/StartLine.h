#pragma once
// What greets the runner at the start of the scene's first run: a line of spinning coins, gold
// medallions turning high over the line that light up as the runner nears and go once passed, and a
// painter's corner on the verge whose spray puffs while the runner goes by.
namespace content {

void BuildStartLine();

}  // namespace content
