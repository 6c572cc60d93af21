#pragma once
// The brand table MARCAS (prefix MAR): its record layout, its declaration in the record store
// (file MARCAS.TPS, CREATE, THREAD and OEM: its text is kept in the OEM character set in the file
// and converted on every read and write), and the calling thread's record buffer and table
// instance.

#include <cstddef>

#include "store/file.h"
#include "store/table_def.h"

namespace brassol {

#pragma pack(push, 1)
struct MARCAS {
  char MARCAS[22];  // brand name
};
#pragma pack(pop)
static_assert(sizeof(MARCAS) == 22);

// Keys (indexes into the declaration's keys).
inline constexpr int MAR_MarcaKey = 0;  // MARCAS: primary, opt, nocase (unique)

// The declaration. Read-only; safe from any thread.
const store::TableDef& MARCAS_Def();

// The calling thread's record buffer (MAR:MARCAS is MAR.MARCAS).
extern thread_local MARCAS MAR;

// The calling thread's instance of the table, made on first use (nothing is opened). Only the
// calling thread may use it.
store::File& MARCAS_File();
// Releases the calling thread's instance (closing it when open); the next use makes a new one.
void MARCAS_Release();

}  // namespace brassol
