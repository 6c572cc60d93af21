#pragma once
// BrandEditClass: the column editor of the brand cell of the brand lists (BrowseMarcas,
// SelectMarcas): an entry over the cell, as the framework's EditEntryClass, that refuses to leave
// an existing brand blank. MAR:MarcaKey leaves blank brands out, so a brand cleared to blank
// would vanish from the list and could never be reached again: the user is told so and the row
// stays open (Esc gives the stored brand back). A new row left blank is the in-list editor's to
// drop.
//
// Thread rule: the window's thread.

#include "framework/browse_eip_manager.h"
#include "framework/edit_entry_class.h"

namespace brassol {

inline constexpr const char* kBlankBrandCaption = "Blank Brand";
inline constexpr const char* kBlankBrandText =
    "A brand cannot be left blank: it would no longer be listed.|Type a brand, or press Esc to "
    "keep "
    "the stored one.";

class BrandEditClass : public fw::EditEntryClass {
 public:
  explicit BrandEditClass(const fw::BrowseEIPManager& editor) : editor_(editor) {}
  // The framework's TakeAccepted; then Level_Notify (refused, after the message) for a blank
  // brand on a row that already exists.
  int TakeAccepted(int action) override;

 private:
  const fw::BrowseEIPManager& editor_;
};

}  // namespace brassol
