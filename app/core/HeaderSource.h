#pragma once
// Which host icon a project header shows.

namespace gp {

enum class HeaderSource { vscode, cursor, windsurf, terminal, desktop };

}  // namespace gp
