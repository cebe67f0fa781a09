#pragma once
// What the app core hands each higher floor when the program's entry wires it
// in: narrow interfaces and the few objects of the core that floor works
// with, never the controller. The services (loop, queues, desktop) and the
// settings come from the entry, which owns them. Every reference outlives the
// floor built over it.
#include <string>

namespace gp {

class Acknowledgements;
class CheckingMarks;
class CoreRequests;
class DesktopAppWatcher;
class EditorWindowCache;
class FocusRingService;
class ListModel;
class PublishedSessions;
class SerialQueue;
class ShellServices;

struct ShellLinks {
  const PublishedSessions& sessions;
  CoreRequests& requests;
  const std::string& dataDir;  // ~/.claude/glimmerpod
  ListModel& model;            // the one list shared by popover and main window
};

struct FocusRingLinks {
  const PublishedSessions& sessions;
  const std::string& dataDir;  // the editor extension's files
};

struct AttentionLinks {
  const PublishedSessions& sessions;
  CoreRequests& requests;
  const std::string& dataDir;  // the active-terminal token, the focus requests
  // The publish's row transforms: "seen" and "checking" live here.
  Acknowledgements& acknowledgements;
  CheckingMarks& checking;
  // The floors attention builds on, as the core knows them.
  ShellServices& shell;
  FocusRingService& ring;
  // Scan results the jumps use: editor windows and the desktop app's window
  // elements (lock-guarded), and the queue accessibility raises run on.
  EditorWindowCache& editorWindows;
  DesktopAppWatcher& desktopWindows;
  SerialQueue& jumpQueue;
};

}  // namespace gp
