/*
 * Walks an accessibility tree depth-first, testing each element by its role and then by its text
 * before going down to its children. All reads go through stringAttr and children, which turn a
 * failed read into an absent value or an empty list, so one unreadable element does not end a
 * search. Each recursive call carries its depth, and a branch past the limit counts as holding
 * nothing. Whether a text means progress or names a model is decided by two static functions that
 * need no tree.
 */
#include "app/core/desktop/DesktopTreeSearch.h"

#include <algorithm>

#include "platform/foundation/Text.h"
#include "platform/system/AXNames.h"
#include "platform/system/Accessibility.h"

namespace gp {
namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // U+2026
constexpr std::string_view kNoBreakSpace = "\xC2\xA0";  // U+00A0
constexpr std::size_t kMaxProgressChars = 30;
constexpr std::size_t kMaxProgressWords = 3;

// Only the space character separates words, and a run of spaces gives no empty word. The results
// are views into the text behind `s`, which must outlive them.
std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (start <= s.size()) {
    std::size_t end = s.find(' ', start);
    if (end == std::string_view::npos) end = s.size();
    if (end > start) out.push_back(s.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// Trims colons, spaces, no-break spaces, tabs and line feeds from both ends.
std::string_view trimTitle(std::string_view s) {
  // The no-break space is two bytes in UTF-8, so it is matched and removed whole, apart from the
  // one-byte characters.
  auto trimFront = [&s]() {
    if (s.starts_with(kNoBreakSpace)) {
      s.remove_prefix(kNoBreakSpace.size());
      return true;
    }
    if (!s.empty() && (s.front() == ':' || s.front() == ' ' || s.front() == '\t' || s.front() == '\n')) {
      s.remove_prefix(1);
      return true;
    }
    return false;
  };
  auto trimBack = [&s]() {
    if (s.ends_with(kNoBreakSpace)) {
      s.remove_suffix(kNoBreakSpace.size());
      return true;
    }
    if (!s.empty() && (s.back() == ':' || s.back() == ' ' || s.back() == '\t' || s.back() == '\n')) {
      s.remove_suffix(1);
      return true;
    }
    return false;
  };
  // One character goes per round, so a mixed run such as a colon, a space and a no-break space is
  // removed in any order.
  while (trimFront()) {
  }
  while (trimBack()) {
  }
  return s;
}

}  // namespace

std::optional<std::string> DesktopTreeSearch::stringAttr(const AXElement& element,
                                                         const std::string& name) const {
  auto value = ax_.stringAttribute(element, name);
  if (!value || value->empty()) return std::nullopt;
  return std::move(*value);
}

std::vector<AXElement> DesktopTreeSearch::children(const AXElement& element) const {
  auto kids = ax_.elementsAttribute(element, ax::Children);
  if (!kids) return {};
  return std::move(*kids);
}

bool DesktopTreeSearch::hasStopButton(const AXElement& element, int depth) const {
  if (depth > kMaxDepth) return false;
  if (stringAttr(element, ax::Role) == "AXButton") {
    auto description = stringAttr(element, ax::Description);
    if (description && text::toLower(*description).find("stop response") != std::string::npos) {
      return true;
    }
  }
  for (const AXElement& child : children(element)) {
    if (hasStopButton(child, depth + 1)) return true;
  }
  return false;
}

// `found` is shared by the whole recursion, so the two flags may come from different elements.
// Flags are only ever set here, so a new search needs a fresh Progress.
void DesktopTreeSearch::designProgress(const AXElement& element, int depth, Progress& found) const {
  if (depth > kMaxDepth || found.done()) return;
  if (stringAttr(element, ax::Role) == "AXStaticText") {
    if (auto value = stringAttr(element, ax::Value)) {
      if (*value == "Send") found.send = true;
      if (isProgressText(*value)) found.generating = true;
    }
  }
  for (const AXElement& child : children(element)) {
    if (found.done()) return;
    designProgress(child, depth + 1, found);
  }
}

// The first web area on a branch decides for that branch: with another name it gives false without
// a look below it, while its siblings are still searched.
bool DesktopTreeSearch::isDesignSurface(const AXElement& element, int depth) const {
  if (depth > kMaxSurfaceDepth) return false;
  if (stringAttr(element, ax::Role) == "AXWebArea") {
    auto name = stringAttr(element, ax::Title);
    if (!name) name = stringAttr(element, ax::Description);
    return name == "Claude Design";
  }
  for (const AXElement& child : children(element)) {
    if (isDesignSurface(child, depth + 1)) return true;
  }
  return false;
}

// A pop-up button whose title names no model family does not end the search; its children and the
// elements after it are still tried.
std::optional<std::string> DesktopTreeSearch::findModel(const AXElement& element, int depth) const {
  if (depth > kMaxDepth) return std::nullopt;
  if (stringAttr(element, ax::Role) == "AXPopUpButton") {
    if (auto title = stringAttr(element, ax::Title)) {
      if (auto model = modelFromTitle(*title)) return model;
    }
  }
  for (const AXElement& child : children(element)) {
    if (auto model = findModel(child, depth + 1)) return model;
  }
  return std::nullopt;
}

// "Reading files…" passes with two words, while "Reading all the files…" has four and fails.
bool DesktopTreeSearch::isProgressText(std::string_view value) {
  return value.ends_with(kEllipsis) && text::utf8Length(value) <= kMaxProgressChars &&
         words(value).size() <= kMaxProgressWords;
}

std::optional<std::string> DesktopTreeSearch::modelFromTitle(std::string_view title) {
  if (title.starts_with("Model")) title.remove_prefix(5);
  // For "Model: Opus 4.1" the text left here is ": Opus 4.1", and trimming gives "Opus 4.1". A
  // bare "Model" leaves nothing, which the empty check must catch before parts.front() is read.
  std::string_view trimmed = trimTitle(title);
  auto parts = words(trimmed);
  if (parts.empty()) return std::nullopt;
  if (std::find(modelFamilies.begin(), modelFamilies.end(), parts.front()) == modelFamilies.end()) {
    return std::nullopt;
  }
  return std::string(trimmed);
}

}  // namespace gp
