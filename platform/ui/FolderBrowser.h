#pragma once
// The state behind the open panel's chooser: the folder being shown, its
// entries, the selected row and the error line, and what each thing the
// user does leads to. Nothing here draws; the panel's view shows it and
// hands the answers to the panel. Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/FolderEntries.h"

namespace gp {

class FolderBrowser {
 public:
  // `home` is what "~" stands for; folders are read with `reader` (the
  // disk when empty).
  FolderBrowser(ChooserRules rules, std::string home, FolderReader reader = {});

  // Shows an absolute folder (normalised). An unreadable one is shown empty
  // with an error line; a path that is no folder leaves everything as it was
  // and returns false.
  bool open(const std::string& folder);
  // The enclosing folder; false at the root.
  bool openParent();

  const std::string& folder() const { return folder_; }
  const std::vector<FolderEntry>& entries() const { return entries_; }
  // The error line: what the last thing typed or opened ran into, else why
  // the folder shown could not be read; empty when all is well.
  const std::string& error() const { return notice_.empty() ? folderError_ : notice_; }
  const ChooserRules& rules() const { return rules_; }

  std::optional<size_t> selection() const { return selection_; }
  // Folders can always be selected (to go into); other entries only when
  // they may be chosen. False, and nothing changes, otherwise.
  bool select(size_t index);
  // The next selectable row above (-1) or below (+1) the selection.
  bool moveSelection(int step);

  // What the choose button would answer now: the selected entry when it may
  // be chosen; with nothing selected, when folders are wanted, the folder
  // shown (if it could be read).
  std::optional<std::string> choice() const;

  // A double click or Return on a row: a folder is opened (false when it
  // cannot be), a choosable file is returned as the answer.
  struct Outcome {
    bool changed = false;              // the folder shown changed
    std::optional<std::string> chosen;
  };
  Outcome activate(size_t index);
  // A path typed by hand and Return: "~" and "~/…" start at home, a relative
  // path starts at the folder shown. A folder is opened; a file that may be
  // chosen is the answer; anything else sets the error line.
  Outcome typed(const std::string& text);

  // The absolute, normalised path a typed text names.
  std::string resolveTyped(const std::string& text) const;

 private:
  ChooserRules rules_;
  std::string home_;
  FolderReader reader_;
  std::string folder_;
  std::vector<FolderEntry> entries_;
  std::optional<size_t> selection_;
  std::string folderError_;
  std::string notice_;
};

}  // namespace gp
