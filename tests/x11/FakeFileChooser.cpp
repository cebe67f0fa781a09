/*
 * Takes OpenFile calls off the bus, records what they asked, replies with a request path and then
 * emits a Response signal on that path. sd-bus hands the handler this object as its user data; the
 * handler unpacks the options into an Asked, and respond() builds the signal. The planned answer
 * is read while a call is handled, so a test must set it before the loop dispatches the call.
 */
#include "tests/x11/FakeFileChooser.h"

#include "platform/dbus/RawBus.h"

#include <cerrno>

namespace gp::x11test {
namespace {

constexpr const char* kPath = "/org/freedesktop/portal/desktop";

// The filters' glob patterns, "a(sa(us))".
void readPatterns(sd_bus_message* m, std::vector<std::string>& out) {
  if (sd_bus_message_enter_container(m, 'a', "(sa(us))") <= 0) return;
  // Zero means the array has ended and a negative value an error; both stop the loop, and patterns
  // gathered so far stay in out.
  while (sd_bus_message_enter_container(m, 'r', "sa(us)") > 0) {
    const char* name = nullptr;
    sd_bus_message_read(m, "s", &name);
    if (sd_bus_message_enter_container(m, 'a', "(us)") > 0) {
      uint32_t kind = 0;
      const char* pattern = nullptr;
      while (sd_bus_message_read(m, "(us)", &kind, &pattern) > 0) out.emplace_back(pattern);
      sd_bus_message_exit_container(m);
    }
    sd_bus_message_exit_container(m);
  }
  sd_bus_message_exit_container(m);
}

}  // namespace

const sd_bus_vtable* FakeFileChooser::vtable() {
  // Static because sd-bus keeps a pointer to the table, not a copy.
  static const sd_bus_vtable table[] = {
      SD_BUS_VTABLE_START(0),
      SD_BUS_METHOD("OpenFile", "ssa{sv}", "o", onOpenFile, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_VTABLE_END,
  };
  return table;
}

FakeFileChooser::FakeFileChooser(MainLoop& loop, const std::string& address) {
  auto bus = dbus::SessionBus::connect(loop, address);
  auto impostor = dbus::SessionBus::connect(loop, address);
  if (!bus || !impostor) return;
  bus_ = std::move(*bus);
  impostor_ = std::move(*impostor);
  sd_bus_slot* s = nullptr;
  // The object goes up before the name is claimed, so a client that sees the name finds it there.
  // sd-bus holds `this` as a raw pointer, so the chooser must keep its address while registered.
  if (sd_bus_add_object_vtable(dbus::rawBus(*bus_), &s, kPath, "org.freedesktop.portal.FileChooser", vtable(), this) < 0)
    return;
  object_ = bus_->slot(s);
  // Only the daemon answers this one, so waiting for it here is safe.
  named_ = sd_bus_request_name(dbus::rawBus(*bus_), "org.freedesktop.portal.Desktop", 0) >= 0;
  bus_->kick();
}

void FakeFileChooser::respond(dbus::SessionBus& from, const std::string& path, uint32_t answer,
                              const std::vector<std::string>& chosen) {
  sd_bus_message* signal = nullptr;
  int r = sd_bus_message_new_signal(dbus::rawBus(from), &signal, path.c_str(), "org.freedesktop.portal.Request", "Response");
  // The first failure stays in r and skips the later steps, so a half-built signal is not sent,
  // while the unref below still runs.
  if (r >= 0) r = sd_bus_message_append(signal, "u", answer);
  if (r >= 0) r = sd_bus_message_open_container(signal, 'a', "{sv}");
  // Only answer 0 carries uris; with 1 or 2 the dictionary holds just the extra entry.
  if (r >= 0 && answer == 0) {
    r = sd_bus_message_open_container(signal, 'e', "sv");
    if (r >= 0) r = sd_bus_message_append(signal, "s", "uris");
    if (r >= 0) r = sd_bus_message_open_container(signal, 'v', "as");
    if (r >= 0) r = sd_bus_message_open_container(signal, 'a', "s");
    for (const std::string& uri : chosen)
      if (r >= 0) r = sd_bus_message_append(signal, "s", uri.c_str());
    if (r >= 0) r = sd_bus_message_close_container(signal);
    if (r >= 0) r = sd_bus_message_close_container(signal);
    if (r >= 0) r = sd_bus_message_close_container(signal);
  }
  if (r >= 0) r = sd_bus_message_append(signal, "{sv}", "other", "u", 7u);  // a result a reader must skip
  if (r >= 0) r = sd_bus_message_close_container(signal);
  if (r >= 0) sd_bus_send(dbus::rawBus(from), signal, nullptr);
  sd_bus_message_unref(signal);
  sd_bus_flush(dbus::rawBus(from));
}

int FakeFileChooser::onOpenFile(sd_bus_message* m, void* self, sd_bus_error*) {
  auto* p = static_cast<FakeFileChooser*>(self);
  Asked asked;
  const char* parent = nullptr;
  const char* title = nullptr;
  if (sd_bus_message_read(m, "ss", &parent, &title) < 0) return -EINVAL;
  asked.parent = parent;
  asked.title = title;
  if (sd_bus_message_enter_container(m, 'a', "{sv}") > 0) {
    while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
      const char* key = nullptr;
      sd_bus_message_read(m, "s", &key);
      std::string k = key;
      if (k == "handle_token" || k == "accept_label") {
        const char* value = nullptr;
        sd_bus_message_read(m, "v", "s", &value);
        (k == "handle_token" ? asked.token : asked.acceptLabel) = value;
      } else if (k == "directory" || k == "multiple") {
        // sd-bus stores a boolean as an int; a bool here would be written past its end.
        int value = 0;
        sd_bus_message_read(m, "v", "b", &value);
        (k == "directory" ? asked.directory : asked.multiple) = value != 0;
      } else if (k == "filters") {
        sd_bus_message_enter_container(m, 'v', "a(sa(us))");
        readPatterns(m, asked.patterns);
        sd_bus_message_exit_container(m);
      } else {
        // The entry can be left only once its contents are consumed, so an unknown option's value
        // is stepped over.
        sd_bus_message_skip(m, "v");
      }
      sd_bus_message_exit_container(m);
    }
  }
  // The request object: the caller's unique name without its colon, dots as
  // underscores, then the token.
  std::string sender = sd_bus_message_get_sender(m);
  std::string caller = sender.substr(1);
  for (char& c : caller)
    if (c == '.') c = '_';
  // Caller :1.42 with token t1 gives /org/freedesktop/portal/desktop/request/1_42/t1.
  const std::string path = std::string(kPath) + "/request/" + caller + "/" + asked.token;
  p->asked.push_back(asked);
  if (!p->impostorUris.empty()) p->respond(*p->impostor_, path, 0, p->impostorUris);
  // The reply and the planned Response leave on one connection in this order, so the caller learns
  // the path before that signal; the impostor's is flushed earlier, on its own connection.
  int r = sd_bus_reply_method_return(m, "o", path.c_str());
  p->respond(*p->bus_, path, p->code, p->uris);
  return r;
}

}  // namespace gp::x11test
