#pragma once
// Main: Brassol's MDI application frame "Crear Quillet desde el dicionario a partit de cero" with
// its menu. It opens where it was when it last closed (position, size, maximized or minimized, as
// section "Main" of the INI file keeps them), in its normal 505 x 318 size at the system's place
// the first time, and runs until the user closes it ("E&xit" or the close box); then it writes its
// placement back and leaves the window's outcome in GlobalResponse. Right after it opens it starts
// the About window (Acerca) on a thread of its own.
//
// Every entry but the three of "&Tablas" carries a standard action that the runtime performs.
// "Productos" and "Marcas" start BrowseProductos and BrowseMarcas, each on a new thread with a
// 50000-byte stack, as many times as chosen; "Producto 2" calls BrowseProductos2 on the frame's
// own thread, so the frame takes no further menu command until that list closes.
//
// The frame's menus and entries by control number (negative: menu entries), for code and tests.
// Runs on the first program thread (called by the start-up procedure).

#include <cstddef>

#include "runtime/window_decl.h"

namespace brassol {

namespace appframe {
inline constexpr int MENUBAR = -1;
inline constexpr int FILEMENU = -2;
inline constexpr int PRINTSETUP = -3;
inline constexpr int EXIT = -4;
inline constexpr int EDITMENU = -5;
inline constexpr int CUT = -6;
inline constexpr int COPY = -7;
inline constexpr int PASTE = -8;
inline constexpr int BROWSEMENU = -9;
inline constexpr int BROWSEPRODUCTOS = -10;
inline constexpr int BROWSEMARCAS = -11;
inline constexpr int TABLASPRODUCTO2 = -12;
inline constexpr int WINDOWMENU = -13;
inline constexpr int TILE = -14;
inline constexpr int CASCADE = -15;
inline constexpr int ARRANGE = -16;
inline constexpr int HELPMENU = -17;
inline constexpr int HELPINDEX = -18;
inline constexpr int HELPSEARCH = -19;
inline constexpr int HELPONHELP = -20;
}  // namespace appframe

// The INI section that keeps the frame's placement (named after its procedure).
inline constexpr const char* kFrameSection = "Main";
// Stack size of the threads that "&Tablas" starts.
inline constexpr std::size_t kBrowseStack = 50000;

// The frame's window structure at its declared size and place (texts in Windows-1252).
rt::WindowDecl AppFrameDecl();

void Main();

}  // namespace brassol
