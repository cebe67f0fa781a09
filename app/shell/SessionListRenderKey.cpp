/*
 * Builds one text per display item from the model, the settings and the wall time, for comparison
 * with an earlier list. Each entry opens with a letter for its kind, C, A or H, and then lists
 * what the row shows in a fixed order through the chained add calls. Durations and token counts go
 * in as formatted text, so a raw change that leaves the text alone leaves the entry alone. What a
 * cell newly draws must be added here too, or a change in it goes unnoticed.
 */
#include "app/shell/SessionListRenderKey.h"

#include "app/settings/AppSettings.h"
#include "app/shell/SessionRowPlan.h"
#include "app/widgets/AgentRowText.h"
#include "app/widgets/UsageFormat.h"

namespace gp::SessionListRenderKey {

namespace {

class Fields {
 public:
  Fields& add(std::string_view s) {
    // The separator also goes before an empty field, so later fields keep their places: C, an
    // empty text and x give C¦¦x. Only a leading empty field would vanish, and every entry starts
    // with its letter.
    if (!out_.empty()) out_ += kSeparator;
    out_ += s;
    return *this;
  }
  // Without this overload a string literal would turn into a bool, which C++ prefers to the
  // conversion to string_view, and the letter C would read as true.
  Fields& add(const char* s) { return add(std::string_view(s)); }
  Fields& add(const std::string& s) { return add(std::string_view(s)); }
  Fields& add(SessionStatus s) { return add(statusWord(s)); }
  Fields& add(bool b) { return add(std::string_view(b ? "true" : "false")); }
  Fields& add(std::int64_t n) { return add(std::string_view(std::to_string(n))); }
  std::string take() { return std::move(out_); }

 private:
  std::string out_;
};

std::string_view sourceName(HeaderSource s) {
  switch (s) {
    case HeaderSource::vscode: return "vscode";
    case HeaderSource::cursor: return "cursor";
    case HeaderSource::windsurf: return "windsurf";
    case HeaderSource::terminal: return "terminal";
    case HeaderSource::desktop: return "desktop";
  }
  return "vscode";
}

std::string_view terminalName(const std::optional<TerminalApp>& app) {
  // Only whether a terminal is known counts here; a change from one app to another leaves the key
  // as it was.
  return app ? "terminal" : "none";
}

}  // namespace

std::vector<std::string> make(const std::vector<DisplayItem>& items, const ListModel& model,
                              const AppSettings& settings, double wallNow) {
  std::vector<std::string> key;
  key.reserve(items.size());
  const size_t n = items.size();
  auto headerAt = [&](size_t i) { return i < n && items[i].isHeader(); };
  for (size_t i = 0; i < n; ++i) {
    // For the rows header, session, agent, header, session, row 1 is first in its group, row 2 is
    // last, and row 4 is both.
    const bool firstInGroup = i == 0 || items[i - 1].isHeader();
    const bool lastInGroup = i + 1 == n || headerAt(i + 1);
    Fields f;
    if (const auto* c = items[i].child()) {
      const SessionRow& r = c->row;
      f.add("C").add(r.status).add(r.taskTitle).add(r.seq).add(r.isDesktop).add(r.step).add(r.bgAgents)
          .add(r.bgShells).add(UsageFormat::fmtDur(r.workSec)).add(UsageFormat::fmtTok(r.ctxTokens))
          .add(r.ctxPct()).add(r.model).add(r.cwd).add(terminalName(r.terminalApp)).add(firstInGroup)
          .add(lastInGroup).add(model.isAgentExpanded(r.tty))
          // The step line as drawn: the background-shell line runs on with time.
          .add(SessionRowPlan::stepLine(r, settings, wallNow))
          .add(r.id());
    } else if (const auto* a = items[i].agent()) {
      const AgentInfo& g = a->agent;
      const bool lastNode = i + 1 == n || !items[i + 1].isAgent();
      f.add("A").add(g.id).add(g.type).add(g.desc).add(g.step).add(g.running())
          .add(UsageFormat::fmtDur(AgentRowText::workSeconds(g, wallNow))).add(UsageFormat::fmtTok(g.tokens))
          .add(g.ctxPct()).add(a->parent.status).add(g.model).add(a->parent.model).add(lastNode).add(lastInGroup)
          .add(a->parent.id());
    } else if (const auto* h = items[i].header()) {
      std::string counts;
      // Joined as word:count pairs with commas between them, so a header with no counts adds an
      // empty field.
      for (const auto& [status, count] : h->counts) {
        if (!counts.empty()) counts += ",";
        counts += std::string(statusWord(status)) + ":" + std::to_string(count);
      }
      const std::optional<std::string> cwd = h->kind.projectCwd();
      f.add("H").add(h->folder).add(h->kind.collapseKey()).add(h->collapsed).add(counts)
          .add(sourceName(cwd ? model.source(*cwd) : HeaderSource::vscode)).add(cwd ? model.isPinned(*cwd) : false);
    }
    key.push_back(f.take());
  }
  return key;
}

}  // namespace gp::SessionListRenderKey
