#pragma once
// The app's preferences: every setting with its key, default, allowed values
// and the change notification its setter posts. There is no cache: each getter
// reads the user defaults afresh and falls back to a fixed default when the
// value is missing, of the wrong kind or not one of its allowed values, so a
// change made anywhere is seen by the next read on any thread. Getters are
// safe from any thread; setters run on the main thread, and observers run
// synchronously inside the setter.
//
// The sound choices (files for the status hook) and the project icons (keys
// plus pictures in the data directory) belong here too; see SoundFiles and
// ProjectIcons. The active theme lives here as well, so that one injected
// instance carries everything the theme and status facades read.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings/ActiveTheme.h"
#include "app/settings/CustomIcon.h"
#include "app/settings/Localization.h"
#include "app/settings/ProjectIcons.h"
#include "app/settings/SessionStatus.h"
#include "app/settings/SettingsEnums.h"
#include "app/settings/SoundFiles.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

namespace gp {

class NotificationCenter;
class UserDefaults;

class AppSettings {
 public:
  using Language = prefs::Language;
  using Appearance = prefs::Appearance;
  using SortMode = prefs::SortMode;
  using RingStyle = prefs::RingStyle;
  using CaptionStyle = prefs::CaptionStyle;
  using CaptionDuration = prefs::CaptionDuration;
  using ContextGaugeStyle = prefs::ContextGaugeStyle;
  using DisplayKey = prefs::DisplayKey;
  using CustomIcon = gp::CustomIcon;
  using PreferredLanguages = std::function<std::vector<std::string>()>;
  // Applies an appearance to the running application (set by the program's
  // entry, which owns the application object).
  using AppearanceApplier = std::function<void(Appearance)>;

  struct Range {
    double lower, upper;
    double clamp(double v) const { return v < lower ? lower : (v > upper ? upper : v); }
  };

  // Notification names. "AppSettingsDidChange" carries a DisplayKey for the
  // display settings and no object otherwise; the other two carry nothing.
  static constexpr std::string_view didChange = "AppSettingsDidChange";
  static constexpr std::string_view themeDidChange = "AppSettingsThemeDidChange";
  static constexpr std::string_view languageDidChange = "AppSettingsLanguageDidChange";

  // needs, paused, done: what jumping visits and jumpPriority orders.
  static const std::vector<SessionStatus>& jumpStatuses();
  // working, done, needs, idle, paused: the statuses with a ring style.
  static const std::vector<SessionStatus>& ringStyleStatuses();
  // needs, working, checking, paused, done, idle: the user-colourable ones.
  static const std::vector<SessionStatus>& statusColorStatuses();
  static constexpr std::array<std::int64_t, 6> idleAutoJumpChoices{0, 5, 10, 15, 30, 60};
  static constexpr Range popoverWidthRange{384, 680};
  static constexpr Range popoverListCapRange{140, 760};

  // `dataDir` is the data directory (~/.claude/glimmerpod): the sound files
  // live in it, the icon pictures in its "icons" folder. Without a
  // preferred-languages source the process environment is read.
  AppSettings(UserDefaults& defaults, NotificationCenter& center, std::string dataDir,
              PreferredLanguages preferredLanguages = {});
  AppSettings(const AppSettings&) = delete;
  AppSettings& operator=(const AppSettings&) = delete;
  ~AppSettings();

  // The instance the one-argument L(zh, en) reads. The program's entry (or a
  // test) installs its own; there is no stand-in, and reading it before one
  // is installed stops the program. Not owned; nullptr uninstalls.
  static AppSettings& shared();
  static void setShared(AppSettings* settings);
  // Installs an instance as shared() for a scope (a test), then puts back
  // whatever was installed before.
  class ScopedShared {
   public:
    explicit ScopedShared(AppSettings& settings);
    ~ScopedShared();
    ScopedShared(const ScopedShared&) = delete;
    ScopedShared& operator=(const ScopedShared&) = delete;

   private:
    AppSettings* previous_;
  };

  UserDefaults& defaults() const { return defaults_; }
  NotificationCenter& notificationCenter() const { return center_; }
  const std::string& dataDir() const { return dataDir_; }

  // Language and localisation.
  Language language() const;
  void setLanguage(Language value);  // posts languageDidChange, every time
  Lang effectiveLang() const;

  // Theme. The getter turns a missing or unknown id into the fallback's id.
  std::string themeID() const;
  // Does nothing when the id equals the stored one; otherwise stores it,
  // applies the theme and then posts themeDidChange.
  void setThemeID(std::string_view id);
  const ThemeSpec& currentTheme() const { return theme_.current(); }
  // Replaces the active theme (unknown ids give the fallback); posts nothing.
  void applyTheme(std::string_view id) { theme_.apply(id); }

  Appearance appearance() const;
  void setAppearance(Appearance value);  // applies it; posts nothing
  void applyAppearance() const;
  void setAppearanceApplier(AppearanceApplier applier);

  // Window and popover geometry; none of these posts.
  bool mainWindowUserSized() const;
  void setMainWindowUserSized(bool value);
  // None unless all four numbers are finite and both sides are longer than 1
  // as lengths; a side stored negative comes back positive, the rectangle
  // covering the same place. Setting none removes the key.
  std::optional<Rect> mainWindowFrame() const;
  void setMainWindowFrame(const std::optional<Rect>& frame);
  double popoverWidth() const;  // clamped; 384 when missing or not a finite number
  void setPopoverWidth(double value);
  double popoverListCap() const;  // clamped; 460 when missing or not a finite number
  void setPopoverListCap(double value);
  bool hasSeenHideOnboarding() const;
  void setHasSeenHideOnboarding(bool value);

  // Hidden projects; every write posts didChange with no object.
  std::set<std::string> hiddenCwds() const;
  void setHiddenCwds(const std::set<std::string>& cwds);
  bool isHidden(std::string_view cwd) const;
  void hide(std::string_view cwd);
  void unhide(std::string_view cwd);

  // List and row display.
  SortMode sortMode() const;
  void setSortMode(SortMode value);
  // Always an ordering of the three jump statuses; stored as status words.
  // The setter stores the list unchecked and the reading sanitises it (words
  // that name no jump status and repeats are dropped, missing ones appended).
  std::vector<SessionStatus> jumpPriority() const;
  void setJumpPriority(const std::vector<SessionStatus>& value);
  // jumpPriority, then "working" and "idle".
  std::vector<SessionStatus> statusDisplayOrder() const;
  bool showStatusLabels() const;
  void setShowStatusLabels(bool value);
  bool showModelLabel() const;
  void setShowModelLabel(bool value);
  bool showStepLabel() const;
  void setShowStepLabel(bool value);
  bool showDuration() const;
  void setShowDuration(bool value);
  bool showTokens() const;
  void setShowTokens(bool value);
  ContextGaugeStyle contextGaugeStyle() const;
  void setContextGaugeStyle(ContextGaugeStyle value);

  // Focus ring and caption.
  CaptionStyle captionStyle() const;
  void setCaptionStyle(CaptionStyle value);
  bool captionEnabled() const;  // style is not hidden
  CaptionDuration captionDuration() const;
  void setCaptionDuration(CaptionDuration value);
  // Stored under "ringStyle-<status word>".
  RingStyle ringStyle(SessionStatus status) const;
  void setRingStyle(RingStyle style, SessionStatus status);
  bool highlightsEnabled() const;
  void setHighlightsEnabled(bool value);
  bool ringAlwaysOn() const;
  void setRingAlwaysOn(bool value);
  bool ringOnFocusClick() const;
  void setRingOnFocusClick(bool value);  // posts nothing
  bool captionOnFocusClick() const;
  void setCaptionOnFocusClick(bool value);
  bool notifHighlightEnabled() const;
  void setNotifHighlightEnabled(bool value);

  // The user's status colours, stored as "#RRGGBB" under "ringColor-<status>".
  std::optional<Color> userColor(SessionStatus status) const;
  void setUserColor(const std::optional<Color>& color, SessionStatus status);
  // None removes the key (the theme's colour applies again); posts didChange
  // with statusColors once, also for an empty map.
  void setUserColors(const std::map<SessionStatus, std::optional<Color>>& colors);

  // Attention, jumping and the usage probe; none of these setters posts.
  bool autoJumpNextNeeds() const;
  void setAutoJumpNextNeeds(bool value);
  bool idleAutoJump() const;
  void setIdleAutoJump(bool value);
  std::int64_t idleAutoJumpSeconds() const;  // one of the choices, else 15
  void setIdleAutoJumpSeconds(std::int64_t value);
  bool usageProbeEnabled() const;
  void setUsageProbeEnabled(bool value);

  // Alert sounds (files in the data directory); nothing here posts.
  static constexpr std::string_view soundOff = SoundFiles::soundOff;
  static const std::vector<std::string>& systemSounds() { return SoundFiles::systemSounds(); }
  const std::string& soundDir() const { return sounds_.soundDir(); }
  std::string doneSound() const { return sounds_.doneSound(); }
  std::string needsSound() const { return sounds_.needsSound(); }
  double soundVolume() const { return sounds_.soundVolume(); }
  void setDoneSound(std::string_view name) { (void)sounds_.setDoneSound(name); }
  void setNeedsSound(std::string_view name) { (void)sounds_.setNeedsSound(name); }
  void setSoundVolume(double volume) { (void)sounds_.setSoundVolume(volume); }
  // The sound files' names older versions stored, rewritten as the sound
  // theme's (SoundFiles::migrateOlderNames).
  Expected<int> migrateOlderSoundNames() const { return sounds_.migrateOlderNames(); }

  // Project icons. The three icon setters post didChange with no object; the
  // picture import and the recent emojis post nothing.
  const std::string& iconsDir() const { return icons_.iconsDir(); }
  std::optional<CustomIcon> customIcon(std::string_view cwd) const {
    return icons_.customIcon(cwd);
  }
  void setCustomIcon(const std::optional<std::string>& emoji, std::string_view cwd);
  void setCustomIconImage(std::string_view file, std::string_view cwd);
  void removeCustomIcon(std::string_view cwd);
  std::optional<std::string> importIconImage(const std::string& path) const {
    return icons_.importIconImage(path);
  }
  std::shared_ptr<const Image> iconImage(std::string_view file) const {
    return icons_.iconImage(file);
  }
  std::vector<std::string> recentEmojis() const { return icons_.recentEmojis(); }
  void setRecentEmojis(const std::vector<std::string>& emojis) { icons_.setRecentEmojis(emojis); }
  void noteRecentEmoji(std::string_view emoji) { icons_.noteRecentEmoji(emoji); }

 private:
  bool readBool(const std::string& key, bool fallback) const;
  void writeBool(const std::string& key, bool value);  // posts nothing
  void writeBoolAndPost(const std::string& key, bool value, std::optional<DisplayKey> object);
  template <typename E>
  E readEnum(const std::string& key, E fallback) const;
  template <typename E>
  void writeEnum(const std::string& key, E value);
  double readClamped(const std::string& key, Range range, double fallback) const;
  void writeClamped(const std::string& key, Range range, double value);

  void postDidChange(std::optional<DisplayKey> key) const;
  void post(std::string_view name) const;

  UserDefaults& defaults_;
  NotificationCenter& center_;
  std::string dataDir_;
  PreferredLanguages preferredLanguages_;
  AppearanceApplier appearanceApplier_;
  ActiveTheme theme_;
  SoundFiles sounds_;
  ProjectIcons icons_;
};

}  // namespace gp
