#include "app/core/discovery/CliSessionFile.h"

#include <simdjson.h>

#include <cmath>

#include "app/core/discovery/WatchedFiles.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/HotJson.h"

namespace gp {

CliSessionFile::CliSessionFile(std::string sessionsDir, WatchedFiles* files)
    : sessionsDir_(std::move(sessionsDir)),
      ownFiles_(files ? nullptr
                      : std::make_unique<WatchedFiles>(
                            std::vector<WatchedFiles::Folder>{{sessionsDir_, files::Links::follow}}, nullptr)),
      files_(files ? *files : *ownFiles_) {}

CliSessionFile::~CliSessionFile() = default;

CliSessionStatus CliSessionFile::daemonSessionStatus(std::int32_t claudePid) const {
  if (claudePid <= 0) return {};
  // Claude Code writes these as UTF-8 JSON; another file reads as malformed.
  const auto& data = files_.get(files::joinPath(sessionsDir_, std::to_string(claudePid) + ".json")).text;
  if (!data || data->size() > kMaxFileBytes) return {};
  simdjson::padded_string padded(*data);
  simdjson::ondemand::parser parser;
  simdjson::ondemand::document doc;
  simdjson::ondemand::object obj;
  if (parser.iterate(padded).get(doc) != simdjson::SUCCESS ||
      doc.get_object().get(obj) != simdjson::SUCCESS) {
    return {};
  }
  // A file left over by an earlier process with a reused pid names that one.
  auto pid = hotjson::getInt64(obj, "pid");
  if (!pid || *pid != claudePid) return {};
  // A lookup that runs into broken JSON abandons the document; reading it
  // again would touch a released parser, and the file counts as malformed.
  if (!doc.is_alive()) return {};
  CliSessionStatus out;
  out.status = hotjson::getString(obj, "status").value_or("");
  if (!doc.is_alive()) return {};
  double ms = hotjson::getDouble(obj, "statusUpdatedAt").value_or(0);
  if (!doc.is_alive()) return {};
  out.updatedAt = std::isfinite(ms) ? ms / 1000.0 : 0;
  return out;
}

}  // namespace gp
