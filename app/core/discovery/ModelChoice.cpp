/*
 * Looks for the picked model in two independent places: a function without state searches a
 * process's arguments and then its environment, and a class reads the settings file behind a
 * one-entry cache. The caller asks the first and falls back to the second.
 */
#include "app/core/discovery/ModelChoice.h"

#include <string_view>

#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"

namespace gp {

std::optional<std::string> processModelChoice(const std::vector<std::string>& args,
                                              const std::vector<std::string>& environment) {
  constexpr std::string_view kFlag = "--model";
  // The last one given wins, as with any option of the command line.
  std::optional<std::string> flag;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--") break;
    // The value is consumed with its flag, so "--model --model=x" picks the text "--model=x". A
    // trailing "--model" without a value changes nothing.
    if (a == kFlag && i + 1 < args.size()) {
      flag = args[++i];
    } else if (a.size() > kFlag.size() && a.compare(0, kFlag.size(), kFlag) == 0 && a[kFlag.size()] == '=') {
      flag = a.substr(kFlag.size() + 1);
    }
  }
  // An empty last value, as in "--model a --model=", discards the earlier "a" and lets the
  // environment decide.
  if (flag && !flag->empty()) return flag;
  constexpr std::string_view kVariable = "ANTHROPIC_MODEL=";
  for (const std::string& e : environment) {
    if (e.size() > kVariable.size() && e.compare(0, kVariable.size(), kVariable) == 0) {
      return e.substr(kVariable.size());
    }
  }
  return std::nullopt;
}

ModelSetting::ModelSetting(std::string settingsPath) : path_(std::move(settingsPath)) {}

const std::string& ModelSetting::model() {
  // The settings file is often a link into the user's own dotfiles.
  auto info = files::stat(path_);
  if (!info || info->kind != files::FileInfo::Kind::Regular || info->size > static_cast<std::int64_t>(kMaxFileBytes)) {
    stamp_.clear();
    model_.clear();
    return model_;
  }
  std::string stamp = std::to_string(info->size) + "|" + std::to_string(info->mtime) + "|" +
                      std::to_string(info->inode);
  if (stamp == stamp_) return model_;
  // Kept before the read, so a file that fails to read or parse is not tried again until it
  // changes.
  stamp_ = std::move(stamp);
  model_.clear();
  auto data = files::readFile(path_, kMaxFileBytes);
  if (!data) return model_;
  auto parsed = json::parse(*data);
  if (parsed && parsed->is_object()) {
    auto it = parsed->find("model");
    if (it != parsed->end() && it->is_string()) model_ = it->get<std::string>();
  }
  return model_;
}

}  // namespace gp
