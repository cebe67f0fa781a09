#pragma once
// XFCE's panel settings for the tests and benches that start it: one panel
// along the top (or the bottom), `height` pixels high, holding the one
// plugin named.
#include <string>

namespace gp::x11test {

inline std::string xfcePanelConfig(const std::string& plugin, int height, bool atBottom = false) {
  // The panel's snap position: 6 is the top-left corner, 8 the bottom-left;
  // at full length either runs along the whole edge.
  const std::string position = atBottom ? "p=8;x=0;y=0" : "p=6;x=0;y=0";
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
         "      <property name=\"plugin-ids\" type=\"array\"><value type=\"int\" value=\"1\"/></property>\n"
         "    </property>\n"
         "  </property>\n"
         "  <property name=\"plugins\" type=\"empty\">\n"
         "    <property name=\"plugin-1\" type=\"string\" value=\"" + plugin + "\"/>\n"
         "  </property>\n"
         "</channel>\n";
}

}  // namespace gp::x11test
