/*
 * Turns hot key registrations into sway bindings and sway's binding events back into callbacks.
 * Each binding's command carries our process id and the registration's id, so an event can be
 * matched to its entry without comparing combinations. The entries also keep key code and
 * modifiers, from which the combination is worked out again when the layout changes. Requests to
 * sway are made at once, while callbacks are posted to the loop.
 */
#include "platform/wayland/sway/SwayHotKeys.h"

#include <cerrno>
#include <charconv>

#include "platform/foundation/MainLoop.h"
#include "platform/wayland/KeyNames.h"
#include "platform/wayland/sway/SwayKeyNames.h"

namespace gp::sway {

namespace {
// Shared by bind() and unbind(), so that both name a binding with the same flags. With it a held
// key runs the binding once.
constexpr const char* kBindFlags = "--no-repeat ";

// The pid and id in a binding's "nop glimmerpod <pid>:<id>"; none for
// bindings of others.
std::optional<std::pair<pid_t, HotKeyId>> ourBinding(const std::string& command) {
  // For "nop glimmerpod 4242:7" the rest is "4242:7" with the colon at 4, giving process 4242 and
  // id 7. Both numbers must fill their part entirely, so "4242:7x" is not ours.
  const std::string head = std::string(kBindingCommand) + " ";
  if (command.rfind(head, 0) != 0) return std::nullopt;
  std::string_view rest(command);
  rest.remove_prefix(head.size());
  const size_t colon = rest.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  long pid = 0;
  HotKeyId id = 0;
  auto a = std::from_chars(rest.data(), rest.data() + colon, pid);
  auto b = std::from_chars(rest.data() + colon + 1, rest.data() + rest.size(), id);
  if (a.ec != std::errc() || b.ec != std::errc() || a.ptr != rest.data() + colon ||
      b.ptr != rest.data() + rest.size())
    return std::nullopt;
  return std::pair{static_cast<pid_t>(pid), id};
}

// The combination a binding event names: its modifiers and its key.
std::optional<std::string> pressedCombination(const nlohmann::json& binding) {
  auto symbol = binding.find("symbol");
  if (symbol == binding.end() || !symbol->is_string()) return std::nullopt;
  // Modifiers "Mod4" and "Shift" with the symbol "x" give "Mod4+Shift+x".
  std::string out;
  if (auto mods = binding.find("event_state_mask"); mods != binding.end() && mods->is_array())
    for (const auto& m : *mods)
      if (m.is_string()) out += m.get<std::string>() + "+";
  return out + symbol->get<std::string>();
}
}  // namespace

SwayHotKeys::SwayHotKeys(MainLoop& loop, std::shared_ptr<SwayRequests> ipc, Options options)
    : loop_(loop), ipc_(std::move(ipc)), options_(std::move(options)) {
  // Read once, here. If sway does not answer, the set stays empty and no combination is refused as
  // taken by the configuration.
  if (auto config = ipc_->requestJson(Message::GetConfig); config && config->is_object())
    configured_ = boundCombinations(config->value("config", std::string()));
}

SwayHotKeys::~SwayHotKeys() {
  // First, so a press already posted to the loop finds no object and is dropped.
  weak_.invalidateWeakPtrs();
  for (const auto& [id, binding] : bindings_) unbind(binding.combination);
}

Expected<HotKeyId> SwayHotKeys::registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                               std::function<void()> onPress) {
  auto key = keyName(keyCode);
  if (!key) return makeError("no key for key code " + std::to_string(keyCode), EINVAL);
  const std::string combo = combination(modifiers, *key);
  // Compared in normalized form, the form configured_ is kept in; sway is sent the combination as
  // it was built.
  const std::string normal = normalizedCombination(combo);
  for (const auto& [id, binding] : bindings_)
    if (normalizedCombination(binding.combination) == normal) return makeError("the combination is taken", EBUSY);
  if (configured_.contains(normal)) return makeError("the combination is taken by another application", EBUSY);
  const HotKeyId id = nextId_++;
  // Binding a combination sway has already replaces the old binding, so one
  // left by an earlier run of ours is not doubled.
  if (auto bound = bind(combo, id); !bound) return bound.error();
  // Stored only after sway has accepted the binding, so a refused one leaves no entry behind. Its
  // id is used up all the same.
  bindings_[id] = Binding{combo, keyCode, modifiers, std::move(onPress)};
  return id;
}

Expected<void> SwayHotKeys::bind(const std::string& combo, HotKeyId id) {
  // For "Mod4+x", process 4242 and id 7 this sends "bindsym --no-repeat Mod4+x nop glimmerpod
  // 4242:7".
  return ipc_->command("bindsym " + std::string(kBindFlags) + combo + " " + kBindingCommand + " " +
                       std::to_string(options_.pid) + ":" + std::to_string(id));
}

void SwayHotKeys::setLayout(std::shared_ptr<const wayland::XkbLayoutKeys> layout) {
  options_.layout = std::move(layout);
  for (auto& [id, binding] : bindings_) {
    auto key = keyName(binding.keyCode);
    // A key that has no name now, not even a US one, keeps the binding it has.
    if (!key) continue;
    const std::string combo = combination(binding.modifiers, *key);
    if (combo == binding.combination) continue;
    unbind(binding.combination);
    // Bound under the same id, so the caller's id and callback stay valid across layouts.
    if (bind(combo, id)) binding.combination = combo;
  }
}

std::optional<std::string> SwayHotKeys::keyName(std::uint32_t keyCode) const {
  // The fallback is for each key: one that the layout cannot name still gets its US name.
  if (options_.layout)
    if (auto name = options_.layout->keysymName(keyCode)) return name;
  auto us = wayland::keyNameFor(keyCode);
  if (!us) return std::nullopt;
  return std::string(us->keysym);
}

void SwayHotKeys::unregisterHotKey(HotKeyId id) {
  auto it = bindings_.find(id);
  if (it == bindings_.end()) return;
  unbind(it->second.combination);
  bindings_.erase(it);
}

void SwayHotKeys::unbind(const std::string& combination) {
  (void)ipc_->command("unbindsym " + std::string(kBindFlags) + combination);
}

void SwayHotKeys::handleBinding(const nlohmann::json& body) {
  // Only "run" means that a binding was pressed.
  if (!body.is_object() || body.value("change", std::string()) != "run") return;
  auto binding = body.find("binding");
  if (binding == body.end() || !binding->is_object()) return;
  auto ours = ourBinding(binding->value("command", std::string()));
  if (!ours) return;
  if (ours->first != options_.pid) {
    // Left by a run that is gone: it does nothing now, and goes.
    if (auto combo = pressedCombination(*binding)) unbind(*combo);
    return;
  }
  // Posted, so a registration ended before the press is handled drops it.
  loop_.async(weak_.bind([id = ours->second](SwayHotKeys& keys) {
    auto it = keys.bindings_.find(id);
    if (it != keys.bindings_.end() && it->second.onPress) it->second.onPress();
  }));
}

}  // namespace gp::sway
