#pragma once
// The article table ARTICULO (prefix ART): its record layout, its declaration in the record store,
// the calling thread's record buffer and table instance, and its managers Hide_Access_ARTICULO and
// Hide_Relate_ARTICULO (framework/table_managers.h says what they do).

#include <cstddef>
#include <cstdint>
#include <memory>

#include "framework/table_managers.h"
#include "runtime/decimal.h"
#include "store/file.h"
#include "store/table_def.h"

namespace quillet {

#pragma pack(push, 1)
struct ARTICULO {
  std::uint16_t IDARTICULO;         // article number, auto-numbered
  char DESCRIPCION[30];             // description
  rt::PackedDecimal<4, 2> IMPORTE;  // unit price
};
#pragma pack(pop)
static_assert(sizeof(ARTICULO) == 36);
static_assert(offsetof(ARTICULO, IDARTICULO) == 0 && offsetof(ARTICULO, DESCRIPCION) == 2 &&
              offsetof(ARTICULO, IMPORTE) == 32);

// Keys (indexes into the declaration's keys).
inline constexpr int ART_POR_IDARTICULO = 0;   // IDARTICULO: primary, opt, nocase
inline constexpr int ART_POR_DESCRIPCION = 1;  // DESCRIPCION: dup, opt, nocase

// The table for the framework's managers. Relations, registered on first need: the lines that use
// an article (ITEMS) as a lookup.
struct ARTICULO_Table {
  static const store::TableDef& def();  // file ARTICULO.TPS, CREATE and THREAD
  static ARTICULO& buffer();
  static constexpr fw::TableKey keys[] = {{ART_POR_IDARTICULO, "Por IDArticulo", 1},
                                          {ART_POR_DESCRIPCION, "Por Descripci\xF3n", 0}};
  static fw::TableRefs<ARTICULO_Table> refs();
  static void relations(fw::RelationManager& self);
};
using Hide_Access_ARTICULO = fw::HideAccess<ARTICULO_Table>;
using Hide_Relate_ARTICULO = fw::HideRelate<ARTICULO_Table>;

// The calling thread's record buffer (ART:IDARTICULO is ART.IDARTICULO), managers (null outside
// DctInit..DctKill) and their owners.
extern thread_local ARTICULO ART;
extern thread_local fw::FileManager* Access_ARTICULO;
extern thread_local fw::RelationManager* Relate_ARTICULO;
extern thread_local std::unique_ptr<Hide_Access_ARTICULO> Access_ARTICULO_Owner;
extern thread_local std::unique_ptr<Hide_Relate_ARTICULO> Relate_ARTICULO_Owner;

// The declaration. Read-only; safe from any thread.
inline const store::TableDef& ARTICULO_Def() { return ARTICULO_Table::def(); }
// The calling thread's instance of the table, made on first use (nothing is opened).
inline store::File& ARTICULO_File() { return fw::ThreadTable<ARTICULO_Table>::get(); }
// Releases the calling thread's instance (closing it when open); the next use makes a new one.
inline void ARTICULO_Release() { fw::ThreadTable<ARTICULO_Table>::release(); }

}  // namespace quillet
