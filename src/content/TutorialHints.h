#pragma once
// The first run's swipe hints: a big arrow that slides across the screen the way to swipe.
namespace content {

void BuildTutorialHints();

}  // namespace content
