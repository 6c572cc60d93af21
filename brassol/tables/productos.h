#pragma once
// The product table PRODUCTOS (prefix PRO): its record layout, its declaration in the record
// store (file PRODUCTO.TPS, the label's first eight characters; CREATE and THREAD; text stored as
// typed), the calling thread's record buffer and table instance, and its managers
// Hide_Access_PRODUCTOS and Hide_Relate_PRODUCTOS (framework/table_managers.h). PRO:IDPRODUCTO is
// numbered by PRO:IdproKey. PRODUCTOS is related to no table.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "framework/table_managers.h"
#include "runtime/decimal.h"
#include "store/file.h"
#include "store/table_def.h"

namespace brassol {

#pragma pack(push, 1)
struct PRODUCTOS {
  std::int32_t IDPRODUCTO;                  // product number, auto-numbered
  char ENAVASES[21];                        // packaging
  char DESCRPCION[50];                      // description
  char MARCA[25];                           // brand name: a copy of MAR:MARCAS, not a link
  rt::PackedDecimal<4, 2> PECIO_UNITARIOS;  // unit price
  rt::PackedDecimal<4, 0> EXISTENCIA;       // quantity in stock
  std::int32_t REODEN;                      // reorder level
};
#pragma pack(pop)
static_assert(sizeof(PRODUCTOS) == 112);

// Keys (indexes into the declaration's keys).
inline constexpr int PRO_IdproKey = 0;    // IDPRODUCTO: primary, opt (unique), auto-numbered
inline constexpr int PRO_descripKey = 1;  // DESCRPCION: dup, opt, nocase

// The table for the framework's managers.
struct PRODUCTOS_Table {
  static const store::TableDef& def();
  static PRODUCTOS& buffer();
  static constexpr fw::TableKey keys[] = {{PRO_IdproKey, "PRO:IdproKey", 1},
                                          {PRO_descripKey, "PRO:descripKey", 0}};
  static fw::TableRefs<PRODUCTOS_Table> refs();
};
using Hide_Access_PRODUCTOS = fw::HideAccess<PRODUCTOS_Table>;
using Hide_Relate_PRODUCTOS = fw::HideRelate<PRODUCTOS_Table>;

// The calling thread's record buffer (PRO:IDPRODUCTO is PRO.IDPRODUCTO), managers (null outside
// DctInit..DctKill) and their owners.
extern thread_local PRODUCTOS PRO;
extern thread_local fw::FileManager* Access_PRODUCTOS;
extern thread_local fw::RelationManager* Relate_PRODUCTOS;
extern thread_local std::unique_ptr<Hide_Access_PRODUCTOS> Access_PRODUCTOS_Owner;
extern thread_local std::unique_ptr<Hide_Relate_PRODUCTOS> Relate_PRODUCTOS_Owner;

inline const store::TableDef& PRODUCTOS_Def() { return PRODUCTOS_Table::def(); }
inline store::File& PRODUCTOS_File() { return fw::ThreadTable<PRODUCTOS_Table>::get(); }
inline void PRODUCTOS_Release() { fw::ThreadTable<PRODUCTOS_Table>::release(); }

}  // namespace brassol
