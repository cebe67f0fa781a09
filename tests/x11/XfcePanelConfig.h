#pragma once
// XFCE's panel settings for the tests and benches that start it: one panel
// along the top (or the bottom), `height` pixels high, holding the
// plugins named, left to right.
#include <string>
#include <vector>

namespace gp::x11test {

inline std::string xfcePanelConfig(const std::vector<std::string>& plugins, int height, bool atBottom = false) {
  // The panel's snap position: 6 is the top-left corner, 8 the bottom-left;
  // at full length either runs along the whole edge.
  const std::string position = atBottom ? "p=8;x=0;y=0" : "p=6;x=0;y=0";
  std::string ids, entries;
  for (std::size_t i = 0; i < plugins.size(); ++i) {
    const std::string id = std::to_string(i + 1);
    ids += "<value type=\"int\" value=\"" + id + "\"/>";
    entries += "    <property name=\"plugin-" + id + "\" type=\"string\" value=\"" + plugins[i] + "\"/>\n";
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<channel name=\"xfce4-panel\" version=\"1.0\">\n"
         "  <property name=\"configver\" type=\"int\" value=\"2\"/>\n"
         "  <property name=\"panels\" type=\"array\">\n"
         "    <value type=\"int\" value=\"1\"/>\n"
         "    <property name=\"panel-1\" type=\"empty\">\n"
         "      <property name=\"position\" type=\"string\" value=\"" + position + "\"/>\n"
         "      <property name=\"length\" type=\"uint\" value=\"100\"/>\n"
         "      <property name=\"position-locked\" type=\"bool\" value=\"true\"/>\n"
         "      <property name=\"size\" type=\"uint\" value=\"" + std::to_string(height) + "\"/>\n"
         "      <property name=\"plugin-ids\" type=\"array\">" + ids + "</property>\n"
         "    </property>\n"
         "  </property>\n"
         "  <property name=\"plugins\" type=\"empty\">\n" + entries +
         "  </property>\n"
         "</channel>\n";
}

inline std::string xfcePanelConfig(const std::string& plugin, int height, bool atBottom = false) {
  return xfcePanelConfig(std::vector<std::string>{plugin}, height, atBottom);
}

}  // namespace gp::x11test
