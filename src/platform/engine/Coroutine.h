#pragma once
// The coroutine types under their standard names. The web build's C++ library (libc++ 13) still has
// them only in <experimental/coroutine>; the compiler finds its traits there by itself.
#if __has_include(<coroutine>) && !defined(__EMSCRIPTEN__)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
