#include "store/test_support.h"

#include <cstddef>

namespace store_test {

using store::FieldDef;
using store::FieldType;
using store::KeyDef;
using store::TableDef;

#define FIELD STORE_FIELD

const TableDef& articuloDef() {
  static const TableDef def = [] {
    TableDef d;
    d.label = "ARTICULO";
    d.prefix = "ART";
    d.record_size = sizeof(Articulo);
    d.fields = {FIELD(Articulo, IDARTICULO, FieldType::UShort, 0),
                FIELD(Articulo, DESCRIPCION, FieldType::String, 0),
                FIELD(Articulo, IMPORTE, FieldType::Decimal, 2)};
    d.keys = {
        KeyDef{
            .name = "POR_IDARTICULO", .fields = {0}, .primary = true, .opt = true, .nocase = true},
        KeyDef{.name = "POR_DESCRIPCION", .fields = {1}, .dup = true, .opt = true, .nocase = true}};
    return d;
  }();
  return def;
}

const TableDef& itemsDef() {
  static const TableDef def = [] {
    TableDef d;
    d.label = "ITEMS";
    d.prefix = "ITE";
    d.record_size = sizeof(Items);
    d.fields = {FIELD(Items, IDCABECERA, FieldType::UShort, 0),
                FIELD(Items, NORDEN, FieldType::UShort, 0),
                FIELD(Items, CANTIDAD, FieldType::Decimal, 2),
                FIELD(Items, IDARTICULO, FieldType::UShort, 0),
                FIELD(Items, DESCRIPCION, FieldType::String, 0),
                FIELD(Items, UNITARIO, FieldType::Decimal, 2),
                FIELD(Items, TOTAL, FieldType::Decimal, 2)};
    d.keys = {KeyDef{.name = "POR_IDCABECERAYNORDEN",
                     .fields = {0, 1},
                     .primary = true,
                     .opt = true,
                     .nocase = true}};
    return d;
  }();
  return def;
}

const TableDef& cabeceraDef() {
  static const TableDef def = [] {
    TableDef d;
    d.label = "CABECERA";
    d.prefix = "CAB";
    d.record_size = sizeof(Cabecera);
    d.fields = {FIELD(Cabecera, IDCABECERA, FieldType::UShort, 0),
                STORE_DATE_FIELD(Cabecera, FECHA),
                FIELD(Cabecera, TOTAL, FieldType::Decimal, 2)};
    d.keys = {
        KeyDef{
            .name = "POR_IDCABECERA", .fields = {0}, .primary = true, .opt = true, .nocase = true},
        KeyDef{.name = "POR_FECHA", .fields = {1}, .dup = true, .opt = true, .nocase = true}};
    return d;
  }();
  return def;
}

const TableDef& marcasDef() {
  static const TableDef def = [] {
    TableDef d;
    d.label = "MARCAS";
    d.prefix = "MAR";
    d.record_size = sizeof(Marcas);
    d.oem = true;
    d.fields = {FIELD(Marcas, MARCAS, FieldType::String, 0)};
    d.keys = {
        KeyDef{.name = "MarcaKey", .fields = {0}, .primary = true, .opt = true, .nocase = true}};
    return d;
  }();
  return def;
}

const TableDef& productosDef() {
  static const TableDef def = [] {
    TableDef d;
    d.label = "PRODUCTOS";
    d.prefix = "PRO";
    d.record_size = sizeof(Productos);
    d.fields = {FIELD(Productos, IDPRODUCTO, FieldType::Long, 0),
                FIELD(Productos, ENAVASES, FieldType::String, 0),
                FIELD(Productos, DESCRPCION, FieldType::String, 0),
                FIELD(Productos, MARCA, FieldType::String, 0),
                FIELD(Productos, PECIO_UNITARIOS, FieldType::Decimal, 2),
                FIELD(Productos, EXISTENCIA, FieldType::Decimal, 0),
                FIELD(Productos, REODEN, FieldType::Long, 0)};
    d.keys = {
        KeyDef{.name = "IdproKey", .fields = {0}, .primary = true, .opt = true},
        KeyDef{.name = "descripKey", .fields = {2}, .dup = true, .opt = true, .nocase = true}};
    return d;
  }();
  return def;
}

rt::Decimal dec(std::string_view text) { return *rt::Decimal::parse(text); }

}  // namespace store_test
