/*
 * Parses the projects of one JSON file into two tables, tokens and model keys by folder, and
 * answers lookups that climb from a folder to its parents. Both loaders go through the same
 * refresh, which parses again only when the file's stamp differs. The limit table is derived from
 * the model keys by the caller's request, and the static lookups work on the maps passed in, not
 * on the object's state.
 */
#include "app/core/discovery/ProjectStats.h"

#include "app/core/discovery/ContextWindow.h"

#include <simdjson.h>

#include <vector>

#include "platform/foundation/Files.h"
#include "platform/foundation/HotJson.h"
#include "app/usage/Tok.h"

namespace gp {
namespace {

namespace od = simdjson::ondemand;
using simdjson::SUCCESS;

bool containsText(std::string_view s, std::string_view part) {
  return s.find(part) != std::string_view::npos;
}

// The parent folder: "/a/b" gives "/a", "/a" gives "/", "a" gives "".
std::string parentFolder(const std::string& p) {
  // Trailing slashes are skipped first, so "/a/b/" gives "/a" and not "/a/b".
  std::size_t end = p.size();
  while (end > 1 && p[end - 1] == '/') --end;
  std::size_t slash = p.rfind('/', end - 1);
  if (slash == std::string::npos) return {};
  if (slash == 0) return "/";
  return p.substr(0, slash);
}

// For "/a/b/c" this tries "/a/b/c", "/a/b" and "/a"; "/" itself is not looked up. The result
// points into `map` and is valid only while that entry exists.
template <typename Map>
const typename Map::mapped_type* walkUp(const std::string& cwd, const Map& map) {
  std::string p = cwd;
  while (!p.empty() && p != "/") {
    if (auto it = map.find(p); it != map.end()) return &it->second;
    p = parentFolder(p);
  }
  return nullptr;
}

// One project's model key from the keys of its "lastModelUsage", in file order.
std::optional<std::string> pickModelKey(const std::vector<std::string>& keys) {
  // A plain key is only remembered, since a long-context one further on still wins. Haiku keys
  // alone give none.
  const std::string* first = nullptr;
  for (const std::string& k : keys) {
    if (containsText(k, "haiku")) continue;
    if (isLongContextModel(k)) return k;
    if (!first) first = &k;
  }
  if (!first) return std::nullopt;
  return *first;
}

}  // namespace

ProjectStats::ProjectStats(std::string claudeJsonPath) : path_(std::move(claudeJsonPath)) {}

void ProjectStats::refresh() {
  auto info = files::stat(path_);
  if (!info || info->kind != files::FileInfo::Kind::Regular) {
    stamp_.clear();
    tokens_.clear();
    models_.clear();
    return;
  }
  std::string stamp = std::to_string(info->size) + "|" + std::to_string(info->mtime) + "|" +
                      std::to_string(info->inode);
  if (stamp == stamp_) return;
  // The stamp is from before the read: a write that lands in between shows as a new stamp at the
  // next refresh. A failed read or parse leaves both tables empty until the file changes.
  stamp_ = std::move(stamp);
  tokens_.clear();
  models_.clear();
  ++parses_;

  auto data = files::readFile(path_, kMaxFileBytes);
  if (!data) return;
  // simdjson reads past the end of its input, so it needs this padded copy, which must outlive the
  // document.
  simdjson::padded_string padded(*data);
  od::parser parser;
  od::document doc;
  od::object root;
  if (parser.iterate(padded).get(doc) != SUCCESS || doc.get_object().get(root) != SUCCESS) return;
  auto projects = hotjson::getObject(root, "projects");
  if (!projects) return;
  // A document that breaks off half-way keeps what was read before the break.
  for (auto field : *projects) {
    std::string_view rawKey;
    if (field.unescaped_key().get(rawKey) != SUCCESS) break;
    // Copied because the view points into the parser's buffer, which ends with this function.
    std::string key(rawKey);
    od::object project;
    // A project that is not an object costs only its own entry; a broken key above ends the whole
    // walk.
    if (field.value().get_object().get(project) != SUCCESS) continue;
    std::int64_t total = 0;
    for (const char* name : {"lastTotalInputTokens", "lastTotalOutputTokens",
                             "lastTotalCacheCreationInputTokens", "lastTotalCacheReadInputTokens"}) {
      // Counts cannot be negative; one that is reads as 0.
      std::int64_t v = hotjson::getInt64(project, name).value_or(0);
      // A lookup that runs into the break abandons the document: reading on
      // would touch a released parser, and this project's figures are partial.
      if (!doc.is_alive()) break;
      total = Tok::addSaturating(total, v > 0 ? v : 0);
    }
    // The break above leaves only the inner loop. This one ends the walk before the partial total
    // is stored.
    if (!doc.is_alive()) break;
    if (total >= 1) tokens_[key] = total;
    if (auto usage = hotjson::getObject(project, "lastModelUsage")) {
      std::vector<std::string> keys;
      for (auto model : *usage) {
        std::string_view modelKey;
        if (model.unescaped_key().get(modelKey) != SUCCESS) break;
        keys.emplace_back(modelKey);
      }
      if (auto picked = pickModelKey(keys)) models_[key] = std::move(*picked);
    }
    // Looking up the models can end the document too, and the loop must not advance on it then.
    if (!doc.is_alive()) break;
  }
}

// Hands out a copy, which a later refresh does not alter.
ProjectStats::TokenMap ProjectStats::loadTokensByCwd() {
  refresh();
  return tokens_;
}

ProjectStats::ModelMap ProjectStats::loadModelKeyByCwd() {
  refresh();
  return models_;
}

ProjectStats::LimitMap ProjectStats::ctxLimits(const ModelMap& modelKeys) {
  LimitMap out;
  for (const auto& [cwd, key] : modelKeys) out[cwd] = modelContextWindow(key).value_or(kStandardContextWindow);
  return out;
}

// With "/a" at 200000 and "/b" at 1000000, "/a/x" gives 200000 from its parent, while the
// unrelated "/c" gives 1000000.
std::int64_t ProjectStats::ctxLimit(const std::string& cwd, const LimitMap& limits) {
  if (const std::int64_t* v = walkUp(cwd, limits)) return *v;
  for (const auto& [_, v] : limits) {
    if (v == 1000000) return 1000000;
  }
  return limits.empty() ? 0 : 200000;
}

std::string ProjectStats::modelKey(const std::string& cwd, const ModelMap& keys) {
  if (const std::string* v = walkUp(cwd, keys)) return *v;
  return {};
}

}  // namespace gp
