#pragma once
// The brand table MARCAS (prefix MAR): its record layout, its declaration in the record store
// (file MARCAS.TPS; CREATE, THREAD and OEM: its text lies in the OEM character set in the file and
// is converted on every read and write), the calling thread's record buffer and table instance,
// and its managers Hide_Access_MARCAS and Hide_Relate_MARCAS (framework/table_managers.h says what
// they do). MARCAS is related to no table: a product's brand is a copy of a brand's name.

#include <cstddef>
#include <memory>

#include "framework/table_managers.h"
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

// The table for the framework's managers.
struct MARCAS_Table {
  static const store::TableDef& def();
  static MARCAS& buffer();
  static constexpr fw::TableKey keys[] = {{MAR_MarcaKey, "MAR:MarcaKey", 0}};
  static fw::TableRefs<MARCAS_Table> refs();
};
using Hide_Access_MARCAS = fw::HideAccess<MARCAS_Table>;
using Hide_Relate_MARCAS = fw::HideRelate<MARCAS_Table>;

// The calling thread's record buffer (MAR:MARCAS is MAR.MARCAS), managers (null outside
// DctInit..DctKill) and their owners.
extern thread_local MARCAS MAR;
extern thread_local fw::FileManager* Access_MARCAS;
extern thread_local fw::RelationManager* Relate_MARCAS;
extern thread_local std::unique_ptr<Hide_Access_MARCAS> Access_MARCAS_Owner;
extern thread_local std::unique_ptr<Hide_Relate_MARCAS> Relate_MARCAS_Owner;

// The declaration. Read-only; safe from any thread.
inline const store::TableDef& MARCAS_Def() { return MARCAS_Table::def(); }
// The calling thread's instance of the table, made on first use (nothing is opened).
inline store::File& MARCAS_File() { return fw::ThreadTable<MARCAS_Table>::get(); }
// Releases the calling thread's instance (closing it when open); the next use makes a new one.
inline void MARCAS_Release() { fw::ThreadTable<MARCAS_Table>::release(); }

}  // namespace brassol
