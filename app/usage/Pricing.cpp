#include "app/usage/Pricing.h"

#include <algorithm>
#include <vector>

namespace gp::Pricing {
namespace {

// Model identifiers are ASCII; other bytes are left as they are.
std::string lowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::vector<std::string_view> splitDroppingEmpty(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= s.size()) {
    std::size_t end = s.find(sep, start);
    if (end == std::string_view::npos) end = s.size();
    if (end > start) parts.push_back(s.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// A family's word: letters, the first of them a..z.
bool isWordPart(std::string_view part) {
  if (part.empty() || part.front() < 'a' || part.front() > 'z') return false;
  for (char c : part) {
    if (c < 'a' || c > 'z') return false;
  }
  return true;
}

// One or two digits ("4"), or such groups joined by dots ("4.5"); an
// eight-digit date is none.
bool isVersionPart(std::string_view part) {
  std::size_t digits = 0;
  for (char c : part) {
    if (c == '.') {
      if (digits == 0) return false;
      digits = 0;
    } else if (c >= '0' && c <= '9') {
      if (++digits > 2) return false;
    } else {
      return false;
    }
  }
  return digits > 0;
}

struct Family {
  std::string_view word;
  std::string_view name;
};
constexpr Family kFamilies[] = {
    {"opus", "Opus"}, {"sonnet", "Sonnet"}, {"haiku", "Haiku"}, {"fable", "Fable"}};

bool isFamilyWord(std::string_view part) {
  for (const Family& f : kFamilies) {
    if (part == f.word) return true;
  }
  return false;
}

// The Opus models before 4.5 cost three times what the family's later models
// do. Matched on the identifier without a bracketed suffix ("[1m]").
bool isEarlyOpus(std::string_view id) {
  id = id.substr(0, id.find('['));
  return id == "claude-opus-4-20250514" || id.starts_with("claude-opus-4-1-") ||
         id.starts_with("claude-3-opus-");
}

}  // namespace

Rate rate(std::optional<std::string_view> model) {
  const std::string id = lowerAscii(model.value_or(""));
  if (isEarlyOpus(id)) return {15, 75, 18.75, 1.5};
  if (id.find("opus") != std::string::npos) return {5, 25, 6.25, 0.5};
  if (id.find("haiku") != std::string::npos) return {1, 5, 1.25, 0.1};
  return {3, 15, 3.75, 0.3};
}

double cost(std::int64_t inp, std::int64_t out, std::int64_t cacheW, std::int64_t cacheR,
            std::optional<std::string_view> model) {
  return costWith(rate(model), inp, out, cacheW, cacheR);
}

std::optional<std::string> knownDisplayName(std::optional<std::string_view> model) {
  const std::string id = lowerAscii(model.value_or(""));
  // A bracketed suffix such as "[1m]" is no part of the name.
  const std::vector<std::string_view> segments = splitDroppingEmpty(id, '[');
  const std::string_view base = segments.empty() ? std::string_view(id) : segments.front();
  // Words and versions are set apart by dashes, or by blanks, underscores
  // and slashes in the names some tools write ("anthropic/claude-sonnet-4.5").
  std::string spaced(base);
  for (char& c : spaced) {
    if (c == ' ' || c == '_' || c == '/') c = '-';
  }
  const std::vector<std::string_view> parts = splitDroppingEmpty(spaced, '-');

  const Family* family = nullptr;
  for (const Family& f : kFamilies) {
    if (id.find(f.word) != std::string::npos) {
      family = &f;
      break;
    }
  }
  std::size_t at = parts.size();
  std::string name;
  if (family) {
    name = family->name;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      if (isFamilyWord(parts[i])) {
        at = i;
        break;
      }
    }
  } else if (auto claude = std::find(parts.begin(), parts.end(), "claude"); claude != parts.end()) {
    // A family this table does not know yet: its word after "claude",
    // capitalised ("claude-neptune-1" reads "Neptune 1").
    for (auto i = static_cast<std::size_t>(claude - parts.begin()) + 1; i < parts.size(); ++i) {
      if (!isWordPart(parts[i])) continue;
      at = i;
      name = std::string(parts[i]);
      name[0] = static_cast<char>(name[0] - 'a' + 'A');
      break;
    }
    if (name.empty()) return std::nullopt;
  } else {
    return std::nullopt;
  }
  if (at == parts.size()) return name;

  // Versions follow the family word (claude-opus-4-6) or, in older names,
  // precede it (claude-3-5-sonnet).
  std::vector<std::string_view> version;
  for (std::size_t i = at + 1; i < parts.size() && isVersionPart(parts[i]); ++i) {
    version.push_back(parts[i]);
  }
  if (version.empty()) {
    for (std::size_t i = at; i > 0 && isVersionPart(parts[i - 1]); --i) {
      version.insert(version.begin(), parts[i - 1]);
    }
  }
  if (version.empty()) return name;
  name += ' ';
  for (std::size_t i = 0; i < version.size(); ++i) {
    if (i > 0) name += '.';
    name += version[i];
  }
  return name;
}

std::string unknownModelName(const TextPicker& texts) { return texts("未知", "Unknown"); }

std::string displayName(std::optional<std::string_view> model, const TextPicker& texts) {
  if (auto known = knownDisplayName(model)) return std::move(*known);
  return unknownModelName(texts);
}

}  // namespace gp::Pricing
