// The coroutine types routines are made of, from <coroutine> where the standard library has it.
// Emscripten's libc++ still ships them as <experimental/coroutine> only, which clang accepts as the
// same machinery; code names them through cascade::coro either way.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace cascade::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace cascade::coro
#else
#include <experimental/coroutine>
namespace cascade::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace cascade::coro
#endif
