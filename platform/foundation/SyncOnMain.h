#pragma once
// The synchronous hop from a background queue to the main thread.
//
// The main thread never waits on a background queue; only the reverse is
// allowed. So:
//  - on the main thread, fn runs inline (waiting for ourselves would hang);
//  - from a queue, fn is posted to the main loop and the caller waits;
//  - the hop is refused (fn not run, false returned) when it could never
//    complete: the main loop dropped the work (it was destroyed), or the
//    calling queue is being destroyed, which means the main thread may be
//    waiting for that queue to finish.
// A background thread must not call this while the main loop is stopped for
// good: the hop would wait until the loop runs again or is destroyed.
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/foundation/MainLoop.h"

namespace gp {

// True when fn ran (inline or on the main thread), false when refused.
bool syncOnMain(MainLoop& main, std::function<void()> fn);

// Reads a value on the main thread; nullopt when the hop was refused.
template <typename F>
auto syncOnMainValue(MainLoop& main, F&& fn) -> std::optional<std::invoke_result_t<F&>> {
  std::optional<std::invoke_result_t<F&>> out;
  syncOnMain(main, [&] { out.emplace(fn()); });
  return out;
}

}  // namespace gp
