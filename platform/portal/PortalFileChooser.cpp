/*
 * Asks the desktop portal to show its file chooser and turns the later Response signal into an
 * answer for the caller. open() makes sure responses are heard, sends OpenFile and files the
 * completion under an id; the reply then supplies the handle and sender by which a signal is
 * matched to that entry. Reply and signal can arrive in either order, so an unmatched signal waits
 * in early_ while some request still lacks its handle. Filed requests end in finish(), whereas
 * failures before filing are posted to the main loop.
 */
#include "platform/portal/PortalFileChooser.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <tuple>

namespace gp {
namespace {

// Any other response code is answered as Unavailable, including the 2 that a Signal starts with.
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
    // The character functions are undefined for negative values, which a plain char may hold for
    // bytes above 127.
    unsigned char u = static_cast<unsigned char>(c);
    // Digits and other non-letters are copied unchanged, so "mp3" becomes "*.[mM][pP]3".
    if (std::isalpha(u))
      out += std::string("[") + char(std::tolower(u)) + char(std::toupper(u)) + "]";
    else
      out += c;
  }
  return out;
}

using Options = std::vector<std::pair<std::string, dbus::Variant>>;
// A filter, "(sa(us))": its name and glob patterns (kind 0).
using Filter = std::tuple<std::string, std::vector<std::tuple<uint32_t, std::string>>>;

// All the extensions go into one filter, so the chooser offers them together under a single name.
Filter filterOf(const FileChooserRequest& request) {
  Filter filter{request.filterName, {}};
  for (const std::string& type : request.fileTypes) std::get<1>(filter).emplace_back(0u, anyCasePattern(type));
  return filter;
}

Options optionsOf(const FileChooserRequest& request, const std::string& token) {
  Options options = {{"handle_token", token}};
  if (!request.acceptLabel.empty()) options.emplace_back("accept_label", request.acceptLabel);
  options.emplace_back("modal", true);
  options.emplace_back("multiple", request.multiple);
  options.emplace_back("directory", request.directories);
  // Folders have no extension to filter by. current_filter has to match an entry of filters, which
  // holds because both are built by the same function from the same request.
  if (!request.directories && !request.fileTypes.empty()) {
    options.emplace_back("filters", std::vector<Filter>{filterOf(request)});
    options.emplace_back("current_filter", filterOf(request));
  }
  if (!request.folder.empty()) {
    // A byte string with its terminating zero.
    options.emplace_back("current_folder", std::vector<uint8_t>(request.folder.c_str(),
                                                                request.folder.c_str() + request.folder.size() + 1));
  }
  return options;
}

// The chosen URIs of a Response's results, "a{sv}" with "uris" as "as".
std::vector<std::string> chosenPaths(dbus::Message& m) {
  std::vector<std::string> out;
  std::map<std::string, dbus::Variant> results;
  if (!m.read(results)) return out;
  auto uris = results.find("uris");
  if (uris == results.end()) return out;
  // A "uris" value of another type counts as an empty list, and a URI that is no local path is
  // skipped without losing the others. The answer can therefore be Chosen with no paths.
  for (const std::string& uri : uris->second.get<std::vector<std::string>>().value_or(std::vector<std::string>{}))
    if (auto path = localPathOfUri(uri)) out.push_back(*path);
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
    // An escape cut off by the end of the text, such as a final "%4", makes the whole URI invalid.
    if (i + 2 >= rest.size()) return std::nullopt;
    int hi = hexValue(rest[i + 1]), lo = hexValue(rest[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // "%41" gives 4 * 16 + 1 = 65, the letter A.
    char c = static_cast<char>(hi * 16 + lo);
    // A zero byte would end the path early wherever it is used as a C string.
    if (c == '\0') return std::nullopt;
    path += c;
    // With the loop's own step this passes all three characters of the escape. Decoded text is not
    // decoded again: "%2541" yields "%41".
    i += 2;
  }
  return path;
}

PortalFileChooser::PortalFileChooser(MainLoop& loop, std::shared_ptr<dbus::SessionBus> bus)
    : loop_(loop), bus_(std::move(bus)) {}

PortalFileChooser::~PortalFileChooser() = default;

bool PortalFileChooser::connectBus(std::string& why) {
  if (portal_) return true;
  if (!bus_) {
    why = "there is no session bus";
    return false;
  }
  portal::PortalFileChooserCalls portal(*bus_);
  // Every request's answer, heard from before the first call goes out; each
  // is matched to its request by the handle and the portal's name.
  auto match = portal.onResponse(weak_.bind([](PortalFileChooser& self, dbus::Message& m) { self.responded(m); }));
  if (!match) {
    why = "cannot follow the portal's answers";
    return false;
  }
  // Set only after the subscription succeeded, so a filled portal_ means answers are heard. After
  // a failure it stays empty and the next open() tries again.
  portal_.emplace(std::move(portal));
  match_ = std::move(*match);
  return true;
}

// Posts the answer instead of calling done at once, so a caller of open() does not get its
// completion before open() has returned.
void PortalFileChooser::answerLater(Completion done, FileChooserAnswer answer) {
  loop_.async(weak_.bind([done = std::move(done), answer = std::move(answer)]() mutable {
    if (done) done(std::move(answer));
  }));
}

void PortalFileChooser::open(const FileChooserRequest& request, Completion done) {
  std::string why;
  if (!connectBus(why)) {
    answerLater(std::move(done), {FileChooserAnswer::Kind::Unavailable, {}, why});
    return;
  }
  // The id is both the key in requests_ and the end of the token: the first request of process
  // 4321 sends "glimmerpod4321_1". The pid keeps tokens of concurrent processes apart, and the
  // characters used are valid in an object path.
  const uint64_t id = nextId_++;
  const std::string token = "glimmerpod" + std::to_string(::getpid()) + "_" + std::to_string(id);
  char parent[32] = {};
  // The window number is written in hexadecimal, 255 as "x11:ff". Without a parent window the
  // string stays empty.
  if (request.parentWindow != 0) std::snprintf(parent, sizeof parent, "x11:%x", request.parentWindow);

  auto sent = portal_->openFile(parent, request.title, optionsOf(request, token),
                               weak_.bind([id](PortalFileChooser& self, dbus::Message& reply) {
                                 self.answered(id, reply);
                               }));
  if (!sent) {
    answerLater(std::move(done),
                {FileChooserAnswer::Kind::Unavailable, {}, "cannot ask the portal: " + sent.error().message});
    return;
  }
  // Filed only once the call is out, so done is still available to the failure branch above.
  // answered() ignores an id it cannot find, so the reply must not be delivered from within
  // openFile().
  requests_.emplace(id, Request{std::move(done), {}, {}});
}

// The entry is erased before done runs, so a completion may call open() again and a second answer
// for the same id finds nothing. References into the entry are dead afterwards.
void PortalFileChooser::finish(uint64_t id, FileChooserAnswer answer) {
  auto it = requests_.find(id);
  if (it == requests_.end()) return;
  Completion done = std::move(it->second.done);
  requests_.erase(it);
  if (done) done(std::move(answer));
}

void PortalFileChooser::answered(uint64_t id, dbus::Message& reply) {
  auto it = requests_.find(id);
  if (it == requests_.end()) return;
  if (auto error = reply.error()) {
    finish(id, {FileChooserAnswer::Kind::Unavailable, {},
                "no portal file chooser: " + (error->name.empty() ? std::string("error") : error->name)});
    return;
  }
  dbus::ObjectPath handle;
  // The sender is kept to check later signals against; without one no response could be accepted,
  // so the request fails here.
  const std::string sender = reply.sender();
  if (!reply.read(handle) || sender.empty()) {
    finish(id, {FileChooserAnswer::Kind::Unavailable, {}, "the portal's answer is unreadable"});
    return;
  }
  it->second.handle = handle.value;
  it->second.portal = sender;
  // A quick portal may have answered before this reply arrived.
  auto early = std::find_if(early_.begin(), early_.end(), [&](const Signal& s) {
    return s.path == it->second.handle && s.sender == it->second.portal;
  });
  // heard() now finds the handle filled in and finishes the request, after which the iterator into
  // requests_ is no longer valid.
  if (early != early_.end()) {
    Signal signal = std::move(*early);
    early_.erase(early);
    heard(std::move(signal));
  }
}

void PortalFileChooser::responded(dbus::Message& m) {
  Signal signal;
  signal.path = m.path();
  signal.sender = m.sender();
  // The body is read in sequence, so the code has to be taken before chosenPaths() reads the
  // results.
  if (signal.path.empty() || signal.sender.empty() || !m.read(signal.code)) return;
  if (signal.code == kChosen) signal.paths = chosenPaths(m);
  heard(std::move(signal));
}

void PortalFileChooser::heard(Signal signal) {
  for (auto& [id, request] : requests_) {
    if (request.handle.empty() || request.handle != signal.path) continue;
    // Only the portal that took the request answers it.
    if (request.portal != signal.sender) return;
    // finish() erases the entry this loop stands on, so the function must return afterwards
    // without advancing.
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
  // When every request has its handle, no later reply could claim this signal, so it is dropped.
  if (!pending) return;
  // With 16 signals held, the oldest makes room for the new one.
  if (early_.size() >= kEarlyKept) early_.erase(early_.begin());
  early_.push_back(std::move(signal));
}

}  // namespace gp
