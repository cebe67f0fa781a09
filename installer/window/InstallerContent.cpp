/*
 * Builds the installer's view tree once, in the constructor: the subviews are created under
 * identifiers, styled, added to their parents and then tied together by constrain(). makeCard()
 * supplies one card per step, and cards_ and the row share the same card objects. The headline,
 * the subhead and the main button's title get no text here, and the progress bar and uninstall
 * link start hidden, so the owner has to fill in and reveal them through the accessors.
 */
#include "installer/window/InstallerContent.h"

#include "installer/window/Palette.h"
#include "platform/ui/LayoutConstraint.h"

namespace gp::installer {

namespace {

// Every subview that constrain() places goes through here or through CapabilityCard's constructor,
// which also turns the autoresizing mask off; left on, the mask would add constraints that compete
// with the ones set below. The root view_ skips this.
template <typename T>
std::shared_ptr<T> named(std::shared_ptr<T> view, const char* id) {
  view->setIdentifier(id);
  view->setTranslatesAutoresizingMaskIntoConstraints(false);
  return view;
}

struct StepCardLook {
  const char* symbol;
  DynamicColor tint;
};

StepCardLook stepCardLook(InstallStep step) {
  switch (step) {
    case InstallStep::app: return {"macwindow", icolor::kWorking};
    case InstallStep::hooks: return {"link", icolor::kDone};
    case InstallStep::extensions: return {"chevron.left.forwardslash.chevron.right", icolor::kIris};
  }
  return {"", icolor::kWorking};
}

}  // namespace

// makeCard() tags the cards with this same function, so a lookup by identifier can't drift from
// what the cards carry.
std::string InstallerContent::cardIdentifier(InstallStep step) {
  switch (step) {
    case InstallStep::app: return "card.app";
    case InstallStep::hooks: return "card.hooks";
    case InstallStep::extensions: return "card.extensions";
  }
  return "card";
}

// The status chosen here stays on the card until the owner replaces it with setStatus() or
// setStatusPath().
std::shared_ptr<CapabilityCard> InstallerContent::makeCard(InstallStep step, const ILang& lang) {
  // "App" and "hook" read the same in both languages.
  std::string name = step == InstallStep::app     ? "App"
                     : step == InstallStep::hooks ? "hook"
                                                  : lang.L("扩展", "Extension");
  std::string status = step == InstallStep::app     ? lang.L("应用菜单", "App menu")
                       : step == InstallStep::hooks ? lang.L("自动接线", "Auto-wired")
                                                    : lang.L("精准跳转", "Precise jump");
  StepCardLook look = stepCardLook(step);
  // The Chinese cards mix "App" and "hook" with Chinese names and statuses.
  const std::string scripts = lang.L("Ag扩展", CapabilityCard::kLatinScript);
  auto card =
      std::make_shared<CapabilityCard>(look.symbol, look.tint, std::move(name), std::move(status), scripts);
  card->setIdentifier(cardIdentifier(step));
  return card;
}

// row_ is missing from the initialisers because it takes the finished cards, which are made in the
// body.
InstallerContent::InstallerContent(const ILang& lang, std::shared_ptr<const Image> icon)
    : view_(std::make_shared<View>()),
      glow_(named(std::make_shared<GlowView>(), "glow")),
      icon_(named(std::make_shared<ImageView>(std::move(icon)), "icon")),
      headline_(named(std::make_shared<Label>(), "headline")),
      subhead_(named(std::make_shared<Label>(), "subhead")),
      slot_(named(std::make_shared<View>(), "slot")),
      primary_(named(std::make_shared<PillButton>(), "primary")),
      progress_(named(std::make_shared<ProgressBar>(), "progress")),
      uninstall_(named(std::make_shared<Button>(), "uninstall")) {
  view_->setIdentifier("content");
  icon_->setImageScaling(ImageScaling::ProportionallyUpOrDown);

  headline_->setFont(roundedFont(21, FontWeight::Bold));
  headline_->setTextColor(icolor::kText);
  headline_->setAlignment(TextAlignment::Center);
  subhead_->setFont(roundedFont(12.5));
  subhead_->setTextColor(icolor::kText2);
  subhead_->setAlignment(TextAlignment::Center);
  // The subhead has a fixed height of 34 points in constrain(), so a long text is cut after two
  // lines instead of pushing the cards down.
  subhead_->setWraps(true);
  subhead_->setMaximumNumberOfLines(2);
  subhead_->setTruncation(TruncationMode::Tail);

  std::vector<std::shared_ptr<View>> cards;
  // The step's numeric value is its index in cards_, so the values have to stay within 0 to 2. The
  // order in the row comes from kAllSteps instead.
  for (InstallStep step : kAllSteps) {
    cards_[static_cast<size_t>(step)] = makeCard(step, lang);
    cards.push_back(cards_[static_cast<size_t>(step)]);
  }
  row_ = named(std::make_shared<StackView>(StackOrientation::Horizontal, cards), "cards");
  // Equal widths in every state: a status too long for its card is cut
  // there (the App card's folder in the middle, its tool tip whole).
  row_->setDistribution(StackDistribution::FillEqually);
  row_->setAlignment(StackAlignment::Fill);
  // The row is 440 − 2 × 26 = 388 points wide; less two gaps of 8, each card gets 372 / 3 = 124.
  row_->setSpacing(8);

  // The bar and the main button overlap in the slot, so one of them has to be hidden at any time.
  progress_->setHidden(true);
  uninstall_->setBordered(false);
  TextStyle link = TextStyle::dynamic(roundedFont(11.5, FontWeight::Medium), icolor::kText3);
  link.underline = true;
  uninstall_->setAttributedTitle(AttributedString(lang.L("卸载 Glimmerpod", "Uninstall Glimmerpod"), link));
  uninstall_->setHidden(true);

  // Later subviews are drawn over earlier ones, so the glow has to come before the icon.
  for (const std::shared_ptr<View>& v : std::vector<std::shared_ptr<View>>{glow_, icon_, headline_, subhead_, row_,
                                                                           slot_, uninstall_})
    view_->addSubview(v);
  slot_->addSubview(primary_);
  slot_->addSubview(progress_);
  // Has to follow the addSubview calls: a constraint between two views needs them in one tree.
  constrain();
}

// The vertical constraints form an unbroken chain from the top edge to the bottom one, which is
// what lets the content's height be computed. The fixed parts add up to 392 points, so a headline
// 26 points tall would give 418. A view taken out of the chain needs its neighbours joined again.
void InstallerContent::constrain() {
  View& c = *view_;
  std::vector<ConstraintPtr> all = {
      c.widthAnchor().equalTo(kWidth),
      icon_->centerXAnchor().equalTo(c.centerXAnchor()),
      icon_->topAnchor().equalTo(c.topAnchor(), 26),
      icon_->widthAnchor().equalTo(88),
      icon_->heightAnchor().equalTo(88),
      // The glow sits six points higher than the icon's centre.
      glow_->centerXAnchor().equalTo(icon_->centerXAnchor()),
      glow_->centerYAnchor().equalTo(icon_->centerYAnchor(), -6),
      glow_->widthAnchor().equalTo(260),
      glow_->heightAnchor().equalTo(260),
      headline_->topAnchor().equalTo(icon_->bottomAnchor(), 15),
      headline_->leadingAnchor().equalTo(c.leadingAnchor(), 26),
      headline_->trailingAnchor().equalTo(c.trailingAnchor(), -26),
      subhead_->topAnchor().equalTo(headline_->bottomAnchor(), 6),
      subhead_->leadingAnchor().equalTo(c.leadingAnchor(), 26),
      subhead_->trailingAnchor().equalTo(c.trailingAnchor(), -26),
      subhead_->heightAnchor().equalTo(34),
      row_->topAnchor().equalTo(subhead_->bottomAnchor(), 20),
      row_->leadingAnchor().equalTo(c.leadingAnchor(), 26),
      row_->trailingAnchor().equalTo(c.trailingAnchor(), -26),
      row_->heightAnchor().equalTo(94),
      slot_->topAnchor().equalTo(row_->bottomAnchor(), 20),
      slot_->leadingAnchor().equalTo(c.leadingAnchor(), 26),
      slot_->trailingAnchor().equalTo(c.trailingAnchor(), -26),
      slot_->heightAnchor().equalTo(40),
      primary_->centerXAnchor().equalTo(slot_->centerXAnchor()),
      primary_->centerYAnchor().equalTo(slot_->centerYAnchor()),
      progress_->centerYAnchor().equalTo(slot_->centerYAnchor()),
      progress_->leadingAnchor().equalTo(slot_->leadingAnchor(), 14),
      progress_->trailingAnchor().equalTo(slot_->trailingAnchor(), -14),
      uninstall_->centerXAnchor().equalTo(c.centerXAnchor()),
      uninstall_->topAnchor().equalTo(slot_->bottomAnchor(), 9),
      uninstall_->heightAnchor().equalTo(18),
      uninstall_->bottomAnchor().equalTo(c.bottomAnchor(), -22),
  };
  LayoutConstraint::activate(all);
}

}  // namespace gp::installer
