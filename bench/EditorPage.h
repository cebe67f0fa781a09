#pragma once
// The page the accessibility benchmarks open in Chromium, shaped like an
// editor's workbench.
#include <string>

namespace gp::bench {

// An editor-shaped page: `filler` plain elements around a terminal panel of
// `terminals` panes. The panel has an id, as in the tests' page: Chromium
// leaves plain elements without one out of its tree.
inline std::string editorPage(int filler, int terminals) {
  std::string html =
      "<!DOCTYPE html><html><head><meta charset='utf-8'><title>bench</title><style>"
      "body{margin:0;font:11px monospace}.row{height:2px;overflow:hidden}"
      ".terminal-groups-container{display:flex;height:300px}.terminal-wrapper{flex:1;position:relative;margin:4px}"
      ".xterm-helper-textarea{position:absolute;left:0;top:0;width:8px;height:16px;opacity:0}</style></head><body>"
      "<div class='terminal-groups-container' id='terminals'>";
  for (int i = 1; i <= terminals; ++i) {
    const std::string n = std::to_string(i);
    html += "<div class='terminal-wrapper' id='w" + n + "'><div class='xterm'><textarea class='xterm-helper-textarea' id='t" +
            n + "' aria-label='Terminal " + n + ", project" + n + " run command: x'></textarea><div>$</div></div></div>";
  }
  html += "</div><div class='editor'>";
  for (int i = 0; i < filler; ++i) html += "<div class='row'><span>line " + std::to_string(i) + "</span></div>";
  html += "</div><script>addEventListener('load',()=>document.getElementById('t1').focus())</script></body></html>";
  return html;
}

}  // namespace gp::bench
