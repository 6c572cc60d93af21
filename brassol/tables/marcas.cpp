/*
 * Declares the MARCAS table: one 22-byte brand-name field under a single unique, optional,
 * case-insensitive key, stored with OEM text conversion. The file also defines the calling
 * thread's record buffer, manager pointers and owners, which buffer and refs hand to the
 * framework's managers.
 */
#include "brassol/tables/marcas.h"

namespace brassol {

const store::TableDef& MARCAS_Table::def() {
  // A function-local static is built once, on the first call, with thread-safe initialisation, so
  // all threads share one declaration.
  static const store::TableDef def{
      .label = "MARCAS",
      .prefix = "MAR",
      .record_size = sizeof(MARCAS),
      .fields = {STORE_FIELD(MARCAS, MARCAS, store::FieldType::String, 0)},
      .keys = {{.name = "MarcaKey", .fields = {0}, .primary = true, .opt = true, .nocase = true}},
      .create = true,
      .threaded = true,
      .oem = true,
  };
  return def;
}

thread_local MARCAS MAR{};
thread_local fw::FileManager* Access_MARCAS = nullptr;
thread_local fw::RelationManager* Relate_MARCAS = nullptr;
thread_local std::unique_ptr<Hide_Access_MARCAS> Access_MARCAS_Owner;
thread_local std::unique_ptr<Hide_Relate_MARCAS> Relate_MARCAS_Owner;

// Returns the thread_local buffer, so each thread reads and writes its own record.
MARCAS& MARCAS_Table::buffer() { return MAR; }
fw::TableRefs<MARCAS_Table> MARCAS_Table::refs() {
  return {Access_MARCAS, Relate_MARCAS, Access_MARCAS_Owner, Relate_MARCAS_Owner};
}

}  // namespace brassol
