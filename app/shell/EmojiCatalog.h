#pragma once
// The built-in emoji from which a project's icon is picked: ten categories,
// 649 entries, each an emoji with a few lower-case English keywords that
// search matches and nobody sees. Fixed data, immutable, readable from any
// thread. Category names carry both languages and are resolved where shown.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gp {

class AppSettings;

struct CatalogEntry {
  const char* emoji;
  const char* keywords;  // words separated by single spaces
};

class EmojiCatalog {
 public:
  struct Category {
    const char* symbol;  // shown on the category's button
    const char* nameZh;
    const char* nameEn;
    std::span<const CatalogEntry> entries;

    std::string name(const AppSettings& settings) const;
    std::vector<std::string> emojis() const;
  };

  static constexpr std::size_t kCategoryCount = 10;
  static constexpr std::size_t kEntryCount = 649;

  static std::span<const Category> categories();
  // Every entry's emoji in catalogue order; an emoji listed in two or three
  // categories is there two or three times.
  static const std::vector<std::string>& all();
  // The emoji whose keywords hold every space-separated word of the query
  // (case aside, anywhere inside a word), in catalogue order, each once.
  // A query without words gives all().
  static std::vector<std::string> search(std::string_view query);
};

}  // namespace gp
