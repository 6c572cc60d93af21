#include "brassol/tables/productos.h"

#include <memory>

namespace brassol {

const store::TableDef& PRODUCTOS_Def() {
  static const store::TableDef def = [] {
    using store::FieldType;
    store::TableDef d;
    d.label = "PRODUCTOS";
    d.prefix = "PRO";
    d.record_size = sizeof(PRODUCTOS);
    d.fields = {
        STORE_FIELD(PRODUCTOS, IDPRODUCTO, FieldType::Long, 0),
        STORE_FIELD(PRODUCTOS, ENAVASES, FieldType::String, 0),
        STORE_FIELD(PRODUCTOS, DESCRPCION, FieldType::String, 0),
        STORE_FIELD(PRODUCTOS, MARCA, FieldType::String, 0),
        STORE_FIELD(PRODUCTOS, PECIO_UNITARIOS, FieldType::Decimal, 2),
        STORE_FIELD(PRODUCTOS, EXISTENCIA, FieldType::Decimal, 0),
        STORE_FIELD(PRODUCTOS, REODEN, FieldType::Long, 0),
    };
    d.keys = {
        store::KeyDef{.name = "IdproKey", .fields = {0}, .primary = true, .opt = true},
        store::KeyDef{.name = "descripKey", .fields = {2}, .dup = true, .opt = true, .nocase = true},
    };
    d.create = true;
    d.threaded = true;
    return d;
  }();
  return def;
}

thread_local PRODUCTOS PRO{};

namespace {
thread_local std::unique_ptr<store::File> instance;
}

store::File& PRODUCTOS_File() {
  if (!instance) instance = std::make_unique<store::File>(PRODUCTOS_Def(), &PRO);
  return *instance;
}

void PRODUCTOS_Release() { instance.reset(); }

}  // namespace brassol
