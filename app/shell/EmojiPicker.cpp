#include "app/shell/EmojiPicker.h"

#include "app/settings/Theme.h"
#include "app/shell/EmojiIconPicker.h"
#include "app/shell/EmojiPickerPlacement.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/ViewHost.h"
#include "platform/ui/VisualEffectView.h"

namespace gp {

namespace {

// Takes keys (the search field types) but never becomes the main window;
// Escape that no view took closes it.
class EmojiPickerPanel : public Panel {
 public:
  EmojiPickerPanel(Application& app, const Rect& content)
      : Panel(app, content, windowstyle::kBorderless | windowstyle::kNonactivatingPanel) {}
  bool canBecomeKey() const override { return true; }
  bool canBecomeMain() const override { return false; }
  void cancelOperation() override { close(); }
};

// The frosted rounded plate behind the picker, rimmed by the hairline.
class PickerBackdrop : public VisualEffectView {
 public:
  explicit PickerBackdrop(const AppSettings& settings) : settings_(settings) {
    layer()->name = "pickerBackdrop";
    setMaterial(VisualEffectMaterial::Popover);
    setState(VisualEffectState::Active);
  }
  void updateLayer() override {
    VisualEffectView::updateLayer();
    // Nothing blurs what lies behind, so the plate underneath is nearly
    // opaque: the list below must not read through the emoji.
    layer()->backgroundColor = colors::kWindowBackground.resolve(effectiveAppearance()).withAlpha(0.9);
    layer()->cornerRadius = 12;
    layer()->cornerCurve = CornerCurve::Continuous;
    layer()->masksToBounds = true;
    layer()->borderWidth = 1;
    layer()->borderColor = Theme::hairline(settings_).resolve(effectiveAppearance());
  }

 private:
  const AppSettings& settings_;
};

}  // namespace

EmojiPicker::EmojiPicker(WidgetContext& ctx) : ctx_(ctx) {}

EmojiPicker::~EmojiPicker() {
  weak_.invalidateWeakPtrs();
  dismiss();
}

void EmojiPicker::present(const Rect& anchor, Callbacks callbacks) {
  dismiss();
  retiredPanel_.reset();
  retiredController_.reset();
  Application& app = ctx_.application();
  const Size size = EmojiIconPicker::kContentSize;
  controller_ = std::make_shared<EmojiIconPicker>(ctx_);
  auto backdrop = std::make_shared<PickerBackdrop>(ctx_.settings());
  backdrop->setFrame(Rect::ofSize(size));
  View& content = controller_->view();
  content.setFrame(backdrop->bounds());
  content.setAutoresizingMask(autoresizing::kWidthSizable | autoresizing::kHeightSizable);
  backdrop->addSubview(controller_->sharedView());

  panel_ = std::make_unique<EmojiPickerPanel>(app, Rect::ofSize(size));
  panel_->setFloatingPanel(true);
  panel_->setLevel(windowlevel::kPopUpMenu);
  panel_->setHasShadow(true);
  panel_->setOpaque(false);
  panel_->setBackgroundColor(DynamicColor::fixed(Color::clear()));
  panel_->setHidesOnDeactivate(false);
  panel_->setContentView(backdrop);

  // The first screen the anchor touches, else the main one.
  std::optional<Rect> visible;
  for (const Screen& screen : app.screens())
    if (screen.frame().intersects(anchor)) {
      visible = screen.visibleFrame();
      break;
    }
  if (!visible)
    if (std::optional<Screen> main = app.mainScreen()) visible = main->visibleFrame();
  panel_->setFrameOrigin(emojiPickerOrigin(anchor, size, visible));

  // Each outcome closes the picker; the callbacks of this opening only.
  auto close = weak_.bind([](EmojiPicker& picker) { picker.dismiss(); });
  controller_->onPick = [callbacks, close](const std::string& emoji) {
    if (callbacks.onPick) callbacks.onPick(emoji);
    close();
  };
  controller_->onUpload = [callbacks, close] {
    close();
    if (callbacks.onUpload) callbacks.onUpload();
  };
  controller_->onRemove = [callbacks, close] {
    if (callbacks.onRemove) callbacks.onRemove();
    close();
  };

  app.activate(true);
  panel_->makeKeyAndOrderFront();
  controller_->viewDidAppear();

  const EventMask presses = maskOf({EventType::LeftMouseDown, EventType::RightMouseDown});
  globalMonitor_ = app.monitors().addGlobalMonitor(presses, [close](const Event&) { close(); });
  Panel* shown = panel_.get();
  localMonitor_ = app.monitors().addLocalMonitor(presses, [close, shown](const Event& e) -> std::optional<Event> {
    // The press goes on to its target either way.
    if (e.host != static_cast<ViewHost*>(shown)) close();
    return e;
  });
}

void EmojiPicker::dismiss() {
  globalMonitor_ = {};
  localMonitor_ = {};
  if (panel_) panel_->orderOut();
  // A button of the panel may be what called: the panel and its controller
  // are kept until the next opening, not dropped under their own feet.
  if (panel_) retiredPanel_ = std::move(panel_);
  if (controller_) retiredController_ = std::move(controller_);
}

}  // namespace gp
