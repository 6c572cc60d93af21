#pragma once
// The invoice header table CABECERA (prefix CAB): its record layout, its declaration in the
// record store, the calling thread's record buffer and table instance, and its managers
// Hide_Access_CABECERA and Hide_Relate_CABECERA (framework/table_managers.h says what they do).

#include <cstddef>
#include <cstdint>
#include <memory>

#include "framework/table_managers.h"
#include "runtime/decimal.h"
#include "store/file.h"
#include "store/table_def.h"

namespace quillet {

#pragma pack(push, 1)
struct CABECERA {
  std::uint16_t IDCABECERA;       // invoice number, auto-numbered
  std::int32_t FECHA;             // invoice date (runtime day number)
  rt::PackedDecimal<4, 2> TOTAL;  // sum of the invoice's line totals
};
#pragma pack(pop)
static_assert(sizeof(CABECERA) == 10);
static_assert(offsetof(CABECERA, IDCABECERA) == 0 && offsetof(CABECERA, FECHA) == 2 &&
              offsetof(CABECERA, TOTAL) == 6);

// Keys (indexes into the declaration's keys).
inline constexpr int CAB_POR_IDCABECERA = 0;  // IDCABECERA: primary, opt, nocase
inline constexpr int CAB_POR_FECHA = 1;       // FECHA: dup, opt, nocase

// The table for the framework's managers. Relations, registered on first need: the header's lines
// (ITEMS by ITE:POR_IDCABECERAYNORDEN, CAB:IDCABECERA = ITE:IDCABECERA), update none, delete
// cascade.
struct CABECERA_Table {
  static const store::TableDef& def();  // file CABECERA.TPS, CREATE and THREAD
  static CABECERA& buffer();
  static constexpr fw::TableKey keys[] = {{CAB_POR_IDCABECERA, "Por IDCabecera", 1},
                                          {CAB_POR_FECHA, "Por Fecha", 0}};
  static fw::TableRefs<CABECERA_Table> refs();
  static void relations(fw::RelationManager& self);
};
using Hide_Access_CABECERA = fw::HideAccess<CABECERA_Table>;
using Hide_Relate_CABECERA = fw::HideRelate<CABECERA_Table>;

// The calling thread's record buffer (CAB:FECHA is CAB.FECHA), managers (null outside
// DctInit..DctKill) and their owners.
extern thread_local CABECERA CAB;
extern thread_local fw::FileManager* Access_CABECERA;
extern thread_local fw::RelationManager* Relate_CABECERA;
extern thread_local std::unique_ptr<Hide_Access_CABECERA> Access_CABECERA_Owner;
extern thread_local std::unique_ptr<Hide_Relate_CABECERA> Relate_CABECERA_Owner;

// The declaration. Read-only; safe from any thread.
inline const store::TableDef& CABECERA_Def() { return CABECERA_Table::def(); }
// The calling thread's instance of the table, made on first use (nothing is opened).
inline store::File& CABECERA_File() { return fw::ThreadTable<CABECERA_Table>::get(); }
// Releases the calling thread's instance (closing it when open); the next use makes a new one.
inline void CABECERA_Release() { fw::ThreadTable<CABECERA_Table>::release(); }

}  // namespace quillet
