#pragma once
// Helpers for the system tests: temporary folders and real child processes.
#include "tests/support/TempDir.h"
#include <sys/types.h>

#include <string>
#include <vector>

namespace gp::test {

using TempDir = gp::test::TempDir;

void writeFile(const std::string& path, const std::string& content);  // makes parent folders
void makeDirs(const std::string& path);
void appendText(const std::string& path, const std::string& text);

// A started program, killed and reaped when the object goes.
class Child {
 public:
  struct Options {
    std::vector<std::string> argv;        // argv[0] is what the program sees
    std::string program;                  // path to execute
    std::string cwd;                      // empty: inherit
    std::vector<std::string> env;         // the whole environment
    bool onNewTerminal = false;           // own session with a pseudo-terminal as its terminal
    bool backgroundGrandchild = false;    // also leaves a copy of itself in its own group
  };
  explicit Child(const Options& options);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t pid() const { return pid_; }
  const std::string& terminalPath() const { return terminal_; }  // "/dev/pts/N" or empty
  // Types `text` on the child's terminal (onNewTerminal only).
  bool send(const std::string& text);
  void kill();      // kill and reap
  void killOnly();  // kill, leave a zombie until reaped

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  std::string terminal_;
  bool reaped_ = false;
};

}  // namespace gp::test
