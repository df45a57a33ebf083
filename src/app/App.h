/*
 * Declares the function that takes the program's command-line arguments.
 */
#pragma once
namespace rr::app {
int Main(int argc, char** argv);
}
