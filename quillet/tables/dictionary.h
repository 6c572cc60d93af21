#pragma once
// Quillet's data dictionary per thread: the managers of CABECERA, ITEMS and ARTICULO (in that
// order) over the framework's table dictionary (framework/table_managers.h).
//
//   DctInit      makes the managers of CABECERA, ITEMS and ARTICULO (file manager, then relation
//                manager, in that order), sets the Relate_ references and runs FilesInit.
//   FilesInit    initialises the relation managers of CABECERA, ITEMS and ARTICULO (each first
//                initialises its file manager, which sets the table's Access_ reference).
//   DctKill      kills and frees the relation managers of CABECERA, ITEMS and ARTICULO (each
//                kills and frees its file manager); every reference and hidden pointer is null.
//   ReleaseThreadTables  releases the thread's instances of the three tables (after DctKill; it
//                runs DctKill itself when managers are still there).
//
// Nothing here opens or creates a file: keys and file settings are registered on a table's first
// use in the thread, relations on a relation manager's first need. Everything is per thread:
// each function works on the calling thread's objects only. The managers report to the framework's
// table error manager (fw::TableErrors), which the start-up sets to GlobalErrors.

#include "quillet/tables/articulo.h"
#include "quillet/tables/cabecera.h"
#include "quillet/tables/items.h"

namespace quillet {

void DctInit();
void FilesInit();
void DctKill();
void ReleaseThreadTables();

}  // namespace quillet
