#pragma once
// The shell text of one usage probe: `claude -p /usage` piped into the usage
// script, its output written to a temporary file that is then renamed over
// the snapshot. Every path is inserted single-quoted with each quote inside
// it escaped, so that a home folder holding blanks, quotes, "$" or ";" stays
// one word and can never change what the shell runs.
//
// The pipeline runs in the foreground of its shell (no trailing "&"): the
// caller starts the shell without waiting for it and reaps it later, so it
// knows when a probe is over and can stop one that hangs.
#include <string>
#include <string_view>
#include <vector>

namespace gp {

struct UsageProbeCommand {
  std::string dataDir;    // the shell changes into it first
  std::string claude;     // the command-line program to ask
  std::string script;     // the usage script run by /usr/bin/python3
  std::string snapshot;   // dataDir + "/usage.json"
  std::string temporary;  // this run's own temporary file beside the snapshot

  // The text passed to `/bin/sh -c`.
  std::string shellText() const;
  // "/bin/sh", "-c", shellText().
  std::vector<std::string> argv() const;

  // `s` between single quotes, each quote inside written as '\''.
  static std::string quoted(std::string_view s);
};

}  // namespace gp
