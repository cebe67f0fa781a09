#pragma once
// Runs a script of the system's scripting language (the text another program
// would be given with -e), waiting until it ends. Blocks the calling thread.
#include <string>

#include "platform/foundation/Expected.h"

namespace gp {

class ScriptRunner {
 public:
  virtual ~ScriptRunner() = default;
  // The script's result as text, or its error message.
  virtual Expected<std::string> run(const std::string& script) = 0;
};

}  // namespace gp
