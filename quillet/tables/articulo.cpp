/*
 * Declares the ARTICULO table to the record store and supplies the per-thread pieces the
 * framework's managers use: the record buffer ART, the manager pointers with their owners, and the
 * one relation, to ITEMS.
 */
#include "quillet/tables/articulo.h"

#include "quillet/tables/items.h"

namespace quillet {

const store::TableDef& ARTICULO_Table::def() {
  using store::FieldType;
  // A function-local static: the language builds it once, on the first call from any thread, and
  // every thread then reads the same object. Key field lists index .fields, so {0} is IDARTICULO
  // and {1} is DESCRIPCION. The keys keep the order of ART_POR_IDARTICULO and ART_POR_DESCRIPCION.
  static const store::TableDef def{
      .label = "ARTICULO",
      .prefix = "ART",
      .record_size = sizeof(ARTICULO),
      .fields = {STORE_FIELD(ARTICULO, IDARTICULO, FieldType::UShort, 0),
                 STORE_FIELD(ARTICULO, DESCRIPCION, FieldType::String, 0),
                 STORE_FIELD(ARTICULO, IMPORTE, FieldType::Decimal, 2)},
      .keys =
          {{.name = "POR_IDARTICULO", .fields = {0}, .primary = true, .opt = true, .nocase = true},
           {.name = "POR_DESCRIPCION", .fields = {1}, .dup = true, .opt = true, .nocase = true}},
      .create = true,
      .threaded = true,
  };
  return def;
}

// Registers ITEMS only when this thread's Relate_ITEMS exists, that is after DctInit. The
// one-argument form gives the lookup relation the test expects, with the link kept on the ITEMS
// side.
void ARTICULO_Table::relations(fw::RelationManager& self) {
  if (Relate_ITEMS) self.AddRelation(*Relate_ITEMS);
}

// Each thread gets its own zero-filled buffer, so a record fetched in one thread never appears in
// another.
thread_local ARTICULO ART{};
// Non-owning: it points at the object held by Access_ARTICULO_Owner while the managers exist.
thread_local fw::FileManager* Access_ARTICULO = nullptr;
thread_local fw::RelationManager* Relate_ARTICULO = nullptr;
thread_local std::unique_ptr<Hide_Access_ARTICULO> Access_ARTICULO_Owner;
thread_local std::unique_ptr<Hide_Relate_ARTICULO> Relate_ARTICULO_Owner;

ARTICULO& ARTICULO_Table::buffer() { return ART; }
// Hands the framework the four thread-local slots, so its generic code can set and clear them for
// this table.
fw::TableRefs<ARTICULO_Table> ARTICULO_Table::refs() {
  return {Access_ARTICULO, Relate_ARTICULO, Access_ARTICULO_Owner, Relate_ARTICULO_Owner};
}

}  // namespace quillet
