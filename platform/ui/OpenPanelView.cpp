/*
 * Builds the chooser's controls over a folder browser and wires them to it and to the panel. What
 * the path field and the list's activation lead to goes through show(), which answers the panel,
 * reloads for a new folder or just refreshes. The browser holds the folder, the selection and the
 * error; folderChanged() and refresh() copy that state into the controls, so one of them has to
 * run after the browser changes.
 */
#include "platform/ui/OpenPanelView.h"

#include "platform/ui/Button.h"
#include "platform/ui/FolderListView.h"
#include "platform/ui/Label.h"
#include "platform/ui/OpenPanel.h"
#include "platform/ui/SearchField.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/ViewHost.h"

namespace gp {

namespace {
constexpr double kPad = 16;
constexpr double kButtonHeight = 28;
constexpr double kButtonWidth = 88;

// The path field: Escape cancels the panel (it would only clear a search
// field) and the down arrow goes to the list.
class PathField : public SearchField {
 public:
  std::function<void()> onEscape, onDown;
  // A key pressed with a shortcut modifier, or one whose callback is not set, falls through to the
  // search field's own handling.
  void keyDown(const Event& e) override {
    const bool plain = (e.modifiers & modifier::kShortcutMask) == 0;
    if (plain && e.keyCode == keycode::kEscape && onEscape) return onEscape();
    if (plain && e.keyCode == keycode::kDownArrow && onDown) return onDown();
    SearchField::keyDown(e);
  }
};

// Read once, while the view is built. The values are positional, so their order has to match the
// members of ChooserRules.
ChooserRules rulesOf(const OpenPanel& panel) {
  return {panel.canChooseFiles, panel.canChooseDirectories, panel.allowedFileTypes};
}
}  // namespace

// The browser is declared ahead of the list, so it already exists when the list is built on it.
// home is not moved into the browser because the fallback at the end reads it again.
OpenPanelView::OpenPanelView(OpenPanel& panel, std::string home)
    : panel_(panel),
      browser_(rulesOf(panel), home, panel.folderReader),
      message_(std::make_shared<Label>()),
      error_(std::make_shared<Label>()),
      up_(std::make_shared<Button>("↑")),
      cancel_(std::make_shared<Button>("Cancel")),
      choose_(std::make_shared<Button>(panel.prompt.empty() ? std::string("Open") : panel.prompt)),
      list_(std::make_shared<FolderListView>(browser_)) {
  setFlipped(true);
  setAutoresizingMask(autoresizing::kWidthSizable | autoresizing::kHeightSizable);
  setBackgroundColor(colors::kWindowBackground);

  // The panel's message wins, then its title, then the button's own title, so "Open" shows when
  // message, title and prompt are all empty.
  message_->setText(panel.message.empty() ? (panel.title.empty() ? choose_->title() : panel.title) : panel.message);
  message_->setTruncation(TruncationMode::Tail);
  message_->layer()->name = "message";
  error_->setTextColor(colors::kRed);
  error_->setFont(FontDescriptor::system(11));
  error_->setTruncation(TruncationMode::Middle);
  error_->layer()->name = "error";

  // Held as a PathField until its callbacks are set, since path_ is only a SearchField and has no
  // onEscape or onDown.
  auto path = std::make_shared<PathField>();
  path->setShowsSearchIcon(false);
  path->setContinuous(false);  // acts on Return only
  path->setPlaceholder("Folder or file");
  path->onEscape = [this] { panel_.cancel(); };
  path->onDown = [this] {
    if (host()) (void)host()->makeFirstResponder(list_.get());
    if (browser_.moveSelection(1)) {
      list_->selectionChanged();
      refresh();
    }
  };
  path->setAction([this](Control&) {
    const std::string& text = path_->stringValue();
    if (text.empty()) return;
    // Return on the folder already shown is the choose button's Return.
    if (browser_.resolveTyped(text) == browser_.folder() && browser_.choice()) return chooseNow();
    show(browser_.typed(text));
  });
  path->layer()->name = "path";
  path_ = path;

  up_->setAction([this](Control&) {
    if (browser_.openParent()) folderChanged();
  });
  up_->layer()->name = "parent";
  cancel_->setAction([this](Control&) { panel_.cancel(); });
  cancel_->layer()->name = "cancel";
  choose_->setAction([this](Control&) { chooseNow(); });
  choose_->layer()->name = "choose";

  list_->onSelectionChange = [this] { refresh(); };
  list_->onActivate = [this](size_t index) { activate(index); };
  list_->onReturn = [this] { chooseNow(); };

  for (const std::shared_ptr<View>& v : std::initializer_list<std::shared_ptr<View>>{
           message_, up_, path_, list_, error_, cancel_, choose_})
    addSubview(v);

  if (panel.directory.empty() || !browser_.open(panel.directory))
    if (home.empty() || !browser_.open(home)) (void)browser_.open("/");
  folderChanged();
}

void OpenPanelView::layout() {
  View::layout();
  const Size size = bounds().size;
  const double inner = size.width - 2 * kPad;
  message_->setFrame(Rect::make(kPad, 14, inner, 18));
  up_->setFrame(Rect::make(kPad, 40, 32, 26));
  path_->setFrame(Rect::make(kPad + 40, 42, inner - 40, SearchField::kHeight));
  // Worked up from the bottom: at 560 by 420 the buttons start at 420 - 16 - 28 = 376, the error
  // line at 354, and the list gets 354 - 4 - 76 = 274.
  const double buttonsTop = size.height - kPad - kButtonHeight;
  const double errorTop = buttonsTop - 22;
  list_->setFrame(Rect::make(kPad, 76, inner, std::max(0.0, errorTop - 4 - 76)));
  error_->setFrame(Rect::make(kPad, errorTop, inner, 16));
  choose_->setFrame(Rect::make(size.width - kPad - kButtonWidth, buttonsTop, kButtonWidth, kButtonHeight));
  // Placed from the choose button's frame, so that one has to be set first.
  cancel_->setFrame(Rect::make(choose_->frame().minX() - 12 - kButtonWidth, buttonsTop, kButtonWidth, kButtonHeight));
}

void OpenPanelView::show(const FolderBrowser::Outcome& outcome) {
  // A chosen path takes priority over a folder change; with neither, the refresh brings up the
  // browser's error.
  if (outcome.chosen) return answer(*outcome.chosen);
  if (outcome.changed) return folderChanged();
  refresh();
}

void OpenPanelView::folderChanged() {
  path_->setStringValue(browser_.folder());
  list_->reload();
  refresh();
}

void OpenPanelView::refresh() {
  error_->setText(browser_.error());
  const bool canChoose = browser_.choice().has_value();
  choose_->setEnabled(canChoose);
  // The default button in the accent colour while it can be pressed; plain when not.
  choose_->setBackingColor(canChoose ? std::optional<DynamicColor>(colors::kControlAccent) : std::nullopt);
  choose_->setContentTintColor(canChoose ? std::optional<DynamicColor>(DynamicColor::fixed(Color::white(1))) : std::nullopt);
  up_->setEnabled(browser_.folder() != "/");
  list_->setNeedsDisplay();
}

void OpenPanelView::activate(size_t index) { show(browser_.activate(index)); }

void OpenPanelView::chooseNow() {
  // Return in the list also leads here, even while the button is disabled, so having no choice
  // must do nothing.
  if (auto path = browser_.choice()) answer(*path);
}

void OpenPanelView::answer(const std::string& path) {
  // The entry may have changed on disk since the folder was read.
  if (!panel_.choose({path})) {
    // refresh() rewrites the error line from the browser, so it has to run before this message is
    // set.
    refresh();
    error_->setText("This item can no longer be chosen.");
  }
}

}  // namespace gp
