/*
 * Declares the CABECERA table to the record store and supplies the per-thread buffer CAB, the
 * manager pointers and their owners. It also supplies the relation that ties a header to its ITEMS
 * lines. That relation makes deleting a header delete its lines.
 */
#include "quillet/tables/cabecera.h"

#include "quillet/tables/items.h"

namespace quillet {

const store::TableDef& CABECERA_Table::def() {
  using store::FieldType;
  // Built once on the first call and shared by every thread. Field 1 is FECHA, so POR_FECHA
  // indexes it; the key order matches CAB_POR_IDCABECERA (0) and CAB_POR_FECHA (1).
  static const store::TableDef def{
      .label = "CABECERA",
      .prefix = "CAB",
      .record_size = sizeof(CABECERA),
      .fields = {STORE_FIELD(CABECERA, IDCABECERA, FieldType::UShort, 0),
                 STORE_DATE_FIELD(CABECERA, FECHA),
                 STORE_FIELD(CABECERA, TOTAL, FieldType::Decimal, 2)},
      .keys =
          {{.name = "POR_IDCABECERA", .fields = {0}, .primary = true, .opt = true, .nocase = true},
           {.name = "POR_FECHA", .fields = {1}, .dup = true, .opt = true, .nocase = true}},
      .create = true,
      .threaded = true,
  };
  return def;
}

void CABECERA_Table::relations(fw::RelationManager& self) {
  // Without this thread's ITEMS relation manager nothing is added, and no cascade exists.
  if (!Relate_ITEMS) return;
  // Update none, delete cascade through ITEMS's primary key. Deleting header 1 of the test data
  // removes it and its three lines, taking 7 records to 3.
  self.AddRelation(*Relate_ITEMS, fw::RI_None, fw::RI_Cascade, ITE_POR_IDCABECERAYNORDEN);
  // Pairs the two IDCABECERA fields, both at offset 0 of their records. The test expects this to
  // be the relation's only link.
  self.AddRelationLink(CAB.IDCABECERA, ITE.IDCABECERA);
}

thread_local CABECERA CAB{};
thread_local fw::FileManager* Access_CABECERA = nullptr;
thread_local fw::RelationManager* Relate_CABECERA = nullptr;
thread_local std::unique_ptr<Hide_Access_CABECERA> Access_CABECERA_Owner;
thread_local std::unique_ptr<Hide_Relate_CABECERA> Relate_CABECERA_Owner;

CABECERA& CABECERA_Table::buffer() { return CAB; }
fw::TableRefs<CABECERA_Table> CABECERA_Table::refs() {
  return {Access_CABECERA, Relate_CABECERA, Access_CABECERA_Owner, Relate_CABECERA_Owner};
}

}  // namespace quillet
