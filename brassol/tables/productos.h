#pragma once
// The product table PRODUCTOS (prefix PRO): its record layout, its declaration in the record
// store (file PRODUCTO.TPS: the label's first eight characters; CREATE and THREAD; text stored
// as typed), and the calling thread's record buffer and table instance.

#include <cstddef>
#include <cstdint>

#include "runtime/decimal.h"
#include "store/file.h"
#include "store/table_def.h"

namespace brassol {

#pragma pack(push, 1)
struct PRODUCTOS {
  std::int32_t IDPRODUCTO;                 // product number, auto-numbered
  char ENAVASES[21];                       // packaging
  char DESCRPCION[50];                     // description
  char MARCA[25];                          // brand name: a copy of MAR:MARCAS, not a link
  rt::PackedDecimal<4, 2> PECIO_UNITARIOS; // unit price
  rt::PackedDecimal<4, 0> EXISTENCIA;      // quantity in stock
  std::int32_t REODEN;                     // reorder level
};
#pragma pack(pop)
static_assert(sizeof(PRODUCTOS) == 112);

// Keys (indexes into the declaration's keys).
inline constexpr int PRO_IdproKey = 0;    // IDPRODUCTO: primary, opt (unique), auto-numbered
inline constexpr int PRO_descripKey = 1;  // DESCRPCION: dup, opt, nocase

const store::TableDef& PRODUCTOS_Def();

// The calling thread's record buffer (PRO:IDPRODUCTO is PRO.IDPRODUCTO).
extern thread_local PRODUCTOS PRO;

store::File& PRODUCTOS_File();
void PRODUCTOS_Release();

}  // namespace brassol
