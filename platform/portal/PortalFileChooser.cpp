#include "platform/portal/PortalFileChooser.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace gp {
namespace {

constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kFileChooser = "org.freedesktop.portal.FileChooser";
constexpr const char* kRequest = "org.freedesktop.portal.Request";
constexpr uint32_t kChosen = 0, kCancelled = 1;
constexpr size_t kEarlyKept = 16;

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A glob that matches the extension in any case ("*.[pP][nN][gG]"), as
// choosers compare patterns case by case.
std::string anyCasePattern(const std::string& extension) {
  std::string out = "*.";
  for (char c : extension) {
    unsigned char u = static_cast<unsigned char>(c);
    if (std::isalpha(u))
      out += std::string("[") + char(std::tolower(u)) + char(std::toupper(u)) + "]";
    else
      out += c;
  }
  return out;
}

int appendString(sd_bus_message* m, const char* key, const std::string& value) {
  return sd_bus_message_append(m, "{sv}", key, "s", value.c_str());
}

int appendBool(sd_bus_message* m, const char* key, bool value) {
  return sd_bus_message_append(m, "{sv}", key, "b", value ? 1 : 0);
}

// One filter, "(sa(us))": its name and glob patterns (kind 0).
int appendFilter(sd_bus_message* m, const FileChooserRequest& request) {
  int r = sd_bus_message_open_container(m, 'r', "sa(us)");
  if (r >= 0) r = sd_bus_message_append(m, "s", request.filterName.c_str());
  if (r >= 0) r = sd_bus_message_open_container(m, 'a', "(us)");
  for (const std::string& type : request.fileTypes)
    if (r >= 0) r = sd_bus_message_append(m, "(us)", 0u, anyCasePattern(type).c_str());
  if (r >= 0) r = sd_bus_message_close_container(m);
  if (r >= 0) r = sd_bus_message_close_container(m);
  return r;
}

int appendOptions(sd_bus_message* m, const FileChooserRequest& request, const std::string& token) {
  int r = sd_bus_message_open_container(m, 'a', "{sv}");
  if (r >= 0) r = appendString(m, "handle_token", token);
  if (r >= 0 && !request.acceptLabel.empty()) r = appendString(m, "accept_label", request.acceptLabel);
  if (r >= 0) r = appendBool(m, "modal", true);
  if (r >= 0) r = appendBool(m, "multiple", request.multiple);
  if (r >= 0) r = appendBool(m, "directory", request.directories);
  if (r >= 0 && !request.directories && !request.fileTypes.empty()) {
    r = sd_bus_message_open_container(m, 'e', "sv");
    if (r >= 0) r = sd_bus_message_append(m, "s", "filters");
    if (r >= 0) r = sd_bus_message_open_container(m, 'v', "a(sa(us))");
    if (r >= 0) r = sd_bus_message_open_container(m, 'a', "(sa(us))");
    if (r >= 0) r = appendFilter(m, request);
    if (r >= 0) r = sd_bus_message_close_container(m);
    if (r >= 0) r = sd_bus_message_close_container(m);
    if (r >= 0) r = sd_bus_message_close_container(m);
    if (r >= 0) r = sd_bus_message_open_container(m, 'e', "sv");
    if (r >= 0) r = sd_bus_message_append(m, "s", "current_filter");
    if (r >= 0) r = sd_bus_message_open_container(m, 'v', "(sa(us))");
    if (r >= 0) r = appendFilter(m, request);
    if (r >= 0) r = sd_bus_message_close_container(m);
    if (r >= 0) r = sd_bus_message_close_container(m);
  }
  if (r >= 0 && !request.folder.empty()) {
    // A byte string with its terminating zero.
    r = sd_bus_message_open_container(m, 'e', "sv");
    if (r >= 0) r = sd_bus_message_append(m, "s", "current_folder");
    if (r >= 0) r = sd_bus_message_open_container(m, 'v', "ay");
    if (r >= 0) r = sd_bus_message_append_array(m, 'y', request.folder.c_str(), request.folder.size() + 1);
    if (r >= 0) r = sd_bus_message_close_container(m);
    if (r >= 0) r = sd_bus_message_close_container(m);
  }
  if (r >= 0) r = sd_bus_message_close_container(m);
  return r;
}

// The chosen URIs of a Response's results, "a{sv}" with "uris" as "as".
std::vector<std::string> chosenPaths(sd_bus_message* m) {
  std::vector<std::string> out;
  if (sd_bus_message_enter_container(m, 'a', "{sv}") <= 0) return out;
  while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
    const char* key = nullptr;
    if (sd_bus_message_read(m, "s", &key) < 0) break;
    if (std::strcmp(key, "uris") == 0 && sd_bus_message_enter_container(m, 'v', "as") > 0) {
      if (sd_bus_message_enter_container(m, 'a', "s") > 0) {
        const char* uri = nullptr;
        while (sd_bus_message_read(m, "s", &uri) > 0)
          if (auto path = localPathOfUri(uri)) out.push_back(*path);
        sd_bus_message_exit_container(m);
      }
      sd_bus_message_exit_container(m);
    } else if (sd_bus_message_skip(m, "v") < 0) {
      break;
    }
    sd_bus_message_exit_container(m);
  }
  return out;
}

}  // namespace

std::optional<std::string> localPathOfUri(const std::string& uri) {
  constexpr std::string_view kScheme = "file://";
  if (uri.size() <= kScheme.size() || uri.compare(0, kScheme.size(), kScheme) != 0) return std::nullopt;
  std::string_view rest = std::string_view(uri).substr(kScheme.size());
  size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  std::string_view host = rest.substr(0, slash);
  if (!host.empty() && host != "localhost") return std::nullopt;
  std::string path;
  for (size_t i = slash; i < rest.size(); ++i) {
    if (rest[i] != '%') {
      path += rest[i];
      continue;
    }
    if (i + 2 >= rest.size()) return std::nullopt;
    int hi = hexValue(rest[i + 1]), lo = hexValue(rest[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    char c = static_cast<char>(hi * 16 + lo);
    if (c == '\0') return std::nullopt;
    path += c;
    i += 2;
  }
  return path;
}

PortalFileChooser::PortalFileChooser(MainLoop& loop, std::string address, std::shared_ptr<dbus::SessionBus> bus)
    : loop_(loop), address_(std::move(address)), shared_(std::move(bus)) {}

PortalFileChooser::~PortalFileChooser() {
  *alive_ = false;
  requests_.clear();
  retired_.clear();
  match_.reset();
}

bool PortalFileChooser::connectBus(std::string& why) {
  if (bus_) return true;
  auto bus = dbus::SessionBus::shareOr(shared_, loop_, address_);
  if (!bus) {
    why = bus.error().message;
    return false;
  }
  bus_ = std::move(*bus);
  sd_bus_slot* s = nullptr;
  // Every request's answer, heard from before the first call goes out; each
  // is matched to its request by the handle and the portal's name.
  if (sd_bus_match_signal_async(bus_->bus(), &s, nullptr, nullptr, kRequest, "Response", onResponse, nullptr,
                                this) < 0) {
    bus_.reset();
    why = "cannot follow the portal's answers";
    return false;
  }
  match_ = bus_->slot(s);
  return true;
}

void PortalFileChooser::answerLater(Completion done, FileChooserAnswer answer) {
  std::weak_ptr<bool> alive = alive_;
  loop_.async([alive, done = std::move(done), answer = std::move(answer)]() mutable {
    if (alive.lock() && done) done(std::move(answer));
  });
}

void PortalFileChooser::open(const FileChooserRequest& request, Completion done) {
  retired_.clear();
  std::string why;
  if (!connectBus(why)) {
    answerLater(std::move(done), {FileChooserAnswer::Kind::Unavailable, {}, why});
    return;
  }
  const uint64_t id = nextId_++;
  const std::string token = "glimmerpod" + std::to_string(::getpid()) + "_" + std::to_string(id);
  char parent[32] = {};
  if (request.parentWindow != 0) std::snprintf(parent, sizeof parent, "x11:%x", request.parentWindow);

  sd_bus_message* m = nullptr;
  int r = sd_bus_message_new_method_call(bus_->bus(), &m, kPortal, kPortalPath, kFileChooser, "OpenFile");
  if (r >= 0) r = sd_bus_message_append(m, "ss", parent, request.title.c_str());
  if (r >= 0) r = appendOptions(m, request, token);
  Request entry{std::make_unique<CallTag>(CallTag{this, id}), std::move(done), {}, {}, {}};
  sd_bus_slot* s = nullptr;
  if (r >= 0) r = sd_bus_call_async(bus_->bus(), &s, m, onReply, entry.tag.get(), 0);
  sd_bus_message_unref(m);
  if (r < 0) {
    answerLater(std::move(entry.done),
                {FileChooserAnswer::Kind::Unavailable, {}, std::string("cannot ask the portal: ") + strerror(-r)});
    return;
  }
  entry.call = bus_->slot(s);
  requests_.emplace(id, std::move(entry));
  bus_->kick();
}

void PortalFileChooser::finish(uint64_t id, FileChooserAnswer answer) {
  auto it = requests_.find(id);
  if (it == requests_.end()) return;
  Completion done = std::move(it->second.done);
  // The call's slot goes at the next request: this may run inside its callback.
  retired_.push_back(std::move(it->second));
  requests_.erase(it);
  if (done) done(std::move(answer));
}

int PortalFileChooser::onReply(sd_bus_message* m, void* userdata, sd_bus_error*) {
  auto* tag = static_cast<CallTag*>(userdata);
  PortalFileChooser* self = tag->self;
  const uint64_t id = tag->id;
  auto it = self->requests_.find(id);
  if (it == self->requests_.end()) return 0;
  if (sd_bus_message_is_method_error(m, nullptr)) {
    const sd_bus_error* error = sd_bus_message_get_error(m);
    self->finish(id, {FileChooserAnswer::Kind::Unavailable, {},
                      std::string("no portal file chooser: ") + (error && error->name ? error->name : "error")});
    return 0;
  }
  const char* handle = nullptr;
  const char* sender = sd_bus_message_get_sender(m);
  if (sd_bus_message_read(m, "o", &handle) < 0 || !sender) {
    self->finish(id, {FileChooserAnswer::Kind::Unavailable, {}, "the portal's answer is unreadable"});
    return 0;
  }
  it->second.handle = handle;
  it->second.portal = sender;
  // A quick portal may have answered before this reply arrived.
  auto early = std::find_if(self->early_.begin(), self->early_.end(), [&](const Signal& s) {
    return s.path == it->second.handle && s.sender == it->second.portal;
  });
  if (early != self->early_.end()) {
    Signal signal = std::move(*early);
    self->early_.erase(early);
    self->heard(std::move(signal));
  }
  return 0;
}

int PortalFileChooser::onResponse(sd_bus_message* m, void* userdata, sd_bus_error*) {
  auto* self = static_cast<PortalFileChooser*>(userdata);
  Signal signal;
  const char* path = sd_bus_message_get_path(m);
  const char* sender = sd_bus_message_get_sender(m);
  if (!path || !sender || sd_bus_message_read(m, "u", &signal.code) < 0) return 0;
  signal.path = path;
  signal.sender = sender;
  if (signal.code == kChosen) signal.paths = chosenPaths(m);
  self->heard(std::move(signal));
  return 0;
}

void PortalFileChooser::heard(Signal signal) {
  for (auto& [id, request] : requests_) {
    if (request.handle.empty() || request.handle != signal.path) continue;
    // Only the portal that took the request answers it.
    if (request.portal != signal.sender) return;
    if (signal.code == kChosen)
      finish(id, {FileChooserAnswer::Kind::Chosen, std::move(signal.paths), {}});
    else if (signal.code == kCancelled)
      finish(id, {FileChooserAnswer::Kind::Cancelled, {}, {}});
    else
      finish(id, {FileChooserAnswer::Kind::Unavailable, {}, "the portal's file chooser failed"});
    return;
  }
  // Not yet known: kept until its OpenFile reply comes (a few at most).
  const bool pending = std::any_of(requests_.begin(), requests_.end(),
                                   [](const auto& entry) { return entry.second.handle.empty(); });
  if (!pending) return;
  if (early_.size() >= kEarlyKept) early_.erase(early_.begin());
  early_.push_back(std::move(signal));
}

}  // namespace gp
