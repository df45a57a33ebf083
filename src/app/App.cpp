#include "app/App.h"
namespace rr::app {
int Main(int, char**) { return 0; }
}
