/*
 * Declares the PRODUCTOS table for the record store: seven fields laid over the packed PRODUCTOS
 * struct, a unique key on IDPRODUCTO and a case-insensitive, duplicate-allowing key on the
 * description, with text stored unconverted. The calling thread's record buffer, manager pointers
 * and owners are defined here and handed to the framework through buffer and refs, in the same
 * shape as MARCAS.
 */
#include "brassol/tables/productos.h"

namespace brassol {

const store::TableDef& PRODUCTOS_Table::def() {
  using store::FieldType;
  static const store::TableDef def{
      .label = "PRODUCTOS",
      .prefix = "PRO",
      .record_size = sizeof(PRODUCTOS),
      .fields = {STORE_FIELD(PRODUCTOS, IDPRODUCTO, FieldType::Long, 0),
                 STORE_FIELD(PRODUCTOS, ENAVASES, FieldType::String, 0),
                 STORE_FIELD(PRODUCTOS, DESCRPCION, FieldType::String, 0),
                 STORE_FIELD(PRODUCTOS, MARCA, FieldType::String, 0),
                 STORE_FIELD(PRODUCTOS, PECIO_UNITARIOS, FieldType::Decimal, 2),
                 STORE_FIELD(PRODUCTOS, EXISTENCIA, FieldType::Decimal, 0),
                 STORE_FIELD(PRODUCTOS, REODEN, FieldType::Long, 0)},
      .keys = {{.name = "IdproKey", .fields = {0}, .primary = true, .opt = true},
               {.name = "descripKey", .fields = {2}, .dup = true, .opt = true, .nocase = true}},
      .create = true,
      .threaded = true,
  };
  return def;
}

thread_local PRODUCTOS PRO{};
thread_local fw::FileManager* Access_PRODUCTOS = nullptr;
thread_local fw::RelationManager* Relate_PRODUCTOS = nullptr;
thread_local std::unique_ptr<Hide_Access_PRODUCTOS> Access_PRODUCTOS_Owner;
thread_local std::unique_ptr<Hide_Relate_PRODUCTOS> Relate_PRODUCTOS_Owner;

PRODUCTOS& PRODUCTOS_Table::buffer() { return PRO; }
fw::TableRefs<PRODUCTOS_Table> PRODUCTOS_Table::refs() {
  return {Access_PRODUCTOS, Relate_PRODUCTOS, Access_PRODUCTOS_Owner, Relate_PRODUCTOS_Owner};
}

}  // namespace brassol
