/*
 * Keeps modal sessions as a stack. Each run pushes an entry and stays in the loop until that entry
 * has a response or is gone from the stack.
 */
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace gp {

ModalResponse Application::runModal(Window& window) {
  modal_.push_back({&window, std::nullopt});
  // The depth identifies this session, so a nested run that ends above it does not end this one.
  size_t depth = modal_.size();
  window.makeKeyAndOrderFront();
  loop().runModal([this, depth] { return modal_.size() < depth || modal_[depth - 1].response.has_value(); });
  ModalResponse response = modalresponse::kAbort;
  if (modal_.size() >= depth) {
    response = modal_[depth - 1].response.value_or(modalresponse::kAbort);
    modal_.resize(depth - 1);
  }
  return response;
}

void Application::stopModal(ModalResponse response) {
  for (auto it = modal_.rbegin(); it != modal_.rend(); ++it) {
    if (it->response) continue;
    it->response = response;
    loop().stopModal();
    return;
  }
}

Window* Application::modalWindow() const {
  for (auto it = modal_.rbegin(); it != modal_.rend(); ++it)
    if (!it->response) return it->window;
  return nullptr;
}

}  // namespace gp
