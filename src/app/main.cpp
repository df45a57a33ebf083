/*
 * Hands the command line to rr::app::Main and returns its exit code.
 */
#include "app/App.h"

int main(int argc, char** argv) { return rr::app::Main(argc, argv); }
