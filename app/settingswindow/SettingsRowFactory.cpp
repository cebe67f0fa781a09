/*
 * Each builder makes its control, installs an action that writes the new value, puts the control
 * into a `SettingsRow::Shape` and passes the finished row through `named`. Values travel one way:
 * the current one is read while the row is built, and later user input reaches the settings
 * directly or through the caller's callback. Some actions keep references or raw pointers to the
 * settings, the sound player and the application, so those must outlive the controls. Actions that
 * need their own row or a sibling label hold it weakly.
 */
#include "app/settingswindow/SettingsRowFactory.h"

#include "app/attention/HotKeyActionText.h"
#include "app/settings/Localization.h"
#include "app/settings/Theme.h"
#include "app/settingswindow/RowChoices.h"
#include "platform/system/Sounds.h"
#include "platform/ui/Application.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Switch.h"
#include "platform/ui/SystemColors.h"

namespace gp {
namespace {

// Plays a sound; one that cannot be played says why in the row that asked.
void playSound(Sounds* sounds, const std::string& name, double volume, const std::weak_ptr<SettingsRow>& row,
               const AppSettings& s) {
  // Without a player the call does nothing and shows no problem. A failed play is reported only
  // while the row still exists: the weak pointer is locked here, and if the row is gone the
  // message is dropped.
  if (!sounds) return;
  auto played = sounds->play(name, static_cast<float>(volume));
  if (played.ok()) return;
  if (auto shown = row.lock()) shown->showProblem(L(s, "无法播放：", "Cannot play: ") + played.error().message);
}

// The state is set before the action is installed, so building the switch can't call `onChange`.
// The cast in the action holds because it is installed on this `Switch` alone. `onChange` must
// hold a callable, as calling an empty `std::function` throws.
std::shared_ptr<Switch> makeSwitch(bool isOn, std::function<void(bool)> onChange) {
  auto sw = std::make_shared<Switch>();
  sw->layer()->name = "switch";
  sw->setOn(isOn);
  sw->setAction([onChange = std::move(onChange)](Control& c) { onChange(static_cast<Switch&>(c).isOn()); });
  return sw;
}

// Selects by title, so `current` has to be spelled as in `items`. No action is installed here;
// each caller adds its own afterwards, and the initial selection therefore can't reach a callback.
std::shared_ptr<PopUpButton> makePopUp(const std::vector<std::string>& items, const std::string& current) {
  auto popup = std::make_shared<PopUpButton>(items);
  popup->layer()->name = "popup";
  popup->selectItem(std::string_view(current));
  return popup;
}

}  // namespace

// Hands back the same pointer it was given, which lets the builders wrap the `make_shared`
// expression directly in their return statement.
std::shared_ptr<SettingsRow> SettingsRowFactory::named(const std::string& id, std::shared_ptr<SettingsRow> row) const {
  row->setIdentifier(id);
  row->layer()->name = id;
  return row;
}

// `isOn` is a snapshot for the switch's first state; the row keeps no link to the setting behind
// it.
std::shared_ptr<SettingsRow> SettingsRowFactory::toggleRow(const std::string& id, std::string title, std::string note,
                                                           bool isOn, std::function<void(bool)> onChange) const {
  SettingsRow::Shape shape;
  shape.controls.push_back({makeSwitch(isOn, std::move(onChange))});
  return named(id, std::make_shared<SettingsRow>(ctx_, std::move(title), std::move(note), std::move(shape)));
}

// The callback gets the chosen title, not its index, so a caller whose stored value differs from
// the title must map it back. Two items with the same title would look the same to `onChange`.
std::shared_ptr<SettingsRow> SettingsRowFactory::popupRow(const std::string& id, std::string title, std::string note,
                                                          const std::vector<std::string>& items,
                                                          const std::string& current,
                                                          std::function<void(const std::string&)> onChange) const {
  auto popup = makePopUp(items, current);
  popup->setAction([onChange = std::move(onChange)](Control& c) {
    auto& p = static_cast<PopUpButton&>(c);
    // With nothing selected there is no title to report, so the callback is skipped.
    if (p.selectedItem()) onChange(p.titleOfSelectedItem());
  });
  SettingsRow::Shape shape;
  shape.controls.push_back({popup, kPopUpWidth});
  return named(id, std::make_shared<SettingsRow>(ctx_, std::move(title), std::move(note), std::move(shape)));
}

// The pop-up shows readable titles while the setting holds sound names: `choices::soundTitle` maps
// the stored name to a title for the first selection, and `choices::soundForTitle` maps a picked
// title back before `onChange` sees it.
std::shared_ptr<SettingsRow> SettingsRowFactory::soundRow(const std::string& id, std::string title, std::string note,
                                                          const std::string& current,
                                                          std::function<void(const std::string&)> onChange) const {
  const AppSettings& s = ctx_.settings();
  auto popup = std::make_shared<PopUpButton>();
  popup->layer()->name = "popup";
  popup->addItem(choices::noSoundTitle(s));
  popup->addSeparator();
  popup->addItems(choices::soundTitles(s));
  popup->selectItem(std::string_view(choices::soundTitle(current, s)));
  SettingsRow::Shape shape;
  shape.controls.push_back({popup, kPopUpWidth});
  auto row = named(id, std::make_shared<SettingsRow>(ctx_, std::move(title), std::move(note), std::move(shape)));
  // The action must be able to show a problem in the row, but the row is itself handed this
  // pop-up. A shared pointer in the action could make the two keep each other alive.
  std::weak_ptr<SettingsRow> weakRow = row;
  popup->setAction([&s, weakRow, sounds = services_.sounds, onChange = std::move(onChange)](Control& c) {
    auto& p = static_cast<PopUpButton&>(c);
    if (!p.selectedItem()) return;
    const std::string value = choices::soundForTitle(p.titleOfSelectedItem(), s);
    // Stored first, so a sound that fails to play is still the chosen one. The volume is read at
    // the time of the pick and follows later moves of the volume slider.
    onChange(value);
    if (value != AppSettings::soundOff) playSound(sounds, value, s.soundVolume(), weakRow, s);
  });
  return row;
}

// Titles and `AppSettings::idleAutoJumpChoices` are paired by position, so both must keep the same
// order and there may be no more titles than choices. The pick goes back by index too, not by
// parsing the title.
std::shared_ptr<SettingsRow> SettingsRowFactory::idleJumpRow(std::string title, std::string note) const {
  AppSettings& s = ctx_.settings();
  const std::vector<std::string> titles = choices::idleJumpTitles(s);
  std::string current;
  for (std::size_t i = 0; i < titles.size(); ++i) {
    // A stored delay that equals none of the choices leaves `current` empty.
    if (AppSettings::idleAutoJumpChoices[i] == s.idleAutoJumpSeconds()) current = titles[i];
  }
  auto popup = makePopUp(titles, current);
  popup->setAction([&s](Control& c) {
    // An index that `idleJumpSecondsAt` has no delay for stores nothing, and the setting keeps its
    // previous value.
    if (auto seconds = choices::idleJumpSecondsAt(static_cast<PopUpButton&>(c).indexOfSelectedItem())) {
      s.setIdleAutoJumpSeconds(*seconds);
    }
  });
  // The switch does not enable or disable the delay.
  SettingsRow::Shape shape;
  shape.controls.push_back({popup, kIdlePopUpWidth, kIdleSpacing});
  shape.controls.push_back({makeSwitch(s.idleAutoJump(), [&s](bool on) { s.setIdleAutoJump(on); })});
  return named("idleAutoJump", std::make_shared<SettingsRow>(ctx_, std::move(title), std::move(note), std::move(shape)));
}

// The slider runs from 0 to 1, the same scale the setting is stored in and the player is given;
// only the label turns it into a percentage.
std::shared_ptr<SettingsRow> SettingsRowFactory::volumeRow(std::string title, std::string note) const {
  AppSettings& s = ctx_.settings();
  auto slider = std::make_shared<Slider>(s.soundVolume(), 0, 1);
  slider->layer()->name = "slider";
  // Continuous mode runs the action during the drag, so the volume is stored and the label updated
  // at every step.
  slider->setContinuous(true);
  auto percent = std::make_shared<Label>(choices::volumePercent(s.soundVolume()));
  percent->layer()->name = "percent";
  percent->setFont(Theme::font(11.5));
  percent->setTextColor(colors::kSecondaryLabel);
  percent->setAlignment(TextAlignment::Right);
  std::weak_ptr<Label> weakPercent = percent;
  SettingsRow::Shape shape;
  shape.controls.push_back({slider, kSliderWidth, kSliderSpacing});
  shape.controls.push_back({percent, kPercentWidth});
  shape.textGap = kVolumeTextGap;
  auto row = named("soundVolume", std::make_shared<SettingsRow>(ctx_, std::move(title), std::move(note), std::move(shape)));
  std::weak_ptr<SettingsRow> weakRow = row;
  slider->setAction([&s, weakPercent, weakRow, sounds = services_.sounds, app = &services_.app](Control& c) {
    const double value = static_cast<Slider&>(c).doubleValue();
    s.setSoundVolume(value);
    // Reads the volume back from the settings, so the label shows what was stored, not the
    // slider's raw value.
    if (auto label = weakPercent.lock()) label->setText(choices::volumePercent(s.soundVolume()));
    // One preview when the drag or click ends, not one per step.
    const Event* e = app->currentEvent();
    // Dragging from 0.2 to 0.6 stores each value on the way but plays once, at 0.6, when the
    // button is released. A change made while the current event is of another type, or while there
    // is none, is stored without a preview.
    if (e && e->type == EventType::LeftMouseUp)
      playSound(sounds, choices::previewSound(s.doneSound(), s.needsSound()), value, weakRow, s);
  });
  return row;
}

std::shared_ptr<SettingsRow> SettingsRowFactory::hotKeyRow(HotKeyAction action,
                                                           std::shared_ptr<HotKeyRecorderView> recorder) const {
  const AppSettings& s = ctx_.settings();
  // Must come before the `std::move` below, which leaves `recorder` null.
  recorder->layer()->name = "recorder";
  SettingsRow::Shape shape;
  shape.controls.push_back({std::move(recorder)});
  // The id is built from the action's raw value: 2 gives "hotkey.2". Changing the raw values
  // therefore changes the row identifiers.
  return named("hotkey." + std::to_string(rawValue(action)),
               std::make_shared<SettingsRow>(ctx_, hotKeyTitle(action, s), hotKeySubtitle(action, s), std::move(shape)));
}

// Installs no action on the box: its state and its click handling stay with whoever created it.
std::shared_ptr<SettingsRow> SettingsRowFactory::permissionRow(const std::string& id, std::string title,
                                                               std::string note,
                                                               std::shared_ptr<SquareToggle> box) const {
  SettingsRow::Shape shape;
  shape.controls.push_back({std::move(box)});
  shape.wrapsNote = true;
  return named(id, std::make_shared<SettingsRow>(ctx_, std::move(title), std::move(note), std::move(shape)));
}

// Same wiring as `toggleRow`; the difference is `wrapsNote`, for notes too long for one line.
std::shared_ptr<SettingsRow> SettingsRowFactory::wrappingSwitchRow(const std::string& id, std::string title,
                                                                   std::string note, bool isOn,
                                                                   std::function<void(bool)> onChange) const {
  SettingsRow::Shape shape;
  shape.controls.push_back({makeSwitch(isOn, std::move(onChange))});
  shape.wrapsNote = true;
  return named(id, std::make_shared<SettingsRow>(ctx_, std::move(title), std::move(note), std::move(shape)));
}

std::shared_ptr<SubsectionHeader> SettingsRowFactory::subsectionHeader(std::string title, std::string note) const {
  return std::make_shared<SubsectionHeader>(ctx_, std::move(title), std::move(note));
}

// Drops the control argument, so callers can pass a plain `void()` callable. It must not be empty,
// or the click throws.
std::shared_ptr<TextButton> SettingsRowFactory::textButton(const std::string& title,
                                                           std::function<void()> action) const {
  auto button = std::make_shared<TextButton>(ctx_, title);
  button->setAction([action = std::move(action)](Control&) { action(); });
  return button;
}

}  // namespace gp
