#pragma once
// The installer's language: Chinese when the user's first preferred language is
// Chinese, English otherwise. Unlike the app it has no language setting.
#include <string>
#include <string_view>
#include <vector>

namespace gp {
class Environment;
}

namespace gp::installer {

class ILang {
 public:
  explicit ILang(bool isZH) : isZH_(isZH) {}
  // The first entry decides; an empty list reads as English.
  static ILang fromPreferredLanguages(const std::vector<std::string>& languages);
  static ILang fromEnvironment(const Environment& env);

  bool isZH() const { return isZH_; }
  // Every text the user sees passes through here, Chinese first.
  std::string L(std::string_view zh, std::string_view en) const {
    return std::string(isZH_ ? zh : en);
  }

 private:
  bool isZH_;
};

}  // namespace gp::installer
