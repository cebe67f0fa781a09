#pragma once
// A row cell that can be dragged names the part a drag starts from (a
// header's badge, a session row's rail); a press anywhere else is a click.
namespace gp {

class View;

class HandleProviding {
 public:
  virtual ~HandleProviding() = default;
  virtual View& dragHandle() = 0;
};

}  // namespace gp
