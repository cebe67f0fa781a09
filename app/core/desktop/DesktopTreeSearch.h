#pragma once
// The searches the desktop app watcher runs over a window's accessibility
// tree: the stop button of a reply being generated, the progress text of a
// design window, the design surface itself and the model pop-up. Calls into
// another process are slow, so each search has a depth limit and stops at its
// first answer. A failed read counts as a missing attribute.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/AXElement.h"

namespace gp {

class Accessibility;

class DesktopTreeSearch {
 public:
  // The first words a model pop-up's title may start with (exact case).
  static constexpr std::array<std::string_view, 5> modelFamilies{"Opus", "Sonnet", "Haiku",
                                                                 "Fable", "Claude"};
  static constexpr int kMaxDepth = 60;
  static constexpr int kMaxSurfaceDepth = 12;

  // What a design window's texts show: a short "…" text (generating) and the
  // "Send" text of an idle composer.
  struct Progress {
    bool generating = false;
    bool send = false;
    bool done() const { return generating && send; }
  };

  explicit DesktopTreeSearch(const Accessibility& accessibility) : ax_(accessibility) {}

  // The attribute when it is a non-empty text; none otherwise (or on failure).
  std::optional<std::string> stringAttr(const AXElement& element, const std::string& name) const;
  // The element's children, in order; empty on failure.
  std::vector<AXElement> children(const AXElement& element) const;

  // A button whose description contains "stop response" (any case).
  bool hasStopButton(const AXElement& element, int depth = 0) const;
  // Fills `found` from the static texts below `element`; stops once both flags are set.
  void designProgress(const AXElement& element, int depth, Progress& found) const;
  // A web area titled (or, untitled, described as) "Claude Design".
  bool isDesignSurface(const AXElement& element, int depth = 0) const;
  // The model named by the first pop-up button whose title names a model family.
  std::optional<std::string> findModel(const AXElement& element, int depth = 0) const;

  // Text rules, apart from the tree walk.
  // Ends with "…", at most 30 characters, at most three words between spaces.
  static bool isProgressText(std::string_view value);
  // "Model: Opus 4.1" gives "Opus 4.1"; a title whose first word is no model
  // family gives none.
  static std::optional<std::string> modelFromTitle(std::string_view title);

 private:
  const Accessibility& ax_;
};

}  // namespace gp
