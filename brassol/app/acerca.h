#pragma once
// Acerca: Brassol's About window, a borderless grey window with the program's title in two large
// lines over a bar and a few lines about the program below it. It closes at once when it is
// clicked anywhere (left, right or double click, on its texts and panels too), when the user
// turns to another window (a click on the frame, its title bar or its menu), or by itself after
// 7 seconds. It keeps nothing in the INI file and leaves the window's outcome in GlobalResponse.
//
// The frame starts it on a thread of its own; it opens no table. The window's controls by number,
// for code and tests.

#include "runtime/window_decl.h"

namespace brassol {

namespace acerca {
inline constexpr int STRING2 = 1;    // "Creando  Quillet "
inline constexpr int LINE1 = 2;      // first line below the bar
inline constexpr int STRING2_2 = 3;  // "Desde el Dicionario "
inline constexpr int LINE2 = 4;      // further lines below the bar
inline constexpr int LINE3 = 5;
inline constexpr int LINE4 = 6;
inline constexpr int LINE5 = 7;
inline constexpr int BACKGROUND = 8;  // panel covering the whole window
inline constexpr int TEXT_FRAME = 9;  // panel framing the texts
inline constexpr int BAR = 10;        // panel under the two title lines
// The timer that closes the window, in hundredths of a second.
inline constexpr int kCloseTimer = 700;
}  // namespace acerca

// The About window's structure (texts in Windows-1252).
rt::WindowDecl AcercaDecl();

void Acerca();

}  // namespace brassol
