/*
 * Gives typed access to the app's preferences, which are kept as plain values in a UserDefaults
 * store. Getters read the store on each call and repair what they find: a missing or unusable
 * value becomes a default, and sizes are brought into their range. Setters write first and, where
 * others must react, post a notification afterwards. The theme is the exception, since the one in
 * use is also held in theme_ and must be updated along with the store. One instance may be
 * installed as the shared one, which is a plain pointer that owns nothing.
 */
#include "app/settings/AppSettings.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/ColorHex.h"
#include "app/settings/RectText.h"
#include "app/settings/ThemeRegistry.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PreferredLanguages.h"
#include "platform/foundation/SystemEnvironment.h"
#include "platform/foundation/ThreadChecks.h"
#include "platform/foundation/UserDefaults.h"

namespace gp {

namespace {

// These texts are the names values are stored under, so changing one makes the value already
// stored under it unreachable. The two ring prefixes are completed with a status word.
const std::string kLanguage = "language";
const std::string kThemeID = "themeID";
const std::string kAppearance = "appearance";
const std::string kMainWindowUserSized = "mainWindowUserSized";
const std::string kMainWindowFrame = "mainWindowFrame";
const std::string kPopoverWidth = "popoverWidth";
const std::string kPopoverListCap = "popoverListCap";
const std::string kHasSeenHideOnboarding = "hasSeenHideOnboarding";
const std::string kHiddenCwds = "hiddenCwds";
const std::string kSortMode = "sortMode";
const std::string kJumpPriority = "jumpPriority";
const std::string kShowStatusLabels = "showStatusLabels";
const std::string kShowModelLabel = "showModelLabel";
const std::string kShowStepLabel = "showStepLabel";
const std::string kShowDuration = "showDuration";
const std::string kShowTokens = "showTokens";
const std::string kContextGaugeStyle = "contextGaugeStyle";
const std::string kCaptionStyle = "captionStyle";
const std::string kCaptionDuration = "captionDuration";
const std::string kRingStylePrefix = "ringStyle-";
const std::string kRingColorPrefix = "ringColor-";
const std::string kHighlightsEnabled = "highlightsEnabled";
const std::string kRingAlwaysOn = "ringAlwaysOn";
const std::string kRingOnFocusClick = "ringOnFocusClick";
const std::string kCaptionOnFocusClick = "captionOnFocusClick";
const std::string kNotifHighlightEnabled = "notifHighlightEnabled";
const std::string kAutoJumpNextNeeds = "autoJumpNextNeeds";
const std::string kIdleAutoJump = "idleAutoJump";
const std::string kIdleAutoJumpSeconds = "idleAutoJumpSeconds";
const std::string kUsageProbeEnabled = "usageProbeEnabled";

constexpr double kPopoverWidthDefault = 384;
constexpr double kPopoverListCapDefault = 460;
constexpr std::int64_t kIdleAutoJumpSecondsDefault = 15;

std::atomic<AppSettings*> gShared{nullptr};

}  // namespace

using S = SessionStatus;

// Both the set of statuses jumpPriority() accepts and the order in which it adds those that were
// not stored. The list is built at the first call and lives for the process, so the reference
// stays valid.
const std::vector<SessionStatus>& AppSettings::jumpStatuses() {
  static const std::vector<SessionStatus> list{S::needs, S::paused, S::done};
  return list;
}

const std::vector<SessionStatus>& AppSettings::ringStyleStatuses() {
  static const std::vector<SessionStatus> list{S::working, S::done, S::needs, S::idle, S::paused};
  return list;
}

const std::vector<SessionStatus>& AppSettings::statusColorStatuses() {
  static const std::vector<SessionStatus> list{S::needs,  S::working, S::checking,
                                               S::paused, S::done,    S::idle};
  return list;
}

// The parameter dataDir is moved into dataDir_, so sounds_ and icons_ read the member; it has to
// be declared ahead of them in the class. The theme's callback captures this and runs at the
// theme's first read, not here.
AppSettings::AppSettings(UserDefaults& defaults, NotificationCenter& center, std::string dataDir,
                         PreferredLanguages preferredLanguages)
    : defaults_(defaults),
      center_(center),
      dataDir_(std::move(dataDir)),
      preferredLanguages_(std::move(preferredLanguages)),
      theme_([this] { return themeID(); }),
      sounds_(dataDir_),
      icons_(defaults, files::joinPath(dataDir_, "icons")) {
  // An empty function means the caller has no source of its own, so the system environment is
  // asked, anew at each call.
  if (!preferredLanguages_) {
    preferredLanguages_ = [] { return gp::preferredLanguages(SystemEnvironment()); };
  }
}

AppSettings::~AppSettings() {
  AppSettings* self = this;
  // The pointer is cleared only if it still names this instance, so destroying an older one does
  // not uninstall a newer one. The exchange needs a local variable because it overwrites the
  // expected value when it fails.
  gShared.compare_exchange_strong(self, nullptr);  // never leave shared() dangling
}

AppSettings& AppSettings::shared() {
  // Acquire pairs with the release in setShared(), so a thread that sees the pointer also sees the
  // settings as they were when installed.
  AppSettings* installed = gShared.load(std::memory_order_acquire);
  // Not a thread rule but a wiring one, and as cheap to check: there is no
  // stand-in instance, so reading before the entry installed one is a fault.
  if (!installed) checks::fail("AppSettings::shared() read before setShared()", __FILE__, __LINE__);
  return *installed;
}

void AppSettings::setShared(AppSettings* settings) {
  gShared.store(settings, std::memory_order_release);
}

// Swaps the shared instance for the lifetime of this object and remembers the one before. Nested
// scopes must end in reverse order: with A installed, then B, then C, ending C restores B and
// ending B restores A.
AppSettings::ScopedShared::ScopedShared(AppSettings& settings)
    : previous_(gShared.exchange(&settings, std::memory_order_acq_rel)) {}

AppSettings::ScopedShared::~ScopedShared() {
  gShared.store(previous_, std::memory_order_release);
}

// ---- helpers

bool AppSettings::readBool(const std::string& key, bool fallback) const {
  return defaults_.getBool(key).value_or(fallback);
}

// Stores without telling anyone; a setter whose change must show at once uses writeBoolAndPost()
// instead.
void AppSettings::writeBool(const std::string& key, bool value) { (void)defaults_.set(key, value); }

void AppSettings::writeBoolAndPost(const std::string& key, bool value,
                                   std::optional<DisplayKey> object) {
  (void)defaults_.set(key, value);
  postDidChange(object);
}

template <typename E>
E AppSettings::readEnum(const std::string& key, E fallback) const {
  // Two cases end in the fallback: nothing stored, and text that matches no value of the enum. The
  // stored text is left as it is.
  auto text = defaults_.getString(key);
  if (!text) return fallback;
  return prefs::fromRawValue<E>(*text).value_or(fallback);
}

template <typename E>
void AppSettings::writeEnum(const std::string& key, E value) {
  (void)defaults_.set(key, prefs::rawValue(value));
}

double AppSettings::readClamped(const std::string& key, Range range, double fallback) const {
  auto value = defaults_.getDouble(key);
  // Infinity and NaN count as no value and give the default, while a finite number outside the
  // range gives the result of clamping. Clamping here as well as on writing covers numbers that
  // reached the store by another way.
  if (!value || !std::isfinite(*value)) return fallback;
  return range.clamp(*value);
}

void AppSettings::writeClamped(const std::string& key, Range range, double value) {
  // NaN has no place in a range, since every ordered comparison with it is false, so it is handled
  // before clamping.
  if (std::isnan(value)) {
    (void)defaults_.remove(key);  // reads as the default again
    return;
  }
  (void)defaults_.set(key, range.clamp(value));
}

void AppSettings::postDidChange(std::optional<DisplayKey> key) const {
  // The notification carries the DisplayKey that changed, or an empty std::any when the change
  // belongs to no single key. Listeners must check for the empty case before casting.
  center_.post(std::string(didChange), key ? std::any(*key) : std::any());
}

void AppSettings::post(std::string_view name) const { center_.post(std::string(name)); }

// ---- language, theme, appearance

AppSettings::Language AppSettings::language() const {
  return readEnum(kLanguage, Language::system);
}

void AppSettings::setLanguage(Language value) {
  writeEnum(kLanguage, value);
  // Posted after the write, so a listener that reads the language in response finds the new one.
  post(languageDidChange);
}

Lang AppSettings::effectiveLang() const {
  // Worked out afresh at each call from the stored choice and the preferred languages, so nothing
  // needs refreshing after a change.
  return gp::effectiveLang(language(), preferredLanguages_());
}

std::string AppSettings::themeID() const {
  auto id = defaults_.getString(kThemeID);
  // An id the registry does not know is answered with the fallback's, but it stays in the store.
  if (!id || !ThemeRegistry::isKnown(*id)) return ThemeRegistry::fallback().id;
  return *id;
}

void AppSettings::setThemeID(std::string_view id) {
  // The stored text is compared as it stands, without the known-theme check.
  const std::string stored = defaults_.getString(kThemeID).value_or(ThemeRegistry::fallback().id);
  // With nothing stored, choosing the fallback theme ends here and writes nothing. With an unknown
  // id stored, the same choice goes on, writes the id and posts, although themeID() gave the
  // fallback already.
  if (stored == id) return;
  (void)defaults_.set(kThemeID, id);
  // Must follow the write, because themeID() reads the store, and come before the post, so that
  // listeners find the new theme in use.
  theme_.apply(themeID());  // an unknown id reads back as the fallback
  post(themeDidChange);
}

AppSettings::Appearance AppSettings::appearance() const {
  return readEnum(kAppearance, Appearance::system);
}

void AppSettings::setAppearance(Appearance value) {
  writeEnum(kAppearance, value);
  // The change goes to the applier directly; no notification is posted for it.
  applyAppearance();
}

void AppSettings::applyAppearance() const {
  // Without an applier the choice is just stored.
  if (appearanceApplier_) appearanceApplier_(appearance());
}

// Installing an applier does not run it; call applyAppearance() afterwards to bring the stored
// choice into effect.
void AppSettings::setAppearanceApplier(AppearanceApplier applier) {
  appearanceApplier_ = std::move(applier);
}

// ---- window and popover geometry

bool AppSettings::mainWindowUserSized() const { return readBool(kMainWindowUserSized, false); }
void AppSettings::setMainWindowUserSized(bool value) {
  writeBool(kMainWindowUserSized, value);
}

std::optional<Rect> AppSettings::mainWindowFrame() const {
  auto text = defaults_.getString(kMainWindowFrame);
  if (!text) return std::nullopt;
  auto rect = rectFromText(*text);
  if (!rect) return std::nullopt;
  Rect r = *rect;
  const bool finite = std::isfinite(r.origin.x) && std::isfinite(r.origin.y) &&
                      std::isfinite(r.size.width) && std::isfinite(r.size.height);
  // Sides are judged by length, so a width of -200 passes while 1 or 0.5 is refused. One bad side
  // discards the whole frame, and the caller sees the same result as when none was stored.
  if (!finite || !(std::fabs(r.size.width) > 1) || !(std::fabs(r.size.height) > 1)) {
    return std::nullopt;
  }
  // A side stored negative counts by its length; the rectangle comes back
  // with the same corners and positive sides, which a window can take.
  if (r.size.width < 0) {
    // The origin has to move before the sign is turned: x 300 with width -200 becomes x 100 with
    // width 200, still spanning 100 to 300.
    r.origin.x += r.size.width;
    r.size.width = -r.size.width;
  }
  if (r.size.height < 0) {
    r.origin.y += r.size.height;
    r.size.height = -r.size.height;
  }
  return r;
}

// No frame removes the stored one, so the getter returns nothing again.
void AppSettings::setMainWindowFrame(const std::optional<Rect>& frame) {
  if (frame) {
    (void)defaults_.set(kMainWindowFrame, rectToText(*frame));
  } else {
    (void)defaults_.remove(kMainWindowFrame);
  }
}

double AppSettings::popoverWidth() const {
  return readClamped(kPopoverWidth, popoverWidthRange, kPopoverWidthDefault);
}
void AppSettings::setPopoverWidth(double value) {
  writeClamped(kPopoverWidth, popoverWidthRange, value);
}

double AppSettings::popoverListCap() const {
  return readClamped(kPopoverListCap, popoverListCapRange, kPopoverListCapDefault);
}
void AppSettings::setPopoverListCap(double value) {
  writeClamped(kPopoverListCap, popoverListCapRange, value);
}

bool AppSettings::hasSeenHideOnboarding() const { return readBool(kHasSeenHideOnboarding, false); }
void AppSettings::setHasSeenHideOnboarding(bool value) {
  writeBool(kHasSeenHideOnboarding, value);
}

// ---- hidden projects

std::set<std::string> AppSettings::hiddenCwds() const {
  auto list = defaults_.getStringList(kHiddenCwds);
  if (!list) return {};
  // Going through a set drops duplicates in the stored list and sorts it, so writing it back loses
  // the original order.
  return std::set<std::string>(list->begin(), list->end());
}

void AppSettings::setHiddenCwds(const std::set<std::string>& cwds) {
  (void)defaults_.set(kHiddenCwds, UserDefaults::StringList(cwds.begin(), cwds.end()));
  // Posted without a key, as hiding a project is not one of the row display options.
  postDidChange(std::nullopt);
}

bool AppSettings::isHidden(std::string_view cwd) const {
  // The text must match exactly; a path with a trailing slash is a different entry. The whole list
  // is read from the store for each question, which matters when asking for many rows.
  return hiddenCwds().contains(std::string(cwd));
}

void AppSettings::hide(std::string_view cwd) {
  auto cwds = hiddenCwds();
  cwds.insert(std::string(cwd));
  setHiddenCwds(cwds);  // written and posted even when nothing changed
}

void AppSettings::unhide(std::string_view cwd) {
  auto cwds = hiddenCwds();
  cwds.erase(std::string(cwd));
  setHiddenCwds(cwds);
}

// ---- list and row display

AppSettings::SortMode AppSettings::sortMode() const {
  // Only the exact text "status" selects status grouping.
  return readEnum(kSortMode, SortMode::custom);
}

void AppSettings::setSortMode(SortMode value) {
  writeEnum(kSortMode, value);
  postDidChange(DisplayKey::sortMode);
}

// The result holds each of the jump statuses exactly once, whatever was stored. For example,
// stored done, working, done gives done first: working is no jump status and the second done is a
// repeat. Then needs and paused are added in their default order, which makes done, needs, paused.
std::vector<SessionStatus> AppSettings::jumpPriority() const {
  const auto& allowed = jumpStatuses();
  std::vector<SessionStatus> result;
  const auto stored = defaults_.getStringList(kJumpPriority);
  for (const std::string& word : stored.value_or(std::vector<std::string>{})) {
    const auto status = statusNamed(word);
    // A word that names no status is skipped, and the rest of the list still counts.
    if (!status) continue;
    const bool known = std::find(allowed.begin(), allowed.end(), *status) != allowed.end();
    const bool seen = std::find(result.begin(), result.end(), *status) != result.end();
    if (known && !seen) result.push_back(*status);
  }
  for (const auto& status : allowed) {
    if (std::find(result.begin(), result.end(), status) == result.end()) result.push_back(status);
  }
  return result;
}

void AppSettings::setJumpPriority(const std::vector<SessionStatus>& value) {
  std::vector<std::string> words;
  // The list is stored as given, with repeats or statuses that cannot be jumped to; jumpPriority()
  // sorts that out when reading.
  for (SessionStatus status : value) words.emplace_back(statusWord(status));
  (void)defaults_.set(kJumpPriority, words);
  postDidChange(std::nullopt);
}

std::vector<SessionStatus> AppSettings::statusDisplayOrder() const {
  auto order = jumpPriority();
  // Working and idle follow the three jump statuses, so a priority of done, needs, paused gives
  // done, needs, paused, working, idle. Checking is not part of this order.
  for (SessionStatus status : {S::working, S::idle}) {
    if (std::find(order.begin(), order.end(), status) == order.end()) order.push_back(status);
  }
  return order;
}

// Each of the five row switches below posts its own DisplayKey, so a listener can tell which part
// of a row changed. The step label is the one that is off by default.
bool AppSettings::showStatusLabels() const { return readBool(kShowStatusLabels, true); }
void AppSettings::setShowStatusLabels(bool value) {
  writeBoolAndPost(kShowStatusLabels, value, DisplayKey::statusLabels);
}
bool AppSettings::showModelLabel() const { return readBool(kShowModelLabel, true); }
void AppSettings::setShowModelLabel(bool value) {
  writeBoolAndPost(kShowModelLabel, value, DisplayKey::modelLabel);
}
bool AppSettings::showStepLabel() const { return readBool(kShowStepLabel, false); }
void AppSettings::setShowStepLabel(bool value) {
  writeBoolAndPost(kShowStepLabel, value, DisplayKey::stepLabel);
}
bool AppSettings::showDuration() const { return readBool(kShowDuration, true); }
void AppSettings::setShowDuration(bool value) {
  writeBoolAndPost(kShowDuration, value, DisplayKey::duration);
}
bool AppSettings::showTokens() const { return readBool(kShowTokens, true); }
void AppSettings::setShowTokens(bool value) {
  writeBoolAndPost(kShowTokens, value, DisplayKey::tokens);
}

AppSettings::ContextGaugeStyle AppSettings::contextGaugeStyle() const {
  return readEnum(kContextGaugeStyle, ContextGaugeStyle::capsule);
}
void AppSettings::setContextGaugeStyle(ContextGaugeStyle value) {
  writeEnum(kContextGaugeStyle, value);
  postDidChange(DisplayKey::contextGauge);
}

// ---- focus ring and caption

AppSettings::CaptionStyle AppSettings::captionStyle() const {
  return readEnum(kCaptionStyle, CaptionStyle::outlineDot);
}
void AppSettings::setCaptionStyle(CaptionStyle value) {
  writeEnum(kCaptionStyle, value);
  postDidChange(std::nullopt);
}
// There is no stored switch for this: the caption is off exactly when its style is hidden, so the
// two cannot disagree.
bool AppSettings::captionEnabled() const { return captionStyle() != CaptionStyle::hidden; }

AppSettings::CaptionDuration AppSettings::captionDuration() const {
  return readEnum(kCaptionDuration, CaptionDuration::s10);
}
void AppSettings::setCaptionDuration(CaptionDuration value) {
  writeEnum(kCaptionDuration, value);
  postDidChange(std::nullopt);
}

AppSettings::RingStyle AppSettings::ringStyle(SessionStatus status) const {
  // The default depends on the status: corners for needs, off for idle, ants for paused, and
  // breath for working, done and checking. It applies when nothing usable is stored for that
  // status.
  RingStyle fallback = RingStyle::breath;  // any status without a default of its own
  if (status == S::needs) fallback = RingStyle::corners;
  if (status == S::idle) fallback = RingStyle::off;
  if (status == S::paused) fallback = RingStyle::ants;
  return readEnum(kRingStylePrefix + std::string(statusWord(status)), fallback);
}

void AppSettings::setRingStyle(RingStyle style, SessionStatus status) {
  // Each status has an entry of its own, the prefix followed by its word, so setting one leaves
  // the others alone.
  writeEnum(kRingStylePrefix + std::string(statusWord(status)), style);
  postDidChange(std::nullopt);
}

bool AppSettings::highlightsEnabled() const { return readBool(kHighlightsEnabled, true); }
void AppSettings::setHighlightsEnabled(bool value) {
  writeBoolAndPost(kHighlightsEnabled, value, std::nullopt);
}
bool AppSettings::ringAlwaysOn() const { return readBool(kRingAlwaysOn, false); }
void AppSettings::setRingAlwaysOn(bool value) {
  writeBoolAndPost(kRingAlwaysOn, value, std::nullopt);
}
bool AppSettings::ringOnFocusClick() const { return readBool(kRingOnFocusClick, true); }
void AppSettings::setRingOnFocusClick(bool value) { writeBool(kRingOnFocusClick, value); }
bool AppSettings::captionOnFocusClick() const { return readBool(kCaptionOnFocusClick, true); }
void AppSettings::setCaptionOnFocusClick(bool value) {
  writeBoolAndPost(kCaptionOnFocusClick, value, std::nullopt);
}
bool AppSettings::notifHighlightEnabled() const { return readBool(kNotifHighlightEnabled, true); }
void AppSettings::setNotifHighlightEnabled(bool value) {
  writeBoolAndPost(kNotifHighlightEnabled, value, std::nullopt);
}

// ---- status colours

std::optional<Color> AppSettings::userColor(SessionStatus status) const {
  auto text = defaults_.getString(kRingColorPrefix + std::string(statusWord(status)));
  // Nothing stored means the user chose no colour; picking the default is left to the caller.
  if (!text) return std::nullopt;
  return colorFromHex(*text);
}

void AppSettings::setUserColor(const std::optional<Color>& color, SessionStatus status) {
  // Takes the path of the plural setter, so a single colour is stored and announced in the same
  // way.
  setUserColors({{status, color}});
}

void AppSettings::setUserColors(const std::map<SessionStatus, std::optional<Color>>& colors) {
  // A status mapped to no colour loses its stored one, and a status absent from the map is left
  // unchanged.
  for (const auto& [status, color] : colors) {
    const std::string key = kRingColorPrefix + std::string(statusWord(status));
    if (color) {
      (void)defaults_.set(key, hexString(*color));
    } else {
      (void)defaults_.remove(key);
    }
  }
  // Posted once after all writes, so a listener never sees half of a set of colours, and changing
  // six of them causes one notification.
  postDidChange(DisplayKey::statusColors);
}

// ---- attention, jumping, usage probe

bool AppSettings::autoJumpNextNeeds() const { return readBool(kAutoJumpNextNeeds, true); }
// The setters in this section, up to the usage probe, write without posting, so a change is
// noticed when the value is next read.
void AppSettings::setAutoJumpNextNeeds(bool value) { writeBool(kAutoJumpNextNeeds, value); }
bool AppSettings::idleAutoJump() const { return readBool(kIdleAutoJump, true); }
void AppSettings::setIdleAutoJump(bool value) { writeBool(kIdleAutoJump, value); }

std::int64_t AppSettings::idleAutoJumpSeconds() const {
  auto value = defaults_.getInt(kIdleAutoJumpSeconds);
  if (!value) return kIdleAutoJumpSecondsDefault;
  const auto& choices = idleAutoJumpChoices;
  // A number that is not among the offered choices gives the default of 15, not the nearest
  // choice.
  if (std::find(choices.begin(), choices.end(), *value) == choices.end()) {
    return kIdleAutoJumpSecondsDefault;
  }
  return *value;
}

void AppSettings::setIdleAutoJumpSeconds(std::int64_t value) {
  (void)defaults_.set(kIdleAutoJumpSeconds, value);  // unchecked; reading whitelists
}

bool AppSettings::usageProbeEnabled() const { return readBool(kUsageProbeEnabled, true); }
void AppSettings::setUsageProbeEnabled(bool value) { writeBool(kUsageProbeEnabled, value); }

// ---- project icons

void AppSettings::setCustomIcon(const std::optional<std::string>& emoji, std::string_view cwd) {
  icons_.setCustomIcon(emoji, cwd);
  // The icon store is changed first, so listeners that redraw on this find the new icon. The post
  // happens whether or not the icon differs from the one before.
  postDidChange(std::nullopt);
}

void AppSettings::setCustomIconImage(std::string_view file, std::string_view cwd) {
  icons_.setCustomIconImage(file, cwd);
  postDidChange(std::nullopt);
}

// No emoji stands for removal, and going through the setter brings the notification along.
void AppSettings::removeCustomIcon(std::string_view cwd) { setCustomIcon(std::nullopt, cwd); }

}  // namespace gp
