/*
 * Serves the fixed emoji tables as categories, as one flat list and as search results. The
 * category table joins each symbol and pair of names to a span of entries, and both the flat list
 * and the search walk it from top to bottom, so its row order is the order of every result. A
 * search cuts the query into lower-case words and keeps the entries whose keywords contain them
 * all.
 */
#include "app/shell/EmojiCatalog.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "app/settings/Localization.h"
#include "app/shell/EmojiCatalogData.h"

namespace gp {

namespace {

using namespace emojidata;

// Each span takes its length from the array bound declared in the data header; the ten bounds add
// up to kEntryCount. A missing row would still compile and leave a category with null names at the
// end.
constexpr std::array<EmojiCatalog::Category, EmojiCatalog::kCategoryCount> kCategories{{
    {"😀", "表情", "Smileys", kSmileys},
    {"👋", "人物", "People", kPeople},
    {"🐱", "动物", "Animals", kAnimals},
    {"🍕", "食物", "Food", kFood},
    {"⚽", "活动", "Activities", kActivities},
    {"✈\uFE0F", "旅行", "Travel", kTravel},
    {"💡", "物品", "Objects", kObjects},
    {"✅", "符号", "Symbols", kSymbols},
    {"🌈", "自然", "Nature", kNature},
    {"🚩", "旗帜", "Flags", kFlags},
}};

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The query's words: split at the space character only, empty pieces
// dropped; a tab stays part of its word.
std::vector<std::string> tokens(std::string_view query) {
  std::vector<std::string> out;
  std::string word;
  for (char c : query) {
    if (c == ' ') {
      if (!word.empty()) out.push_back(std::move(word));
      // A moved-from string has an unspecified value, so it is emptied before the next word is
      // gathered.
      word.clear();
    } else {
      word.push_back(lowerAscii(c));
    }
  }
  // The last word has no space after it to push it out.
  if (!word.empty()) out.push_back(std::move(word));
  return out;
}

}  // namespace

std::string EmojiCatalog::Category::name(const AppSettings& settings) const { return L(settings, nameZh, nameEn); }

std::vector<std::string> EmojiCatalog::Category::emojis() const {
  std::vector<std::string> out;
  out.reserve(entries.size());
  for (const CatalogEntry& e : entries) out.emplace_back(e.emoji);
  return out;
}

std::span<const EmojiCatalog::Category> EmojiCatalog::categories() { return kCategories; }

const std::vector<std::string>& EmojiCatalog::all() {
  // Built once, also when first asked from two threads at once.
  static const std::vector<std::string> every = [] {
    std::vector<std::string> out;
    // Only a size hint: a wrong count would cost time, not entries.
    out.reserve(kEntryCount);
    for (const Category& c : kCategories)
      for (const CatalogEntry& e : c.entries) out.emplace_back(e.emoji);
    return out;
  }();
  return every;
}

std::vector<std::string> EmojiCatalog::search(std::string_view query) {
  const std::vector<std::string> words = tokens(query);
  // This path keeps the duplicates of the full list, unlike the search below.
  if (words.empty()) return all();
  std::vector<std::string> found;
  std::unordered_set<std::string_view> seen;
  for (const Category& c : kCategories) {
    for (const CatalogEntry& e : c.entries) {
      // Keywords are lower-case already.
      const std::string_view keywords = e.keywords;
      const bool every = std::all_of(words.begin(), words.end(),
                                     [&](const std::string& w) { return keywords.find(w) != std::string_view::npos; });
      // The insert runs only for a matching entry, so an emoji whose keywords fail in one category
      // can still be found through a later one. The views point into the constant tables, which
      // outlive the set.
      if (every && seen.insert(e.emoji).second) found.emplace_back(e.emoji);
    }
  }
  return found;
}

}  // namespace gp
