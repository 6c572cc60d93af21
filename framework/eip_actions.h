#pragma once
// The codes of in-list editing, named once: the action codes that column editors return to the
// in-list editor (BrowseEIPManager), the bits of a browse's action bytes (ArrowAction,
// EnterAction, TabAction, FocusLossAction) and the values of its in-list DeleteAction. Plain
// constants: usable from any thread.

#include <cstdint>

namespace fw {

// Action codes: what a column editor's TakeEvent asks the in-list editor to do (TakeAccepted
// passes the code on, or refuses the value with Level_Notify).
inline constexpr int EditAction_None = 0;        // nothing
inline constexpr int EditAction_Next = 1;        // Tab: next column; past the last one, TabAction
inline constexpr int EditAction_Previous = 2;    // Shift+Tab: previous editable column
inline constexpr int EditAction_Complete = 3;    // Enter: complete the row by EnterAction
inline constexpr int EditAction_Cancel = 4;      // Esc: discard the row's changes (a new row goes)
inline constexpr int EditAction_Down = 5;        // Down: complete by ArrowAction, then the next row
inline constexpr int EditAction_Up = 6;          // Up: complete by ArrowAction, then the row above
inline constexpr int EditAction_LookupDone = 7;  // a lookup was done: the cell stays open
// Any code above these does nothing and leaves the cell open; an editor that refuses the value
// typed returns this one.
inline constexpr int EditAction_Refused = 8;

// Action bytes: bits 0-2 say how a row is completed, bits 3 and 4 what follows.
inline constexpr std::uint8_t RowAction_Default = 0;      // save (ask for Tab past the last column)
inline constexpr std::uint8_t RowAction_Save = 1;         // save without asking
inline constexpr std::uint8_t RowAction_Discard = 2;      // discard the row's changes
inline constexpr std::uint8_t RowAction_Ask = 4;          // ask Msg_SaveRecord (Yes, No, Cancel)
inline constexpr std::uint8_t RowAction_HowMask = 7;      // bits 0-2
inline constexpr std::uint8_t RowAction_CarryOn = 8;      // then edit the next or previous row
inline constexpr std::uint8_t RowAction_SameColumn = 16;  // arrows: in the same column

// The in-list editor's DeleteAction.
inline constexpr std::uint8_t RowDelete_AtOnce = 1;  // delete without a question
inline constexpr std::uint8_t RowDelete_Never = 2;   // do not delete
// Ask Msg_ConfirmDelete first (as any other value).
inline constexpr std::uint8_t RowDelete_Ask = 4;

}  // namespace fw
