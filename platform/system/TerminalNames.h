#pragma once
// Turns a controlling-terminal device number into the terminal's name (its
// path below /dev without slashes). Pseudo-terminals are named from the number
// alone; other terminals are found through the process's open standard
// streams or, failing that, one look through /dev, remembered.
#include <sys/types.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace gp {

class TerminalNames {
 public:
  explicit TerminalNames(std::string devRoot = "/dev", std::string procRoot = "/proc");

  // Empty when device is 0 or no name is found. Safe from any thread.
  std::string nameFor(std::uint32_t device, pid_t pid) const;

 private:
  std::string fromOpenStreams(std::uint32_t device, pid_t pid) const;
  void scanDevices() const;  // with mu_ held

  std::string devRoot_;
  std::string procRoot_;
  mutable std::mutex mu_;
  mutable std::unordered_map<std::uint32_t, std::string> names_;
  // Devices a full look through /dev did not find, so it is not repeated.
  mutable std::unordered_set<std::uint32_t> unknown_;
};

}  // namespace gp
