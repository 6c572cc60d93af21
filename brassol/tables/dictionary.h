#pragma once
// Brassol's data dictionary per thread: the four table managers of the calling thread, the
// references the windows use to reach them, and the procedures that build and remove them.
//
//   DctInit      makes the file manager and relation manager of PRODUCTOS, then those of MARCAS,
//                sets the Relate_ references and runs FilesInit.
//   FilesInit    initialises the relation managers of PRODUCTOS and MARCAS (each first
//                initialises its file manager, which sets the table's Access_ reference).
//   DctKill      kills and frees the relation managers of PRODUCTOS and MARCAS (each kills and
//                frees its file manager); every reference is null afterwards.
//   ReleaseThreadTables  releases the thread's instances of MARCAS and PRODUCTOS (after DctKill;
//                it runs DctKill itself when managers are still there).
//
// Nothing here opens or creates a file: keys and file settings are registered on a table's
// first use in the thread. The two tables are not related: no relation is registered. Every
// function works on the calling thread's objects only.

#include "framework/error_class.h"
#include "framework/file_manager.h"
#include "framework/relation_manager.h"

namespace brassol {

// The managers of the calling thread as the windows use them (null outside DctInit..DctKill).
extern thread_local fw::FileManager* Access_MARCAS;
extern thread_local fw::FileManager* Access_PRODUCTOS;
extern thread_local fw::RelationManager* Relate_MARCAS;
extern thread_local fw::RelationManager* Relate_PRODUCTOS;

void DctInit();
void FilesInit();
void DctKill();
void ReleaseThreadTables();

}  // namespace brassol
