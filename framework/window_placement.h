#pragma once
// A window's placement as the INI manager keeps it (fw::WindowPlacement, dialog units), taken
// from an open window and given to a window structure before it opens.
//
// Giving the placement to the structure rather than to the open window means the window is first
// shown where it is to stay: it never appears at the system's place and then jumps. A window that
// keeps its placement reads it into its structure before Open and writes PlacementOf(window) when
// it closes. PlacementOf reports the window's normal position and size also while it is
// maximized or minimized (the flags say so), so that restoring it later comes back to them.
// Threads: PlacementOf on the window's own thread; ApplyPlacement on any thread (values only).

#include "framework/ini_class.h"
#include "runtime/window.h"
#include "runtime/window_decl.h"

namespace fw {

// The open window's placement; a closed window gives an empty placement.
WindowPlacement PlacementOf(const rt::Window& window);

// Sets the structure's position, size and maximized state from `placement`. A window is never
// opened minimized, whatever `placement` says: it opens at its place instead.
void ApplyPlacement(const WindowPlacement& placement, rt::WindowDecl& decl);

}  // namespace fw
