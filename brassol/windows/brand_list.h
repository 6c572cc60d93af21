#pragma once
// The brand list window that BrowseMarcas and SelectMarcas both open: one window procedure with
// the values in which the two differ (name, window layout, control numbers, the select button).
//
// Runs on the calling thread; see browse_marcas.h and select_marcas.h for what the windows do.

#include "runtime/window_decl.h"

namespace brassol {

struct BrandListVariant {
  const char* procedure;       // the name told to GlobalErrors
  rt::WindowDecl (*window)();  // the window structure
  int browse, view, insert, change, del, close;
  int select;  // the select button (0: none)
};

// The window structure both lists share: title, size, font, help and the list's format; the
// variant adds its controls.
rt::WindowDecl BrandListWindow();
rt::ControlDecl BrandList(int feq);  // "?BROWSE:1" at its place, with its format and status

// Opens the window, runs it until it closes and leaves the response in GlobalResponse.
void RunBrandList(const BrandListVariant& variant);

}  // namespace brassol
