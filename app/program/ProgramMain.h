#pragma once
// The tray app from its command line: reads one optional argument,
// `--hotkey <word>` (CommandLine.h); makes sure it is the only copy of the
// user (a later start asks this one to open its window, or to run the hot
// key's action, and ends); builds the services once and runs the program
// (Program.h) on the first desktop of `desktops` that starts. Returns the
// process's exit status.
namespace gp {

struct DesktopChoice;

int programMain(int argc, char** argv, const DesktopChoice& desktops);

}  // namespace gp
