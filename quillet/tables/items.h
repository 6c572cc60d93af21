#pragma once
// The invoice line table ITEMS (prefix ITE): its record layout, its declaration in the record
// store, the calling thread's record buffer and table instance, and its managers Hide_Access_ITEMS
// and Hide_Relate_ITEMS (framework/table_managers.h says what they do).

#include <cstddef>
#include <cstdint>
#include <memory>

#include "framework/table_managers.h"
#include "runtime/decimal.h"
#include "store/file.h"
#include "store/table_def.h"

namespace quillet {

#pragma pack(push, 1)
struct ITEMS {
  std::uint16_t IDCABECERA;          // invoice header the line belongs to
  std::uint16_t NORDEN;              // line number within the header, auto-numbered
  rt::PackedDecimal<4, 2> CANTIDAD;  // quantity
  std::uint16_t IDARTICULO;          // article of the line
  char DESCRIPCION[30];              // copy of the article's description
  rt::PackedDecimal<4, 2> UNITARIO;  // copy of the article's unit price
  rt::PackedDecimal<4, 2> TOTAL;     // quantity times unit price
};
#pragma pack(pop)
static_assert(sizeof(ITEMS) == 48);
static_assert(offsetof(ITEMS, IDCABECERA) == 0 && offsetof(ITEMS, NORDEN) == 2 &&
              offsetof(ITEMS, CANTIDAD) == 4 && offsetof(ITEMS, IDARTICULO) == 8 &&
              offsetof(ITEMS, DESCRIPCION) == 10 && offsetof(ITEMS, UNITARIO) == 40 &&
              offsetof(ITEMS, TOTAL) == 44);

// Keys (indexes into the declaration's keys).
inline constexpr int ITE_POR_IDCABECERAYNORDEN = 0;  // IDCABECERA, NORDEN: primary, opt, nocase

// The table for the framework's managers. Relations, registered on first need: the line's header
// (CABECERA) as a lookup; its article (ARTICULO by ART:POR_IDARTICULO, ITE:IDARTICULO =
// ART:IDARTICULO), update and delete none.
struct ITEMS_Table {
  static const store::TableDef& def();  // file ITEMS.TPS, CREATE and THREAD
  static ITEMS& buffer();
  static constexpr fw::TableKey keys[] = {
      {ITE_POR_IDCABECERAYNORDEN, "Por IDCabecera y NOrden", 2}};
  static fw::TableRefs<ITEMS_Table> refs();
  static void relations(fw::RelationManager& self);
};
using Hide_Access_ITEMS = fw::HideAccess<ITEMS_Table>;
using Hide_Relate_ITEMS = fw::HideRelate<ITEMS_Table>;

// The calling thread's record buffer (ITE:NORDEN is ITE.NORDEN), managers (null outside
// DctInit..DctKill) and their owners.
extern thread_local ITEMS ITE;
extern thread_local fw::FileManager* Access_ITEMS;
extern thread_local fw::RelationManager* Relate_ITEMS;
extern thread_local std::unique_ptr<Hide_Access_ITEMS> Access_ITEMS_Owner;
extern thread_local std::unique_ptr<Hide_Relate_ITEMS> Relate_ITEMS_Owner;

// The declaration. Read-only; safe from any thread.
inline const store::TableDef& ITEMS_Def() { return ITEMS_Table::def(); }
// The calling thread's instance of the table, made on first use (nothing is opened).
inline store::File& ITEMS_File() { return fw::ThreadTable<ITEMS_Table>::get(); }
// Releases the calling thread's instance (closing it when open); the next use makes a new one.
inline void ITEMS_Release() { fw::ThreadTable<ITEMS_Table>::release(); }

}  // namespace quillet
