#pragma once
// Brassol's data dictionary per thread: the managers of PRODUCTOS and MARCAS (in that order) over
// the framework's table dictionary (framework/table_managers.h).
//
//   DctInit      makes the file manager and relation manager of PRODUCTOS, then those of MARCAS,
//                sets the Relate_ references and runs FilesInit.
//   FilesInit    initialises the relation managers of PRODUCTOS and MARCAS (each first
//                initialises its file manager, which sets the table's Access_ reference).
//   DctKill      kills and frees the relation managers of PRODUCTOS and MARCAS (each kills and
//                frees its file manager); every reference and hidden pointer is null afterwards.
//   ReleaseThreadTables  releases the thread's instances of MARCAS and PRODUCTOS, in this order
//                (after DctKill; it runs DctKill itself when managers are still there).
//
// Nothing here opens or creates a file: keys and file settings are registered on a table's first
// use in the thread. The two tables are not related. Every function works on the calling
// thread's objects only. The managers report to the framework's table error manager
// (fw::TableErrors), which the start-up sets to GlobalErrors.

#include "brassol/tables/marcas.h"
#include "brassol/tables/productos.h"

namespace brassol {

void DctInit();
void FilesInit();
void DctKill();
void ReleaseThreadTables();

}  // namespace brassol
