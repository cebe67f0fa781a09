#pragma once
// One entry of the session list: a group header, a session row, or one of a
// row's background agents listed under it.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/core/model/AgentInfo.h"
#include "app/core/model/SessionRow.h"

namespace gp {

struct HeaderKind {
  enum class Kind { project, status };
  Kind kind = Kind::project;
  std::string value;                            // a project's folder path
  SessionStatus status = SessionStatus::idle;   // a status group's status

  static HeaderKind project(std::string cwd) { return {Kind::project, std::move(cwd)}; }
  static HeaderKind forStatus(SessionStatus s) { return {Kind::status, {}, s}; }

  // The key of the group's fold state: the folder path, or "status:" and the
  // status word.
  std::string collapseKey() const {
    return kind == Kind::project ? value : "status:" + std::string(statusWord(status));
  }
  std::optional<std::string> projectCwd() const {
    if (kind != Kind::project) return std::nullopt;
    return value;
  }
  bool operator==(const HeaderKind&) const = default;
};

using StatusCounts = std::vector<std::pair<SessionStatus, std::int64_t>>;

struct DisplayItem {
  struct Header {
    std::string folder;  // the title shown
    HeaderKind kind;
    StatusCounts counts;  // in the order of the status display order
    bool collapsed = false;
  };
  struct Child {
    SessionRow row;
  };
  struct Agent {
    AgentInfo agent;
    SessionRow parent;
  };

  std::variant<Header, Child, Agent> value;

  bool isHeader() const { return std::holds_alternative<Header>(value); }
  bool isAgent() const { return std::holds_alternative<Agent>(value); }
  bool isChild() const { return std::holds_alternative<Child>(value); }
  const Header* header() const { return std::get_if<Header>(&value); }
  const Child* child() const { return std::get_if<Child>(&value); }
  const Agent* agent() const { return std::get_if<Agent>(&value); }
};

}  // namespace gp
