// Linked into every program of the sanitizer build (see the top CMakeLists.txt), so that the
// programs behave the same under ctest, under a debugger or started by hand.
//
// intercept_tls_get_addr=0: the sanitizer runtime of GCC 12 guesses the extent of a library's
// thread-local block from the 16 bytes before it whenever the block starts 16 bytes past a page
// boundary (a layout older glibc used). glibc 2.36 allocates those blocks with malloc, so the bytes it
// reads are the allocator's own chunk header, and the leak check at exit then scans a made-up range
// ("DTLS 12 at 0x45e5-0x18000062e7") and dies in its tracer. Which run hits it depends only on where
// the GL driver's block happens to land, so any change to the game could expose it. Without the
// interception the leak check still scans every thread's static TLS and, through glibc's own tables,
// the heap blocks behind the dynamic TLS, so leaks of the game's objects are still reported.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
