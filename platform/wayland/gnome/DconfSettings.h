#pragma once
// GNOME's settings where they live, in dconf: read through another store (the
// `gsettings` program), written by one call to dconf's writer service on the
// session bus (DconfWriter, over the program's connection), so every change of one apply()
// lands in the same instant, or none does, and a write costs one message
// instead of a program run. The call waits for the service's answer (at
// most kSeconds): a read that follows sees the write, and a write made on
// the way out is done before the process ends. A schema with a fixed path is
// written under the path given for it; a relocatable one under the path in
// its name ("schema:/path/"). Values are GVariant text of a string or a list
// of strings; any other value is refused before anything is written.
// Main thread.
#include <map>
#include <memory>
#include <string>

#include "platform/dbus/SessionBus.h"
#include "platform/wayland/gnome/DconfChangeset.h"
#include "platform/wayland/gnome/DconfWriter.h"
#include "platform/wayland/gnome/GSettingsStore.h"

namespace gp::wayland {

class DconfSettings final : public GSettingsStore {
 public:
  static constexpr double kSeconds = 1.0;

  // `bus`: the session bus the writer service is on; `schemaPaths`:
  // the dconf path ("/org/…/") of each fixed-path schema written.
  DconfSettings(std::shared_ptr<dbus::SessionBus> bus, std::shared_ptr<GSettingsStore> reader,
                std::map<std::string, std::string> schemaPaths);
  ~DconfSettings() override;

  Expected<std::string> get(const std::string& schema, const std::string& key) override;
  Expected<void> set(const std::string& schema, const std::string& key, const std::string& value) override;
  Expected<void> reset(const std::string& schema, const std::string& key) override;
  Expected<void> apply(const std::vector<SettingChange>& changes) override;

  // The dconf change one setting change makes.
  Expected<DconfChange> changeFor(const SettingChange& change) const;

 private:
  Expected<void> write(const std::vector<DconfChange>& changes);

  std::shared_ptr<dbus::SessionBus> bus_;
  std::shared_ptr<GSettingsStore> reader_;
  std::map<std::string, std::string> schemaPaths_;
};

}  // namespace gp::wayland
