#include "brassol/tables/marcas.h"

#include <memory>

namespace brassol {

const store::TableDef& MARCAS_Def() {
  static const store::TableDef def = [] {
    store::TableDef d;
    d.label = "MARCAS";
    d.prefix = "MAR";
    d.record_size = sizeof(MARCAS);
    d.fields = {STORE_FIELD(MARCAS, MARCAS, store::FieldType::String, 0)};
    d.keys = {store::KeyDef{.name = "MarcaKey", .fields = {0}, .primary = true, .opt = true, .nocase = true}};
    d.create = true;
    d.threaded = true;
    d.oem = true;
    return d;
  }();
  return def;
}

thread_local MARCAS MAR{};

namespace {
thread_local std::unique_ptr<store::File> instance;
}

store::File& MARCAS_File() {
  if (!instance) instance = std::make_unique<store::File>(MARCAS_Def(), &MAR);
  return *instance;
}

void MARCAS_Release() { instance.reset(); }

}  // namespace brassol
