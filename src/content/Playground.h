#pragma once
// A small scene of the engine's own: hovering markers moved by routines at random, for exercising
// the program's loop, scripts and state dumps before the game's scenes exist, and for tests.
namespace content {

void BuildPlayground();

}  // namespace content
