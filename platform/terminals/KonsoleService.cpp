/*
 * Maps each question about a session or window to one blocking call on the object whose path ends
 * in the given id. Ids come from introspection as strings, and callers feed them back into the
 * other methods. The three proxies are made once for a base path, and at() aims them at the object
 * wanted for each call.
 */
#include "platform/terminals/KonsoleService.h"

#include <cerrno>

#include "platform/terminals/IntrospectedNodes.h"

namespace gp::terminals {

// name_ is declared before the proxies and so is initialised first; they must use it, since the
// parameter has been moved from.
KonsoleService::KonsoleService(dbus::SessionBus& bus, std::string name)
    : name_(std::move(name)),
      session_(bus, name_, "/Sessions", "org.kde.konsole.Session"),
      window_(bus, name_, "/Windows", "org.kde.konsole.Window"),
      introspectable_(bus, name_, "/", "org.freedesktop.DBus.Introspectable") {}

Expected<std::vector<std::string>> KonsoleService::childrenOf(const std::string& path) {
  auto xml = introspectable_.at(name_, path).wait<std::string>(kCallTimeout, "Introspect");
  if (!xml) return makeError(name_ + " " + path + ": no introspection data (" + xml.error().message + ")",
                             xml.error().code ? xml.error().code : EPROTO);
  return childNodeNames(*xml);
}

// These names may hold letters and "_" too, so a caller that needs a number has to check before
// converting.
Expected<std::vector<std::string>> KonsoleService::sessionIds() { return childrenOf("/Sessions"); }
Expected<std::vector<std::string>> KonsoleService::windowIds() { return childrenOf("/Windows"); }

Expected<std::int32_t> KonsoleService::processId(const std::string& session) {
  return session_.at(name_, "/Sessions/" + session).wait<std::int32_t>(kCallTimeout, "processId");
}

Expected<std::string> KonsoleService::shownTitle(const std::string& session) {
  return session_.at(name_, "/Sessions/" + session).wait<std::string>(kCallTimeout, "title", kDisplayedTitle);
}

// Writes the same title role that shownTitle() reads, so a title read earlier can be put back with
// this call.
Expected<void> KonsoleService::setShownTitle(const std::string& session, const std::string& title) {
  return session_.at(name_, "/Sessions/" + session).wait<void>(kCallTimeout, "setTitle", kDisplayedTitle, title);
}

Expected<std::vector<std::string>> KonsoleService::sessionList(const std::string& window) {
  return window_.at(name_, "/Windows/" + window).wait<std::vector<std::string>>(kCallTimeout, "sessionList");
}

Expected<void> KonsoleService::setCurrentSession(const std::string& window, std::int32_t session) {
  return window_.at(name_, "/Windows/" + window).wait<void>(kCallTimeout, "setCurrentSession", session);
}

}  // namespace gp::terminals
