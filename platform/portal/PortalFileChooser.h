#pragma once
// The desktop's file chooser through the desktop portal: FileChooser.OpenFile
// on org.freedesktop.portal.Desktop, answered later by the Response signal
// of the request object it names. The request's handle_token is ours and
// every answer is taken only from the portal's own connection (the unique
// name that answered OpenFile) on the handle it gave. Asynchronous
// throughout: the main loop never waits on the bus or the person choosing.
// No bus, no portal, or a portal that fails: the answer is "unavailable",
// and the open panel shows the app's own chooser. Main thread only.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dbus/SessionBus.h"
#include "platform/portal/DesktopPortal.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/WeakPtr.h"
#include "platform/ui/DesktopFileChooser.h"

namespace gp {

// A file:// URI as a local absolute path; none for another scheme, a remote
// host, a relative path or a broken escape.
std::optional<std::string> localPathOfUri(const std::string& uri);

class PortalFileChooser final : public DesktopFileChooser {
 public:
  // `bus`: the program's connection; none: every request is answered
  // Unavailable.
  PortalFileChooser(MainLoop& loop, std::shared_ptr<dbus::SessionBus> bus);
  ~PortalFileChooser() override;
  PortalFileChooser(const PortalFileChooser&) = delete;
  PortalFileChooser& operator=(const PortalFileChooser&) = delete;

  void open(const FileChooserRequest& request, Completion done) override;

 private:
  struct Request {
    Completion done;
    std::string handle;  // the request object, once OpenFile answered
    std::string portal;  // the unique name that answered
  };
  struct Signal {
    std::string path, sender;
    uint32_t code = 2;
    std::vector<std::string> paths;
  };

  bool connectBus(std::string& why);
  void finish(uint64_t id, FileChooserAnswer answer);
  void answerLater(Completion done, FileChooserAnswer answer);
  void heard(Signal signal);
  void answered(uint64_t id, dbus::Message& reply);
  void responded(dbus::Message& signal);

  MainLoop& loop_;
  std::shared_ptr<dbus::SessionBus> bus_;
  std::optional<portal::PortalFileChooserCalls> portal_;  // once the answers are heard
  dbus::Slot match_;
  uint64_t nextId_ = 1;
  std::map<uint64_t, Request> requests_;
  // Responses heard before their OpenFile call answered (a quick portal).
  std::vector<Signal> early_;
  WeakPtrFactory<PortalFileChooser> weak_{this};
};

}  // namespace gp
