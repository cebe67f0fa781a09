/*
 * Builds a row for one hidden folder from a glass background, a badge, two lines of text and a
 * button, and passes a press on to the owner through onRestore without touching the settings. All
 * texts are chosen in the constructor from the settings of that moment, so a change of language
 * needs a new row. Layout places the button before the texts, because they get the width it
 * leaves.
 */
#include "app/settingswindow/HiddenFolderCard.h"

#include <algorithm>

#include "app/core/desktop/DesktopFolders.h"
#include "app/settings/Localization.h"
#include "app/settings/Theme.h"
#include "app/shell/HomePath.h"
#include "app/widgets/LogoBadge.h"
#include "app/widgets/GlassCard.h"
#include "app/widgets/TextButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/SystemColors.h"

namespace gp {
namespace {

// Trailing slashes are ignored: "/work/app/" gives "app", and a path without a slash is returned
// whole. The root "/" stays "/", where taking the part after the slash would leave an empty name.
std::string lastComponent(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  const auto slash = p.rfind('/');
  return slash == std::string::npos || p.size() == 1 ? p : p.substr(slash + 1);
}

}  // namespace

HiddenFolderCard::HiddenFolderCard(WidgetContext& ctx, const std::string& cwd, const std::string& home)
    : card_(std::make_shared<GlassCard>(ctx, Theme::card(ctx.settings()), false)),
      badge_(std::make_shared<LogoBadge>(ctx)) {
  const AppSettings& s = ctx.settings();
  const bool desktop = isDesktopCwd(cwd);
  layer()->name = "hiddenFolder";
  // The full path keeps identifiers distinct even when two folders share a last component.
  setIdentifier("hidden:" + cwd);
  setFlipped(true);
  badge_->configure(BadgeMode::of(desktop ? BadgeMode::Kind::desktop : BadgeMode::Kind::vscode));
  name_ = std::make_shared<Label>(desktop ? cwd : lastComponent(cwd));
  name_->setFont(Theme::rounded(14, FontWeight::Semibold));
  name_->setTextColor(colors::kLabel);
  name_->setTruncation(TruncationMode::Tail);
  path_ = std::make_shared<Label>(desktop ? L(s, "桌面版 Claude", "Claude Desktop") : abbreviateHome(cwd, home));
  path_->setFont(Theme::font(11));
  path_->setTextColor(colors::kTertiaryLabel);
  // Cutting in the middle keeps both the start of the path and the folder's own name in view.
  path_->setTruncation(TruncationMode::Middle);
  restore_ = std::make_shared<TextButton>(ctx, L(s, "恢复", "Restore"));
  restore_->setIdentifier("restore");
  restore_->setAction([this](Control&) {  // the button lives inside the card
    if (onRestore) onRestore();
  });
  // The background goes in first so that the others lie on top of it.
  for (const auto& v : std::vector<std::shared_ptr<View>>{card_, badge_, name_, path_, restore_}) addSubview(v);
}

void HiddenFolderCard::layout() {
  View::layout();
  const Size size = bounds().size;
  card_->setFrame(bounds());
  const double side = LogoBadge::kSide;
  badge_->setFrame(Rect::make(Theme::inset, (size.height - side) / 2, side, side));
  const Size b = restore_->intrinsicContentSize();
  restore_->setFrame(Rect::make(size.width - Theme::inset - b.width, (size.height - b.height) / 2, b.width, b.height));
  const double x = Theme::inset + side + 10;
  // The texts stop 10 points short of the button; on a very narrow row the width falls to zero
  // instead of going negative.
  const double room = std::max(0.0, restore_->frame().minX() - 10 - x);
  const Size n = name_->intrinsicContentSize();
  name_->setFrame(Rect::make(x, 9, std::min(n.width, room), n.height));
  const Size p = path_->intrinsicContentSize();
  path_->setFrame(Rect::make(x, name_->frame().maxY() + 2, std::min(p.width, room), p.height));
}

}  // namespace gp
