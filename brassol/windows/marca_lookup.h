#pragma once
// MarcaLookupClass: the column editor of the brand cell ("Marca") of BrowseProductos2: an entry
// with a drop button (fw::EditLookupClass) whose brand is looked up in MARCAS.
//
// AskLookup(pForce) reads the cell into the row's PRO:MARCA, copies it into MAR:MARCAS (its
// first 22 characters) and fetches that brand by MAR:MarcaKey without a message. A brand found
// with pForce off is accepted as it stands (EditAction_LookupDone). Otherwise (a missing brand, or
// the drop button) the brand picker SelectMarcas runs with SelectRecord, opening at the first
// brand at or after the text: a chosen brand goes into the cell (EditAction_LookupDone); a
// cancelled choice leaves the cell's text as it was (EditAction_None: the key that asked is
// ignored).
//
// Thread rule: the window's thread; it uses that thread's MARCAS buffer and Access_MARCAS.

#include "framework/edit_lookup_class.h"

namespace brassol {

class MarcaLookupClass : public fw::EditLookupClass {
 public:
  int AskLookup(bool pForce) override;
};

}  // namespace brassol
