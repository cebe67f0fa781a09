#pragma once
// The desktop's own file chooser, which an open panel asks first: what to
// choose (folders or files of some types, one or several), over which of our
// windows, and the answer later, on the main thread: the chosen paths, a
// cancel, or that no chooser answered (the panel then shows its own).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gp {

struct FileChooserRequest {
  std::string title;
  std::string acceptLabel;
  bool directories = false;  // folders, else files
  bool multiple = false;
  std::string filterName;              // what the types are called ("Images")
  std::vector<std::string> fileTypes;  // extensions without the dot; empty: any
  std::string folder;                  // where to start; empty: the chooser's choice
  uint32_t parentWindow = 0;           // the server's number of our window it belongs to; 0: none
};

struct FileChooserAnswer {
  enum class Kind { Chosen, Cancelled, Unavailable };
  Kind kind = Kind::Unavailable;
  std::vector<std::string> paths;  // absolute, when chosen
  std::string why;                 // when unavailable
};

class DesktopFileChooser {
 public:
  using Completion = std::function<void(FileChooserAnswer)>;
  virtual ~DesktopFileChooser() = default;
  // Never calls `done` before returning; calls it exactly once unless this
  // chooser goes first.
  virtual void open(const FileChooserRequest& request, Completion done) = 0;
};

}  // namespace gp
