#pragma once
// One entry of a menu: a title with an action, or a separator. It may carry
// a key equivalent, a check state, an image, a tag, any represented object
// and a submenu. Main thread only.
#include <any>
#include <functional>
#include <memory>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/ui/Event.h"

namespace gp {

class Menu;

class MenuItem : public std::enable_shared_from_this<MenuItem> {
 public:
  enum class State { Off, On, Mixed };
  using Action = std::function<void(MenuItem&)>;

  MenuItem() = default;
  MenuItem(std::string title, Action action, std::string keyEquivalent = {});
  static std::shared_ptr<MenuItem> separator();

  const std::string& title() const { return title_; }
  void setTitle(std::string title) { title_ = std::move(title); }
  bool isSeparator() const { return separator_; }
  // With autoenabling, an item without an action is shown disabled.
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool on) { enabled_ = on; }
  bool isHidden() const { return hidden_; }
  void setHidden(bool on) { hidden_ = on; }
  State state() const { return state_; }
  void setState(State s) { state_ = s; }
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  const std::any& representedObject() const { return represented_; }
  void setRepresentedObject(std::any object) { represented_ = std::move(object); }
  template <typename T>
  const T* representedAs() const {
    return std::any_cast<T>(&represented_);
  }

  const Action& action() const { return action_; }
  void setAction(Action action) { action_ = std::move(action); }
  // Characters typed with the modifiers (Command by default) that choose the item.
  const std::string& keyEquivalent() const { return keyEquivalent_; }
  void setKeyEquivalent(std::string key) { keyEquivalent_ = std::move(key); }
  Modifiers keyEquivalentModifierMask() const { return keyModifiers_; }
  const std::shared_ptr<const Image>& image() const { return image_; }
  void setImage(std::shared_ptr<const Image> image) { image_ = std::move(image); }
  const std::string& toolTip() const { return toolTip_; }
  void setToolTip(std::string tip) { toolTip_ = std::move(tip); }
  const std::shared_ptr<Menu>& submenu() const { return submenu_; }
  void setSubmenu(std::shared_ptr<Menu> menu);
  bool hasSubmenu() const { return static_cast<bool>(submenu_); }

  // The menu holding the item, if any.
  Menu* menu() const { return menu_; }

 private:
  friend class Menu;
  std::string title_;
  bool separator_ = false;
  bool enabled_ = true;
  bool hidden_ = false;
  State state_ = State::Off;
  int tag_ = 0;
  std::any represented_;
  Action action_;
  std::string keyEquivalent_;
  Modifiers keyModifiers_ = modifier::kCommand;
  std::shared_ptr<const Image> image_;
  std::string toolTip_;
  std::shared_ptr<Menu> submenu_;
  Menu* menu_ = nullptr;
};

}  // namespace gp
