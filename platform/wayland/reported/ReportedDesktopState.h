#pragma once
// The last report of a compositor-side script, shared by the services built
// over it, with our window numbers: each compositor id gets a number of its
// own the first time it is reported, never reused in this run, and dropped
// once the window is gone. Reports are taken on the main thread; reads come
// from any thread.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/wayland/reported/ReportedDesktop.h"

namespace gp::wayland {

class ReportedDesktopState {
 public:
  // Takes a new report and gives back the one it replaces.
  ReportedDesktop replace(ReportedDesktop next);
  ReportedDesktop snapshot() const;
  bool hasReport() const;

  // The number of a reported window; 0 for an id not in the last report.
  std::uint32_t numberOf(const std::string& id) const;
  std::optional<std::string> idOf(std::uint32_t number) const;

 private:
  mutable std::mutex mutex_;
  ReportedDesktop desktop_;
  bool reported_ = false;
  std::map<std::string, std::uint32_t> numbers_;
  std::map<std::uint32_t, std::string> ids_;
  std::uint32_t next_ = 1;
};

}  // namespace gp::wayland
