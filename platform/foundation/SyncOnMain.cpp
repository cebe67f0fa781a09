#include "platform/foundation/SyncOnMain.h"

#include <memory>

#include "platform/foundation/SyncHop.h"

namespace gp {

namespace {
// Travels inside the posted closure. If the loop destroys the closure without
// running it, the waiter is released instead of waiting for ever.
struct HopTicket {
  HopTicket(std::shared_ptr<detail::SyncHop> h, std::function<void()>* f) : hop(std::move(h)), fn(f) {}
  HopTicket(const HopTicket&) = delete;
  HopTicket& operator=(const HopTicket&) = delete;
  ~HopTicket() { hop->abandon(); }
  std::shared_ptr<detail::SyncHop> hop;
  std::function<void()>* fn;  // on the waiting thread's stack; read only after begin()
  void run() {
    if (!hop->begin()) return;
    (*fn)();
    hop->finish();
  }
};
}  // namespace

bool syncOnMain(MainLoop& main, std::function<void()> fn) {
  if (main.isMainThread()) {
    fn();
    return true;
  }
  auto hop = std::make_shared<detail::SyncHop>();
  detail::HopSlot* slot = detail::threadHopSlot();
  if (slot && !slot->enter(hop)) return false;  // our queue is closing
  auto ticket = std::make_shared<HopTicket>(hop, &fn);
  main.async([ticket] { ticket->run(); });
  ticket.reset();
  bool ran = hop->wait();
  if (slot) slot->leave();
  return ran;
}

}  // namespace gp
