#pragma once
// The names a screen reader says for a window's controls, from the window's model: an entry (or
// combo, spin, multi-line text) is named by the prompt that stands before it (the prompt whose
// mnemonic leads to it, without its closing ':'), a list by its first column's header (else the tab
// it lies on, else the window's title), a control over a list's cell by that column's header; a
// button, check box, radio button or tab by its own text. Mnemonic marks ('&') are left out. Pure:
// any thread.

#include <QString>
#include <map>

#include "runtime/frontend.h"

namespace uiqt {

// Every named control of `view`, by its control number; a control with nothing to say by is
// left out.
std::map<int, QString> accessibleNames(const rt::WindowView& view);

// A caption as said aloud: '&' marks left out ("&&" is one '&'), spaces trimmed.
QString spokenCaption(const std::string& cp1252);

}  // namespace uiqt
