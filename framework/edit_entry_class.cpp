/*
 * Makes a plain entry over the cell, with the column's display picture.
 */
#include "framework/edit_entry_class.h"

namespace fw {

int EditEntryClass::CreateControl() {
  return MakeCellControl(rt::ControlDecl::entry(0, ColumnPicture()));
}

}  // namespace fw
