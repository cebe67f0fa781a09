#pragma once
// One hidden project in the Settings tab: its badge (the desktop app's for
// its pseudo-folders, the editor's otherwise), its name, its path with the
// home directory as "~" ("Claude Desktop" for the desktop app), and a
// "Restore" button that calls onRestore.
#include <functional>
#include <memory>
#include <string>

#include "app/widgets/WidgetContext.h"
#include "platform/ui/View.h"

namespace gp {

class Button;
class GlassCard;
class Label;
class LogoBadge;

class HiddenFolderCard : public View {
 public:
  HiddenFolderCard(WidgetContext& ctx, const std::string& cwd, const std::string& home);

  std::function<void()> onRestore;
  LogoBadge& badge() const { return *badge_; }
  Label& name() const { return *name_; }
  Label& path() const { return *path_; }
  Button& restore() const { return *restore_; }
  void layout() override;

 private:
  std::shared_ptr<GlassCard> card_;
  std::shared_ptr<LogoBadge> badge_;
  std::shared_ptr<Label> name_, path_;
  std::shared_ptr<Button> restore_;
};

}  // namespace gp
