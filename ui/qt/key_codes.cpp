/*
 * Translates Qt key events into the runtime's key codes and classifies those codes for entry
 * fields. runtimeKeyCode turns letters, digits, function keys and a fixed set of navigation keys
 * into a virtual-key number, then adds the modifier bits. entryKeyRole reads those bits back to
 * decide whether an entry field types the key, edits with it or only reports it.
 */
#include "ui/qt/key_codes.h"

namespace uiqt {

std::optional<int> runtimeKeyCode(int qt_key, Qt::KeyboardModifiers mods) {
  int vk = 0;
  bool shift = mods & Qt::ShiftModifier;
  // Qt's letter and digit key values are contiguous, so the offset from Key_A maps Key_C to 'C'
  // (67).
  if (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) {
    vk = 'A' + (qt_key - Qt::Key_A);
  } else if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) {
    vk = '0' + (qt_key - Qt::Key_0);
  } else if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F24) {
    // Key_F1 to Key_F24 are contiguous, so F5 becomes 112 + 4 = 116.
    vk = key::kF1 + (qt_key - Qt::Key_F1);
  } else {
    switch (qt_key) {
      case Qt::Key_Backspace: vk = key::kBackspace; break;
      case Qt::Key_Tab: vk = key::kTab; break;
      // Qt reports Shift+Tab as Key_Backtab; folding it back into Tab with Shift gives 9 + 256 =
      // 265.
      case Qt::Key_Backtab:
        vk = key::kTab;
        shift = true;
        break;
      case Qt::Key_Return:
      case Qt::Key_Enter: vk = key::kEnter; break;
      case Qt::Key_Escape: vk = key::kEsc; break;
      case Qt::Key_Space: vk = key::kSpace; break;
      case Qt::Key_PageUp: vk = key::kPageUp; break;
      case Qt::Key_PageDown: vk = key::kPageDown; break;
      case Qt::Key_End: vk = key::kEnd; break;
      case Qt::Key_Home: vk = key::kHome; break;
      case Qt::Key_Left: vk = key::kLeft; break;
      case Qt::Key_Up: vk = key::kUp; break;
      case Qt::Key_Right: vk = key::kRight; break;
      case Qt::Key_Down: vk = key::kDown; break;
      case Qt::Key_Insert: vk = key::kInsert; break;
      case Qt::Key_Delete: vk = key::kDelete; break;
      default: return std::nullopt;
    }
  }
  int code = vk;
  // Example: Ctrl+Shift+Left is 37 + 256 + 512 = 805.
  if (shift) code += key::kShift;
  if (mods & Qt::ControlModifier) code += key::kCtrl;
  if (mods & Qt::AltModifier) code += key::kAlt;
  return code;
}

std::optional<int> runtimeKeyCode(const QKeyEvent& ev) {
  return runtimeKeyCode(ev.key(), ev.modifiers());
}

KeyRole entryKeyRole(int code) {
  // The low byte is the virtual-key number because every modifier bit is 256 or above. Shift is
  // never checked here, so Shift+Left has the same role as Left.
  const int vk = code & 0xFF;
  const bool ctrl = code & key::kCtrl, alt = code & key::kAlt;
  if (vk == key::kLeft || vk == key::kRight || vk == key::kHome || vk == key::kEnd ||
      vk == key::kDelete || vk == key::kBackspace) {
    return alt ? KeyRole::Command : KeyRole::Editing;
  }
  const bool letter_or_digit = (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9');
  if ((letter_or_digit || vk == key::kSpace) && !alt) {
    if (!ctrl) return KeyRole::Typing;
    // The field's own clipboard and undo keys; any other Ctrl+letter (Ctrl+H ...) is a command.
    if (vk == 'C' || vk == 'V' || vk == 'X' || vk == 'A' || vk == 'Z') return KeyRole::Editing;
  }
  return KeyRole::Command;
}

}  // namespace uiqt
