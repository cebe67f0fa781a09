// The session list's menus: the project menu (pin, hide) and the icon menu
// (emoji picker, picture, random emoji, remove) of a project header, the
// fade before a hide, and choosing a picture for a project's icon.
#include <map>
#include <random>
#include <utility>

#include "app/core/desktop/DesktopFolders.h"
#include "app/settings/Localization.h"
#include "app/shell/EmojiCatalog.h"
#include "app/shell/EmojiPicker.h"
#include "app/shell/HeaderCell.h"
#include "app/shell/SessionListView.h"
#include "app/widgets/AnimationHelpers.h"
#include "platform/graphics/AnimationKeyPaths.h"
#include "platform/ui/Menu.h"
#include "platform/ui/OpenPanel.h"
#include "platform/ui/TableRowView.h"
#include "platform/ui/Window.h"

namespace gp {

namespace {

using ItemInfo = std::map<std::string, std::string>;

// The file types a picture for an icon may have.
const std::vector<std::string> kImageTypes{"png", "jpg", "jpeg", "gif", "bmp", "tif", "tiff", "webp", "ico", "svg"};

// Null info and a missing key both give an empty string, so callers need one check.
std::string entry(const ItemInfo* info, const char* key) {
  if (!info) return {};
  auto it = info->find(key);
  return it == info->end() ? std::string() : it->second;
}

}  // namespace

// Only project headers have a menu; for other rows null lets the table treat a control-click as an
// ordinary press.
std::shared_ptr<Menu> SessionListView::menuForRow(int row) {
  if (row < 0 || row >= static_cast<int>(items_.size())) return nullptr;
  const auto* header = items_[static_cast<size_t>(row)].header();
  if (!header) return nullptr;
  const std::optional<std::string> cwd = header->kind.projectCwd();
  if (!cwd) return nullptr;
  auto* cell = dynamic_cast<HeaderCell*>(table_->viewAtRow(row, false));
  // The hit test uses the point menuForEvent stored for this same event. With no cell on screen
  // the badge cannot be hit, and the project menu is used.
  if (cell && cell->badgeHit(table_->menuLocationInWindow())) return iconMenu(*cwd, cell);
  // The desktop app's pseudo-projects are named by their cwd text.
  return projectMenu(*cwd, isDesktopCwd(*cwd) ? *cwd : header->folder);
}

// Pin is offered only in the custom sort mode, Hide in every mode. The items carry the project's
// cwd rather than a row, since the list may reload while the menu is open.
std::shared_ptr<Menu> SessionListView::projectMenu(const std::string& cwd, const std::string& name) {
  const AppSettings& s = ctx_.settings();
  auto menu = std::make_shared<Menu>();
  if (s.sortMode() == AppSettings::SortMode::custom) {
    const std::string title =
        model_.isPinned(cwd) ? L(s, "取消置顶", "Unpin") : L(s, "置顶「" + name + "」", "Pin \"" + name + "\"");
    MenuItem& pin =
        menu->addItem(title, weak_.bind([](SessionListView& list, MenuItem& item) { list.pinClicked(item); }));
    pin.setRepresentedObject(ItemInfo{{"cwd", cwd}});
  }
  MenuItem& hide = menu->addItem(L(s, "隐藏「" + name + "」", "Hide \"" + name + "\""),
                                 weak_.bind([](SessionListView& list, MenuItem& item) { list.hideClicked(item); }));
  // hideClicked refuses to act unless both keys are present.
  hide.setRepresentedObject(ItemInfo{{"cwd", cwd}, {"folder", name}});
  return menu;
}

std::shared_ptr<Menu> SessionListView::iconMenu(const std::string& cwd, HeaderCell* cell) {
  const AppSettings& s = ctx_.settings();
  // The four icon actions take their project from here, not from the menu item, so this must be
  // set before the menu shows; the next icon menu overwrites it. The cell is held weakly because a
  // reload may drop it.
  iconEditCwd_ = cwd;
  iconEditCell_ = cell ? cell->weak_from_this() : std::weak_ptr<View>();
  // Wraps a member function without parameters as a menu action; the clicked item is ignored.
  auto act = [this](void (SessionListView::*action)()) {
    return weak_.bind([action](SessionListView& list, MenuItem&) { (list.*action)(); });
  };
  auto menu = std::make_shared<Menu>();
  // Remove is enabled by the icon alone, never by the menu.
  menu->setAutoenablesItems(false);
  menu->addItem(L(s, "编辑图标…", "Edit Icon…"), act(&SessionListView::editIconClicked));
  menu->addItem(L(s, "上传图片…", "Upload Image…"), act(&SessionListView::uploadIconClicked));
  menu->addItem(L(s, "随机 emoji", "Random Emoji"), act(&SessionListView::randomIconClicked));
  menu->addItem(MenuItem::separator());
  MenuItem& remove = menu->addItem(L(s, "移除自定义", "Remove Custom"), act(&SessionListView::removeIconClicked));
  // Read once, while the menu is built: an icon set afterwards shows in the next menu.
  remove.setEnabled(s.customIcon(cwd).has_value());
  return menu;
}

// ---- Pin and hide -----------------------------------------------------------

void SessionListView::pinClicked(MenuItem& item) {
  const std::string cwd = entry(item.representedAs<ItemInfo>(), "cwd");
  if (cwd.empty()) return;
  model_.togglePin(cwd);
  refreshItems();
}

// The project is hidden only when the fade has finished, or at once when none of its rows has a
// view.
void SessionListView::hideClicked(MenuItem& item) {
  const ItemInfo* info = item.representedAs<ItemInfo>();
  if (!info || !info->count("cwd") || !info->count("folder")) return;
  const std::string cwd = entry(info, "cwd");
  const std::string folder = entry(info, "folder");
  // The strings are captured by value, as the menu item may be gone by then. A set onHide replaces
  // the settings call, so the owner has to do the hiding itself.
  fadeOutRows(cwd, weak_.bind([cwd, folder](SessionListView& list) {
    if (list.onHide)
      list.onHide(cwd, folder);
    else
      list.ctx_.settings().hide(cwd);
  }));
}

// The pointers are not owned and are good only until the table replaces its row views, so callers
// use them at once and do not keep them.
std::vector<TableRowView*> SessionListView::rowViewsOf(const std::string& cwd) const {
  // The project's rows that have a row view now; none is made for the others.
  std::vector<TableRowView*> views;
  for (size_t i = 0; i < items_.size(); ++i) {
    const DisplayItem& item = items_[i];
    bool mine = false;
    if (const auto* c = item.child()) mine = c->row.cwd == cwd;
    // An agent row belongs to its parent session's project.
    if (const auto* a = item.agent()) mine = a->parent.cwd == cwd;
    // A header without a project yields an empty optional, which equals no cwd, not even an empty
    // one.
    if (const auto* h = item.header()) mine = h->kind.projectCwd() == cwd;
    if (!mine) continue;
    if (TableRowView* view = table_->rowViewAtRow(static_cast<int>(i), false)) views.push_back(view);
  }
  return views;
}

// The completion may run before this returns, when there is nothing to fade; otherwise the fade
// waits in pendingFades_ for the display pass in updateLayer.
void SessionListView::fadeOutRows(const std::string& cwd, std::function<void()> completion) {
  if (rowViewsOf(cwd).empty()) {
    completion();
    return;
  }
  pendingFades_.push_back({cwd, std::move(completion)});
  setNeedsDisplay();
}

void SessionListView::updateLayer() {
  // The queue is emptied before the loop, so a completion that asks for another fade adds to a
  // fresh list and not to the one being walked.
  for (PendingFade& fade : std::exchange(pendingFades_, {})) {
    // The rows are looked up again: a reload since the click may have replaced them.
    const std::vector<TableRowView*> views = rowViewsOf(fade.cwd);
    if (views.empty()) {
      fade.completion();
      continue;
    }
    Transactions& t = ctx_.transactions();
    // Each project gets its own group, so two hides waiting together finish separately, each with
    // one completion for all its rows.
    TransactionScope group(t);
    t.setCompletion(std::move(fade.completion));
    for (TableRowView* view : views) {
      // Read before setAlpha overwrites it. The view takes its final alpha of 0 at once and the
      // animation plays from the old value over it, so the row does not reappear when the
      // animation ends.
      const double from = view->layer()->opacity;
      view->setAlpha(0);
      t.addAnimation(view->layer(), anim::basic(keypath::kOpacity, from, 0.0, kHideFade), "hide");
    }
  }
}

// ---- Icons ------------------------------------------------------------------

void SessionListView::editIconClicked() {
  if (!iconEditCwd_ || iconEditCwd_->empty()) return;
  auto cell = std::dynamic_pointer_cast<HeaderCell>(iconEditCell_.lock());
  // The picker is placed at the icon, so without a live cell in a window it does not open.
  if (!cell) return;
  View& anchor = cell->iconAnchor();
  auto* window = dynamic_cast<Window*>(anchor.host());
  if (!window) return;
  const Rect screen = window->convertRectToScreen(anchor.convertRectTo(anchor.bounds(), nullptr));
  // Copied, because another icon menu may change iconEditCwd_ while the picker is open.
  const std::string cwd = *iconEditCwd_;
  AppSettings& s = ctx_.settings();
  EmojiPicker::Callbacks callbacks;
  // Picking and removing need only the settings, which must outlive the picker's callbacks;
  // uploading needs the list, whose panel it opens.
  callbacks.onPick = [&s, cwd](const std::string& emoji) { s.setCustomIcon(emoji, cwd); };
  callbacks.onUpload = weak_.bind([cwd](SessionListView& list) { list.pickIconImage(cwd); });
  callbacks.onRemove = [&s, cwd] { s.removeCustomIcon(cwd); };
  picker_->present(screen, std::move(callbacks));
}

void SessionListView::uploadIconClicked() {
  if (!iconEditCwd_ || iconEditCwd_->empty()) return;
  pickIconImage(*iconEditCwd_);
}

void SessionListView::randomIconClicked() {
  if (!iconEditCwd_ || iconEditCwd_->empty()) return;
  const std::vector<std::string>& all = EmojiCatalog::all();
  // With an empty catalog, size() - 1 below would wrap round to the largest size_t.
  if (all.empty()) return;
  std::random_device device;
  // Both bounds are inclusive: 100 emoji give indices 0 to 99.
  std::uniform_int_distribution<size_t> pick(0, all.size() - 1);
  const std::string emoji = all[pick(device)];
  AppSettings& s = ctx_.settings();
  s.noteRecentEmoji(emoji);
  s.setCustomIcon(emoji, *iconEditCwd_);
}

void SessionListView::removeIconClicked() {
  if (!iconEditCwd_ || iconEditCwd_->empty()) return;
  ctx_.settings().removeCustomIcon(*iconEditCwd_);
}

// Takes the project as an argument, so a later icon menu cannot redirect the answer to another
// project.
void SessionListView::pickIconImage(const std::string& cwd) {
  // One panel per list: a request while it is open is ignored, as assigning a new panel below
  // would destroy the running one.
  if (iconPanel_ && iconPanel_->isRunning()) return;
  AppSettings& s = ctx_.settings();
  Application& app = ctx_.application();
  iconPanel_ = std::make_unique<OpenPanel>(app);
  OpenPanel& panel = *iconPanel_;
  panel.canChooseFiles = true;
  panel.canChooseDirectories = false;
  panel.allowsMultipleSelection = false;
  panel.allowedFileTypes = kImageTypes;
  panel.filterName = L(s, "图片", "Images");
  panel.prompt = L(s, "使用", "Use");
  panel.message = L(s, "选一张图片作为项目图标", "Choose an image for this project's icon");
  // Only a Window host can be named as the parent; under any other host the panel is left without
  // one.
  if (auto* window = dynamic_cast<Window*>(host())) panel.parentWindow = window->windowNumber();
  app.activate(true);
  // The panel goes with the list, and its answer with it.
  panel.begin([this, &s, cwd](ModalResponse response) {
    // Cancelling, or confirming with no path, ends silently and leaves the icon as it was.
    if (response != modalresponse::kOK || iconPanel_->paths().empty()) return;
    // The icon is stored under the name the import returns, not the chosen path. A failed import
    // changes nothing and falls through to the beep.
    if (std::optional<std::string> name = s.importIconImage(iconPanel_->paths().front())) {
      s.setCustomIconImage(*name, cwd);
      return;
    }
    if (onBeep) onBeep();
  });
}

}  // namespace gp
