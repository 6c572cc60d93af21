/*
 * Declares the ITEMS table to the record store and supplies the per-thread buffer ITE, the manager
 * pointers and their owners. It also supplies the relations from a line to its header and to its
 * article. The record store and the framework reach these through ITEMS_Table. Numbering, cascades
 * and lookups are left to the framework's managers.
 */
#include "quillet/tables/items.h"

#include "quillet/tables/articulo.h"
#include "quillet/tables/cabecera.h"

namespace quillet {

const store::TableDef& ITEMS_Table::def() {
  using store::FieldType;
  // Built once on the first call and shared by every thread. The only key is the primary key over
  // fields {0, 1}, IDCABECERA then NORDEN. Because the header comes first, NORDEN is numbered
  // within each header: lines for h1 get 1, 2, 3 while h2's get 1, 2.
  static const store::TableDef def{
      .label = "ITEMS",
      .prefix = "ITE",
      .record_size = sizeof(ITEMS),
      .fields = {STORE_FIELD(ITEMS, IDCABECERA, FieldType::UShort, 0),
                 STORE_FIELD(ITEMS, NORDEN, FieldType::UShort, 0),
                 STORE_FIELD(ITEMS, CANTIDAD, FieldType::Decimal, 2),
                 STORE_FIELD(ITEMS, IDARTICULO, FieldType::UShort, 0),
                 STORE_FIELD(ITEMS, DESCRIPCION, FieldType::String, 0),
                 STORE_FIELD(ITEMS, UNITARIO, FieldType::Decimal, 2),
                 STORE_FIELD(ITEMS, TOTAL, FieldType::Decimal, 2)},
      .keys = {{.name = "POR_IDCABECERAYNORDEN",
                .fields = {0, 1},
                .primary = true,
                .opt = true,
                .nocase = true}},
      .create = true,
      .threaded = true,
  };
  return def;
}

void ITEMS_Table::relations(fw::RelationManager& self) {
  // The one-argument form makes CABECERA a lookup from the line. The cascade that deletes lines is
  // registered on CABECERA's side, in CABECERA_Table::relations.
  if (Relate_CABECERA) self.AddRelation(*Relate_CABECERA);
  if (Relate_ARTICULO) {
    // Update and delete none, through ARTICULO's primary key. Deleting an article leaves each line
    // with its IDARTICULO and copied DESCRIPCION, as DeletingAnArticleLeavesItsLines checks.
    self.AddRelation(*Relate_ARTICULO, fw::RI_None, fw::RI_None, ART_POR_IDARTICULO);
    // Links ITE.IDARTICULO at offset 8 with ART.IDARTICULO at offset 0, the offsets the relation
    // test expects.
    self.AddRelationLink(ITE.IDARTICULO, ART.IDARTICULO);
  }
}

// Each thread gets its own zero-filled line buffer, so two threads priming lines never share ITE.
thread_local ITEMS ITE{};
thread_local fw::FileManager* Access_ITEMS = nullptr;
thread_local fw::RelationManager* Relate_ITEMS = nullptr;
thread_local std::unique_ptr<Hide_Access_ITEMS> Access_ITEMS_Owner;
thread_local std::unique_ptr<Hide_Relate_ITEMS> Relate_ITEMS_Owner;

ITEMS& ITEMS_Table::buffer() { return ITE; }
fw::TableRefs<ITEMS_Table> ITEMS_Table::refs() {
  return {Access_ITEMS, Relate_ITEMS, Access_ITEMS_Owner, Relate_ITEMS_Owner};
}

}  // namespace quillet
