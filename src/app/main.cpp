#include "app/App.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

int main(int argc, char** argv) {
  const int code = rr::app::Main(argc, argv);
#if defined(__EMSCRIPTEN__)
  // A page's game returns only when it could not start or run (else its loop goes on after main):
  // the shell is told, as it is when the loop ends.
  EM_ASM({ if (Module.rrRunEnded) Module.rrRunEnded($0); }, code);
#endif
  return code;
}
