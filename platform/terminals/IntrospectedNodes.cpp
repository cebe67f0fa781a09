#include "platform/terminals/IntrospectedNodes.h"

#include <cctype>

namespace gp::terminals {

std::vector<std::string> childNodeNames(const std::string& xml) {
  // Introspection data nests one level here: the root <node> holds
  // <interface> elements and empty <node name="…"/> elements for its
  // children. Only names made of letters, digits and "_" count (an object
  // path's element).
  std::vector<std::string> names;
  size_t at = xml.find("<node");
  if (at == std::string::npos) return names;
  for (at = xml.find("<node", at + 5); at != std::string::npos; at = xml.find("<node", at + 5)) {
    size_t end = xml.find('>', at);
    if (end == std::string::npos) break;
    std::string element = xml.substr(at, end - at);
    size_t name = element.find("name=\"");
    if (name == std::string::npos) continue;
    name += 6;
    size_t close = element.find('"', name);
    if (close == std::string::npos) continue;
    std::string value = element.substr(name, close - name);
    bool plain = !value.empty();
    for (char c : value) plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
    if (plain) names.push_back(value);
  }
  return names;
}

}  // namespace gp::terminals
