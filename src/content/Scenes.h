#pragma once
// Every scene of the program, by build index.
namespace content {

// Registers the scenes with the engine and says which one the program opens first.
int RegisterScenes();

}  // namespace content
