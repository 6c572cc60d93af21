#include "framework/window_placement.h"

namespace fw {

WindowPlacement PlacementOf(const rt::Window& window) {
  WindowPlacement p;
  if (!window.isOpen()) return p;
  const rt::Rect r = window.position();
  p.maximized = window.maximized();
  p.minimized = window.iconized();
  p.x = r.x;
  p.y = r.y;
  p.width = r.w;
  p.height = r.h;
  return p;
}

void ApplyPlacement(const WindowPlacement& placement, rt::WindowDecl& decl) {
  decl.at(placement.x, placement.y).size(placement.width, placement.height);
  // Never opened minimized: on a desktop without a taskbar a window that opens minimized cannot
  // be found (a frame closed minimized comes back at its place, maximized when it was).
  decl.maximized(placement.maximized);
}

}  // namespace fw
