// Tests of one thread's use of table files: creation, keys and their orders, reading in key
// order, positions, auto-numbering, writes, OEM text, and files that are not what they claim.
#include "store/file.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "runtime/codepage.h"
#include "store/check.h"
#include "store/status_assert.h"
#include "store/test_support.h"

using namespace store;
using namespace store_test;

using StoreTable = DriverTest;  // every table behaviour, on each driver

// The record buffers have exactly the programs' layouts.
static_assert(sizeof(Articulo) == 36 && offsetof(Articulo, DESCRIPCION) == 2 &&
              offsetof(Articulo, IMPORTE) == 32);
static_assert(sizeof(Items) == 48 && offsetof(Items, NORDEN) == 2 &&
              offsetof(Items, CANTIDAD) == 4 && offsetof(Items, IDARTICULO) == 8 &&
              offsetof(Items, DESCRIPCION) == 10 && offsetof(Items, UNITARIO) == 40 &&
              offsetof(Items, TOTAL) == 44);
static_assert(sizeof(Cabecera) == 10 && offsetof(Cabecera, FECHA) == 2 &&
              offsetof(Cabecera, TOTAL) == 6);
static_assert(sizeof(Marcas) == 22);
static_assert(sizeof(Productos) == 112 && offsetof(Productos, ENAVASES) == 4 &&
              offsetof(Productos, DESCRPCION) == 25 && offsetof(Productos, MARCA) == 75 &&
              offsetof(Productos, PECIO_UNITARIOS) == 100 &&
              offsetof(Productos, EXISTENCIA) == 104 && offsetof(Productos, REODEN) == 108);

namespace {

Articulo articulo(std::uint16_t id, std::string_view descripcion, const char* importe = "0") {
  Articulo a = blank<Articulo>();
  a.IDARTICULO = id;
  rt::setFixed(a.DESCRIPCION, descripcion);
  EXPECT_EQ(a.IMPORTE.assign(dec(importe)), rt::DecimalStatus::Ok);
  return a;
}

// Adds records through `f`, whose buffer is `buf`.
template <class T>
void addAll(File& f, T& buf, const std::vector<T>& records) {
  for (const T& r : records) {
    buf = r;
    Status s = f.add();
    ASSERT_TRUE(s.ok()) << s.text;
  }
}

// Reads a whole key order forward with next() and returns f(record) of each record.
template <class T, class Fn>
auto readOrder(File& f, T& buf, int key, Fn fn) {
  std::vector<decltype(fn(buf))> out;
  EXPECT_OK(f.set(key));
  Status s;
  while ((s = f.next()).ok()) out.push_back(fn(buf));
  EXPECT_EQ(s.code, RecordNotAvailable);
  return out;
}

std::string desc(const Articulo& a) { return std::string(rt::clipped(a.DESCRIPCION)); }

}  // namespace

TEST(StoreTableDef, FileNameIsTheLabelsFirstEightCharacters) {
  struct Case {
    const char* label;
    const char* file;
  } cases[] = {{"ARTICULO", "ARTICULO.TPS"},
               {"PRODUCTOS", "PRODUCTO.TPS"},
               {"MARCAS", "MARCAS.TPS"},
               {"ITEMS", "ITEMS.TPS"}};
  for (const Case& c : cases) {
    TableDef d;
    d.label = c.label;
    EXPECT_EQ(d.fileName(), c.file);
  }
}

TEST(StoreTableDef, UnsoundDeclarationsAreRefusedAtOpen) {
  TempDir dir;
  struct Case {
    const char* what;
    std::function<void(TableDef&)> spoil;
  } cases[] = {
      {"field outside the record", [](TableDef& d) { d.fields[2].offset = 34; }},
      {"field whose end lies past the largest offset",
       [](TableDef& d) { d.fields[2].offset = std::numeric_limits<int>::max() - 1; }},
      {"USHORT of three bytes", [](TableDef& d) { d.fields[0].size = 3; }},
      {"key on a missing field", [](TableDef& d) { d.keys[1].fields = {7}; }},
      {"two fields of one name", [](TableDef& d) { d.fields[1].name = "IDARTICULO"; }},
      {"duplicates in a primary key", [](TableDef& d) { d.keys[0].dup = true; }},
  };
  for (const Case& c : cases) {
    TableDef d = articuloDef();
    c.spoil(d);
    Articulo buf{};
    File f(d, &buf);
    EXPECT_EQ(f.open().code, InvalidDeclaration) << c.what;
    EXPECT_FALSE(dir.exists("ARTICULO.TPS")) << c.what;
  }
}

TEST_P(StoreTable, FilesAreCreatedOnFirstOpenOnly) {
  Productos p{};
  File productos(productosDef(), &p);
  EXPECT_EQ(productos.name(), "PRODUCTO.TPS");
  EXPECT_FALSE(tableExists(productosDef()));
  ASSERT_OK(productos.open());
  EXPECT_TRUE(tableExists(productosDef()));
  if (!onServer()) {
    EXPECT_TRUE(dir.exists("PRODUCTO.TPS"));
    EXPECT_FALSE(dir.exists("PRODUCTOS.TPS"));
  }
  EXPECT_EQ(productos.records(), 0);

  // Without CREATE a missing file is an error and nothing is created.
  TableDef no_create = articuloDef();
  no_create.create = false;
  Articulo a{};
  File articulos(no_create, &a);
  Status s = articulos.open();
  EXPECT_EQ(s.code, FileNotFound);
  EXPECT_EQ(s.text.rfind("File not found", 0), 0u) << s.text;
  EXPECT_FALSE(tableExists(articuloDef()));
  // create() makes it; then the open succeeds and finds it empty.
  ASSERT_OK(articulos.create());
  EXPECT_TRUE(tableExists(articuloDef()));
  ASSERT_OK(articulos.open());
  EXPECT_EQ(articulos.records(), 0);

  // A declaration that differs from the table's is refused, on either driver.
  TableDef other = articuloDef();
  other.keys[1].dup = false;
  Articulo b{};
  File changed(other, &b);
  EXPECT_EQ(changed.open().code, InvalidDeclaration);
}

TEST_P(StoreTable, OperationsReportTheirErrors) {
  Articulo a{};
  File f(articuloDef(), &a);
  std::vector<std::string> many{"left from before"};
  struct Case {
    const char* what;
    std::function<Status()> op;
    int code;
  };
  const Case closed[] = {
      {"next before open", [&] { return f.next(); }, FileNotOpen},
      {"add before open", [&] { return f.add(); }, FileNotOpen},
      {"fetch before open", [&] { return f.fetch(0); }, FileNotOpen},
      {"fetchMany before open", [&] { return f.fetchMany(0, {}, many); }, FileNotOpen},
      {"close before open", [&] { return f.close(); }, FileNotOpen},
  };
  for (const Case& c : closed) EXPECT_EQ(c.op().code, c.code) << c.what;
  ASSERT_OK(f.open());
  const Case opened[] = {
      {"second open", [&] { return f.open(); }, FileAlreadyOpen},
      {"next without a key order", [&] { return f.next(); }, RecordNotAvailable},
      {"put without a current record", [&] { return f.put(); }, RecordNotAvailable},
      {"erase without a current record", [&] { return f.erase(); }, RecordNotAvailable},
      {"set on a key that does not exist", [&] { return f.set(2); }, InvalidKey},
      {"fetch on a negative key", [&] { return f.fetch(-1); }, InvalidKey},
      {"fetchMany on a key that does not exist", [&] { return f.fetchMany(2, {}, many); },
       InvalidKey},
      {"fetchMany of a record of another size",
       [&] { return f.fetchMany(0, {std::string(sizeof a, '\0'), "short"}, many); }, InvalidKey},
      {"reget of garbage", [&] { return f.reget("not a position"); }, InvalidKey},
      {"reset to an empty position", [&] { return f.resetTo(0, ""); }, InvalidKey},
      {"highest with too many leading components", [&] { return f.highest(0, 2, &a); }, InvalidKey},
      {"fetch of a missing record",
       [&] {
         a = articulo(9, "x");
         return f.fetch(0);
       },
       RecordNotFound},
      {"highest of an empty table", [&] { return f.highest(0, 0, &a); }, RecordNotFound},
      {"next in an empty table",
       [&] {
         f.set(0);
         return f.next();
       },
       RecordNotAvailable},
      {"driver option", [&] { return f.setDriverOption("Recover=10"); }, NoError},
  };
  for (const Case& c : opened) {
    Status s = c.op();
    EXPECT_EQ(s.code, c.code) << c.what << ": " << s.text;
    if (c.code != NoError) {
      EXPECT_FALSE(s.text.empty()) << c.what;
    }
  }
  EXPECT_TRUE(many.empty()) << "a failed fetchMany leaves nothing found";
}

TEST_P(StoreTable, AutoNumberingIsHighestPlusOne) {
  Articulo a{}, high{};
  File f(articuloDef(), &a);
  ASSERT_OK(f.open());
  auto nextNumber = [&]() -> int {
    Status s = f.highest(0, 0, &high);
    if (s.code == RecordNotFound) return 1;
    EXPECT_TRUE(s.ok()) << s.text;
    return high.IDARTICULO + 1;
  };
  auto addNew = [&](const char* d) {
    a = articulo(static_cast<std::uint16_t>(nextNumber()), d);
    EXPECT_OK(f.add());
    return a.IDARTICULO;
  };
  EXPECT_EQ(addNew("primero"), 1);
  EXPECT_EQ(addNew("segundo"), 2);
  EXPECT_EQ(addNew("tercero"), 3);
  // Deleting the highest gives its number out again.
  a.IDARTICULO = 3;
  ASSERT_OK(f.fetch(0));
  ASSERT_OK(f.erase());
  EXPECT_EQ(addNew("otro tercero"), 3);
  // highest() leaves the buffer and the current record alone.
  a = articulo(2, "");
  ASSERT_OK(f.fetch(0));
  ASSERT_OK(f.highest(0, 0, &high));
  EXPECT_EQ(high.IDARTICULO, 3);
  EXPECT_EQ(desc(a), "segundo");
  a = articulo(2, "segundo cambiado");
  ASSERT_OK(f.put());
  a.IDARTICULO = 2;
  ASSERT_OK(f.fetch(0));
  EXPECT_EQ(desc(a), "segundo cambiado");
}

TEST_P(StoreTable, LineNumbersAreCountedWithinTheirHeader) {
  Items it{}, high{};
  File items(itemsDef(), &it);
  ASSERT_OK(items.open());
  // Header numbers around byte boundaries and at the top of the range, where the upper bound of
  // the leading component cannot be formed by incrementing it.
  const std::uint16_t headers[] = {1, 2, 255, 256, 65535};
  for (std::uint16_t h : headers) {
    for (int line = 0; line < h % 4 + 1; ++line) {
      it = blank<Items>();
      it.IDCABECERA = h;
      Status s = items.highest(0, 1, &high);
      if (s.code == RecordNotFound) {
        it.NORDEN = 1;
      } else {
        ASSERT_TRUE(s.ok()) << s.text;
        ASSERT_EQ(high.IDCABECERA, h);
        it.NORDEN = static_cast<std::uint16_t>(high.NORDEN + 1);
      }
      ASSERT_OK(items.add());
    }
  }
  for (std::uint16_t h : headers) {
    it = blank<Items>();
    it.IDCABECERA = h;
    ASSERT_OK(items.highest(0, 1, &high)) << h;
    EXPECT_EQ(high.IDCABECERA, h);
    EXPECT_EQ(high.NORDEN, h % 4 + 1) << h;
  }
  it.IDCABECERA = 3;
  EXPECT_EQ(items.highest(0, 1, &high).code, RecordNotFound);
  ASSERT_OK(items.highest(0, 0, &high));
  EXPECT_EQ(high.IDCABECERA, 65535);
}

TEST_P(StoreTable, CompositeKeysOrderByEveryComponent) {
  Items it{};
  File items(itemsDef(), &it);
  ASSERT_OK(items.open());
  std::vector<std::pair<int, int>> added = {{256, 1}, {1, 2}, {2, 1}, {1, 256}, {1, 1}, {255, 7}};
  for (auto [h, n] : added) {
    it = blank<Items>();
    it.IDCABECERA = static_cast<std::uint16_t>(h);
    it.NORDEN = static_cast<std::uint16_t>(n);
    ASSERT_OK(items.add());
  }
  auto order = readOrder(items, it, 0, [](const Items& r) {
    return std::make_pair(int(r.IDCABECERA), int(r.NORDEN));
  });
  std::vector<std::pair<int, int>> expected = {{1, 1}, {1, 2},   {1, 256},
                                               {2, 1}, {255, 7}, {256, 1}};
  EXPECT_EQ(order, expected);
  // The same pair twice is refused by the unique key, which the error names.
  it.IDCABECERA = 2;
  it.NORDEN = 1;
  Status s = items.add();
  EXPECT_EQ(s.code, DuplicateKey);
  EXPECT_EQ(s.key, 0);
  EXPECT_NE(s.text.find("POR_IDCABECERAYNORDEN"), std::string::npos) << s.text;
}

TEST_P(StoreTable, OptLeavesBlankKeysOutAndDupKeepsTheOrderOfAdding) {
  Articulo a{};
  File f(articuloDef(), &a);
  ASSERT_OK(f.open());
  addAll(
      f, a,
      {articulo(5, "Tornillo"), articulo(1, ""), articulo(3, "arandela"), articulo(2, "TORNILLO"),
       articulo(4, "Arandela"), articulo(7, "tornillo"), articulo(6, "   ")});
  // Description order: case-insensitive, equal descriptions in the order they were added, blank
  // descriptions left out.
  auto byDesc = readOrder(f, a, 1, [](const Articulo& r) { return int(r.IDARTICULO); });
  EXPECT_EQ(byDesc, (std::vector<int>{3, 4, 5, 2, 7}));
  // Reading backwards gives the same order reversed, ties included.
  ASSERT_OK(f.setAfter(1));
  std::vector<int> back;
  while (f.previous().ok()) back.push_back(a.IDARTICULO);
  EXPECT_EQ(back, (std::vector<int>{7, 2, 5, 4, 3}));
  // An article numbered 0 is not in the number order (OPT), but it is in the file.
  addAll(f, a, {articulo(0, "sin numero")});
  auto byId = readOrder(f, a, 0, [](const Articulo& r) { return int(r.IDARTICULO); });
  EXPECT_EQ(byId, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(f.records(), 8);
  // A second article 0 does not collide with the first in the unique key either.
  addAll(f, a, {articulo(0, "otro sin numero")});
  // A blank value cannot be fetched through an OPT key.
  a = articulo(1, "");
  EXPECT_EQ(f.fetch(1).code, RecordNotFound);
  // A DUP key fetch returns the first one added.
  a = articulo(0, "TORNILLO");
  ASSERT_OK(f.fetch(1));
  EXPECT_EQ(a.IDARTICULO, 5);
}

// fetchMany gives for every record what fetch reads for it alone: found or missing, the first
// added of equal DUP values, values that differ only in case, none for a blank OPT value, OEM
// text converted; over more distinct values than one statement takes, with values repeated.
TEST_P(StoreTable, FetchManyGivesForEachRecordWhatFetchReads) {
  Articulo a{};
  File f(articuloDef(), &a);
  ASSERT_OK(f.open());
  // Articles n..1, added from the highest number down. Articles 2k and 2k+1 share the
  // description "k" (in two spellings of case), and 2k+1 is the one added first.
  const int n = 2 * File::kFetchChunk + 5;
  for (int i = n; i >= 1; --i)
    addAll(f, a,
           {articulo(static_cast<std::uint16_t>(i),
                     (i % 2 ? "Pieza " : "PIEZA ") + std::to_string(i / 2))});
  // Probes by number: every article, numbers that are missing, a blank (OPT) and repeats.
  std::vector<std::string> byNumber, byDescription;
  auto probe = [](std::vector<std::string>& to, const Articulo& r) {
    to.emplace_back(reinterpret_cast<const char*>(&r), sizeof r);
  };
  for (int i = n + 3; i >= 0; --i) probe(byNumber, articulo(static_cast<std::uint16_t>(i), ""));
  for (int i : {7, 7, 1}) probe(byNumber, articulo(static_cast<std::uint16_t>(i), ""));
  // Probes by description: every value in lower case, missing values, a blank and repeats.
  for (int k = 0; k <= n / 2 + 2; ++k) probe(byDescription, articulo(0, "pieza " + std::to_string(k)));
  for (const char* d : {"", "pieza 3", "PIEZA 3", "pieza"}) probe(byDescription, articulo(0, d));

  // The buffer holds a record read in key order; fetchMany must leave it, and the order's place.
  ASSERT_OK(f.set(0));
  ASSERT_OK(f.next());
  ASSERT_OK(f.next());
  const Articulo held = a;
  const std::string position = f.position();

  Articulo b{};
  File alone(articuloDef(), &b);
  ASSERT_OK(alone.open());
  struct Case {
    const char* what;
    int key;
    const std::vector<std::string>& probes;
  };
  for (const Case& c : {Case{"by number", 0, byNumber}, Case{"by description", 1, byDescription}}) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> found;
    ASSERT_OK(f.fetchMany(c.key, c.probes, found));
    ASSERT_EQ(found.size(), c.probes.size());
    int hits = 0;
    for (size_t i = 0; i < c.probes.size(); ++i) {
      std::memcpy(&b, c.probes[i].data(), sizeof b);
      const Status s = alone.fetch(c.key);
      ASSERT_TRUE(s.ok() || s.code == RecordNotFound) << s.text;
      const std::string expected =
          s.ok() ? std::string(reinterpret_cast<const char*>(&b), sizeof b) : std::string();
      EXPECT_EQ(found[i], expected) << "probe " << i;
      hits += s.ok();
    }
    EXPECT_GT(hits, File::kFetchChunk);  // more values found than one statement takes
    EXPECT_EQ(std::memcmp(&a, &held, sizeof a), 0);
    EXPECT_EQ(f.position(), position);
  }
  // What fetch gives, spelt out: the first added of a DUP value whatever its case, nothing for
  // a blank value or a missing one.
  std::vector<std::string> found;
  ASSERT_OK(f.fetchMany(1, byDescription, found));
  const auto number = [&](size_t i) {
    return found[i].empty() ? -1 : reinterpret_cast<const Articulo*>(found[i].data())->IDARTICULO;
  };
  const size_t extra = byDescription.size() - 4;  // "", "pieza 3", "PIEZA 3", "pieza"
  EXPECT_EQ(number(3), 7);
  EXPECT_EQ(number(extra + 1), 7);
  EXPECT_EQ(number(extra + 2), 7);
  EXPECT_EQ(number(extra), -1);
  EXPECT_EQ(number(extra + 3), -1);
  EXPECT_EQ(number(static_cast<size_t>(n / 2 + 1)), -1);
  ASSERT_OK(f.fetchMany(0, {}, found));
  EXPECT_TRUE(found.empty());
  // Reading on in key order goes on from the record read before.
  ASSERT_OK(f.next());
  EXPECT_EQ(a.IDARTICULO, 3);

  // An OEM table's text comes back in Windows-1252, found through another case.
  Marcas m{};
  File marcas(marcasDef(), &m);
  ASSERT_OK(marcas.open());
  const std::string brand =
      "\xD1"
      "AND\xDA";  // "ÑANDÚ"
  rt::setFixed(m.MARCAS, brand);
  ASSERT_OK(marcas.add());
  rt::setFixed(m.MARCAS,
               "\xF1"
               "and\xFA");
  ASSERT_OK(marcas.fetchMany(0, {std::string(reinterpret_cast<const char*>(&m), sizeof m)}, found));
  ASSERT_EQ(found.size(), 1u);
  ASSERT_EQ(found[0].size(), sizeof m);
  EXPECT_EQ(rt::clipped(reinterpret_cast<const Marcas*>(found[0].data())->MARCAS), brand);
}

TEST_P(StoreTable, SignedNumbersOrderBelowZeroAndZeroDatesAreLeftOut) {
  Cabecera c{};
  File f(cabeceraDef(), &c);
  ASSERT_OK(f.open());
  const std::int32_t dates[] = {3, 0, -5, 70000, -100000, 0, 2147483647, -2147483647 - 1};
  std::uint16_t id = 1;
  for (std::int32_t d : dates) {
    c = blank<Cabecera>();
    c.IDCABECERA = id++;
    c.FECHA = d;
    ASSERT_OK(f.add());
  }
  auto order = readOrder(f, c, 1, [](const Cabecera& r) { return r.FECHA; });
  EXPECT_EQ(order, (std::vector<std::int32_t>{-2147483647 - 1, -100000, -5, 3, 70000, 2147483647}));
}

TEST_P(StoreTable, NocaseUniqueKeyRefusesABrandThatDiffersOnlyInCase) {
  Marcas m{};
  File f(marcasDef(), &m);
  ASSERT_OK(f.open());
  rt::setFixed(m.MARCAS,
               "\xD1"
               "AND\xDA");  // "ÑANDÚ" in Windows-1252
  ASSERT_OK(f.add());
  struct Case {
    const char* what;
    const char* brand;
  } cases[] = {{"all lower case",
                "\xF1"
                "and\xFA"},
               {"mixed",
                "\xD1"
                "and\xFA"},
               {"same",
                "\xD1"
                "AND\xDA"}};
  for (const Case& c : cases) {
    rt::setFixed(m.MARCAS, c.brand);
    Status s = f.add();
    EXPECT_EQ(s.code, DuplicateKey) << c.what;
    EXPECT_NE(s.text.find("MarcaKey"), std::string::npos) << s.text;
    // and the lower-case spelling finds the stored brand
    rt::setFixed(m.MARCAS, c.brand);
    ASSERT_OK(f.fetch(0)) << c.what;
    EXPECT_EQ(rt::clipped(m.MARCAS),
              "\xD1"
              "AND\xDA");
  }
  rt::setFixed(m.MARCAS,
               "\xD1"
               "ANDU");  // without the accent it is another brand
  EXPECT_OK(f.add());
  EXPECT_EQ(f.records(), 2);
}

TEST_P(StoreTable, OemTablesKeepTheirTextInCodePage850) {
  const std::string brand =
      "Pe\xF1"
      "a Camar\xF3n \xC1lvarez";  // "Peña Camarón Álvarez"
  {
    Marcas m{};
    File marcas(marcasDef(), &m);
    ASSERT_OK(marcas.open());
    rt::setFixed(m.MARCAS, brand);
    ASSERT_OK(marcas.add());
    Productos p{};
    File productos(productosDef(), &p);
    ASSERT_OK(productos.open());
    p.IDPRODUCTO = 1;
    rt::setFixed(p.MARCA, brand);
    rt::setFixed(p.DESCRPCION, brand);
    ASSERT_OK(productos.add());

    // Both read back exactly as written.
    m = blank<Marcas>();
    ASSERT_OK(marcas.set(0));
    ASSERT_OK(marcas.next());
    EXPECT_EQ(rt::clipped(m.MARCAS), brand);
    p = blank<Productos>();
    p.IDPRODUCTO = 1;
    ASSERT_OK(productos.fetch(0));
    EXPECT_EQ(rt::clipped(p.MARCA), brand);
  }
  // In the files: code page 850 for the OEM table, the text as given for the other.
  auto storedBytes = [&](const TableDef& def, int offset, int size) {
    const std::string record = storedRecord(def);
    EXPECT_GE(record.size(), static_cast<size_t>(offset + size));
    return record.size() >= static_cast<size_t>(offset + size) ? record.substr(offset, size)
                                                               : std::string();
  };
  std::string padded = brand + std::string(22 - brand.size(), ' ');
  EXPECT_EQ(storedBytes(marcasDef(), 0, 22), rt::cp1252ToCp850(padded));
  EXPECT_NE(storedBytes(marcasDef(), 0, 22), padded);
  EXPECT_EQ(storedBytes(productosDef(), 75, 22), padded);
}

TEST_P(StoreTable, OemTablesRefuseTextThatCodePage850CannotHold) {
  Marcas m{};
  File f(marcasDef(), &m);
  ASSERT_TRUE(f.open().ok());
  rt::setFixed(m.MARCAS,
               "\xD1"
               "AND\xDA");  // "ÑANDÚ": code page 850 holds it
  ASSERT_TRUE(f.add().ok());
  struct Case {
    const char* what;
    std::string text;   // Windows-1252
    std::string named;  // how the refusal names the character
  };
  const Case cases[] = {
      {"euro sign", "Precio 5\x80", "\"\x80\" (U+20AC)"},
      {"typographic quotes",
       "\x93"
       "Comillas\x94",
       "\"\x93\" (U+201C)"},
      {"trade mark", "Acme\x99", "\"\x99\" (U+2122)"},
      {"OE ligature",
       "\x8C"
       "uvre",
       "\"\x8C\" (U+0152)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new record is not written.
    rt::setFixed(m.MARCAS, c.text);
    Status s = f.add();
    EXPECT_EQ(s.code, TextNotStorable);
    EXPECT_NE(s.text.find(c.named), std::string::npos) << s.text;
    EXPECT_NE(s.text.find("MAR:MARCAS"), std::string::npos) << s.text;
    EXPECT_NE(s.store_text.find(c.named), std::string::npos) << s.store_text;
    EXPECT_EQ(f.records(), 1);
    // A change of the stored record is not written either: it reads back as it was.
    rt::setFixed(m.MARCAS,
                 "\xD1"
                 "AND\xDA");
    ASSERT_TRUE(f.set(0).ok());
    ASSERT_TRUE(f.next().ok());
    rt::setFixed(m.MARCAS, c.text);
    EXPECT_EQ(f.put().code, TextNotStorable);
    m = blank<Marcas>();
    ASSERT_TRUE(f.set(0).ok());
    ASSERT_TRUE(f.next().ok());
    EXPECT_EQ(rt::clipped(m.MARCAS),
              "\xD1"
              "AND\xDA");
  }
  // Whatever code page 850 holds is written and read back unchanged.
  for (const std::string& text : {std::string("Pe\xF1"
                                              "a"),
                                  std::string("\xC7"
                                              "a va \xE0 l'\xE9t\xE9"),
                                  std::string("\xDC"
                                              "ber \xDF"
                                              "\xBF?\xA1!")}) {
    rt::setFixed(m.MARCAS, text);
    ASSERT_TRUE(f.add().ok()) << text;
    m = blank<Marcas>();
    rt::setFixed(m.MARCAS, text);
    ASSERT_TRUE(f.fetch(0).ok()) << text;
    EXPECT_EQ(rt::clipped(m.MARCAS), text);
  }
}

TEST_P(StoreTable, ReadingInKeyOrderFromAValueAndBothWays) {
  Articulo a{};
  File f(articuloDef(), &a);
  ASSERT_OK(f.open());
  for (std::uint16_t i = 1; i <= 9; ++i)
    addAll(f, a, {articulo(static_cast<std::uint16_t>(i * 10), "x")});
  struct Case {
    std::uint16_t from;
    bool forward;
    std::vector<int> expected;  // the first records read
  } cases[] = {
      {50, true, {50, 60, 70}},   // at the value
      {55, true, {60, 70, 80}},   // after a value that is missing
      {0, true, {10, 20, 30}},    // a blank value starts at the first record
      {91, true, {}},             // past the end
      {50, false, {40, 30, 20}},  // previous() reads what is before the value
      {5, false, {}},
  };
  for (const Case& c : cases) {
    Articulo from = articulo(c.from, "");
    ASSERT_OK(f.set(0, &from));
    std::vector<int> got;
    while (got.size() < c.expected.size() + 1 && (c.forward ? f.next() : f.previous()).ok())
      got.push_back(a.IDARTICULO);
    got.resize(std::min(got.size(), c.expected.size()));
    EXPECT_EQ(got, c.expected) << c.from << (c.forward ? " forward" : " backward");
  }
  // Changing direction reads the neighbours of the current record.
  ASSERT_OK(f.set(0));
  ASSERT_OK(f.next());
  ASSERT_OK(f.next());
  ASSERT_OK(f.next());
  EXPECT_EQ(a.IDARTICULO, 30);
  ASSERT_OK(f.previous());
  EXPECT_EQ(a.IDARTICULO, 20);
  ASSERT_OK(f.previous());
  EXPECT_EQ(a.IDARTICULO, 10);
  EXPECT_EQ(f.previous().code, RecordNotAvailable);
  ASSERT_OK(f.set(0));
  EXPECT_EQ(f.previous().code, RecordNotAvailable);
  ASSERT_OK(f.setAfter(0));
  EXPECT_EQ(f.next().code, RecordNotAvailable);
}

TEST_P(StoreTable, PositionsFindTheirRecordAgain) {
  Articulo a{};
  File f(articuloDef(), &a);
  ASSERT_OK(f.open());
  // Equal descriptions, so positions in the DUP order must tell the records apart.
  addAll(f, a,
         {articulo(1, "igual"), articulo(2, "igual"), articulo(3, "igual"), articulo(4, "otro")});
  EXPECT_EQ(f.position().size() <= 1024, true);
  std::vector<std::string> pos;
  ASSERT_OK(f.set(1));
  while (f.next().ok()) pos.push_back(f.position());
  ASSERT_EQ(pos.size(), 4u);

  ASSERT_OK(f.reget(pos[1]));
  EXPECT_EQ(a.IDARTICULO, 2);
  for (int key : {0, 1}) {
    ASSERT_OK(f.resetTo(key, pos[1]));
    ASSERT_OK(f.next());
    EXPECT_EQ(a.IDARTICULO, 2) << key;
    ASSERT_OK(f.resetTo(key, pos[1]));
    ASSERT_OK(f.previous());
    EXPECT_EQ(a.IDARTICULO, 1) << key;
  }
  // A deleted record's position still places the reading between its neighbours.
  ASSERT_OK(f.reget(pos[1]));
  ASSERT_OK(f.erase());
  EXPECT_EQ(f.reget(pos[1]).code, RecordNotFound);
  ASSERT_OK(f.resetTo(1, pos[1]));
  ASSERT_OK(f.next());
  EXPECT_EQ(a.IDARTICULO, 3);
  // A record that is not in an OPT key's order cannot be positioned in it.
  addAll(f, a, {articulo(9, "")});
  EXPECT_EQ(f.resetTo(1, f.position()).code, RecordNotFound);
  // A position of another table is refused.
  Items it{};
  File items(itemsDef(), &it);
  ASSERT_OK(items.open());
  it.IDCABECERA = 1;
  ASSERT_OK(items.add());
  EXPECT_EQ(f.resetTo(0, items.position()).code, InvalidKey);
}

TEST_P(StoreTable, PageReadsMatchRecordByRecordReads) {
  Articulo a{};
  File f(articuloDef(), &a);
  ASSERT_OK(f.open());
  for (int i = 1; i <= 50; ++i)
    addAll(
        f, a,
        {articulo(static_cast<std::uint16_t>(i), std::string(1, static_cast<char>('a' + i % 7)))});
  for (int key : {0, 1}) {
    for (bool forward : {true, false}) {
      std::vector<std::string> one_by_one;
      forward ? f.set(key) : f.setAfter(key);
      for (int i = 0; i < 20 && (forward ? f.next() : f.previous()).ok(); ++i)
        one_by_one.emplace_back(reinterpret_cast<const char*>(&a), sizeof a);
      std::vector<PageRow> page;
      forward ? f.set(key) : f.setAfter(key);
      ASSERT_OK(f.readPage(20, forward, page));
      ASSERT_EQ(page.size(), one_by_one.size());
      for (size_t i = 0; i < page.size(); ++i)
        EXPECT_EQ(page[i].record, one_by_one[i]) << key << forward << i;
      // The next page goes on where the first ended, and the buffer holds the last row read.
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(&a), sizeof a), page.back().record);
      std::vector<PageRow> rest;
      ASSERT_OK(f.readPage(100, forward, rest));
      EXPECT_EQ(rest.size(), 30u);
      ASSERT_OK(f.readPage(5, forward, rest));
      EXPECT_TRUE(rest.empty());
      // A page read from a position starts at that record.
      ASSERT_OK(f.resetTo(key, page[7].position));
      ASSERT_OK(f.readPage(3, true, rest));
      ASSERT_EQ(rest.size(), 3u);
      EXPECT_EQ(rest[0].record, page[7].record);
    }
  }
}

TEST_P(StoreTable, PutMovesTheRecordInItsOrderAndKeepsKeysUnique) {
  Articulo a{};
  File f(articuloDef(), &a);
  ASSERT_OK(f.open());
  addAll(f, a, {articulo(1, "b"), articulo(2, "d"), articulo(3, "f")});
  ASSERT_OK(f.set(1));
  ASSERT_OK(f.next());  // "b"
  rt::setFixed(a.DESCRIPCION, "e");
  ASSERT_OK(f.put());
  // Reading on continues from the record's new place.
  ASSERT_OK(f.next());
  EXPECT_EQ(desc(a), "f");
  EXPECT_EQ(readOrder(f, a, 1, desc), (std::vector<std::string>{"d", "e", "f"}));
  // Changing the number to one that exists is refused and leaves the record as it was.
  a.IDARTICULO = 3;
  ASSERT_OK(f.fetch(0));
  a.IDARTICULO = 2;
  Status s = f.put();
  EXPECT_EQ(s.code, DuplicateKey);
  EXPECT_NE(s.text.find("POR_IDARTICULO"), std::string::npos);
  EXPECT_EQ(readOrder(f, a, 0, [](const Articulo& r) { return int(r.IDARTICULO); }),
            (std::vector<int>{1, 2, 3}));
  // Decimals survive exactly.
  a = articulo(4, "precio", "-99999.99");
  ASSERT_OK(f.add());
  a = articulo(4, "");
  ASSERT_OK(f.fetch(0));
  EXPECT_EQ(a.IMPORTE.value().toString(), "-99999.99");
}

TEST_P(StoreTable, RecordChangedByAnotherStationIsRefused) {
  Articulo seed{};
  {
    File f(articuloDef(), &seed);
    ASSERT_OK(f.open());
    addAll(f, seed, {articulo(1, "uno")});
  }
  struct Case {
    const char* what;
    bool other_erases;  // else the other station changes the record
    bool we_erase;      // else we put
  } cases[] = {{"put after a change", false, false},
               {"put after a delete", true, false},
               {"erase after a change", false, true},
               {"erase after a delete", true, true}};
  for (const Case& c : cases) {
    Articulo mine{}, theirs{};
    File me(articuloDef(), &mine), other(articuloDef(), &theirs);
    ASSERT_OK(me.open());
    ASSERT_OK(other.open());
    if (me.records() == 0) addAll(me, mine, {articulo(1, "uno")});
    mine.IDARTICULO = 1;
    theirs.IDARTICULO = 1;
    ASSERT_OK(me.fetch(0));
    ASSERT_OK(other.fetch(0));
    ASSERT_OK((c.other_erases ? other.erase()
                              : (rt::setFixed(theirs.DESCRIPCION, "de ellos"), other.put())));
    rt::setFixed(mine.DESCRIPCION, "mio");
    Status s = c.we_erase ? me.erase() : me.put();
    EXPECT_EQ(s.code, RecordChanged) << c.what;
    EXPECT_EQ(s.text.rfind("Record changed by another station", 0), 0u) << s.text;
    // Their change stands; after reading it again ours goes through.
    mine.IDARTICULO = 1;
    if (c.other_erases) {
      EXPECT_EQ(me.fetch(0).code, RecordNotFound);
    } else {
      ASSERT_OK(me.fetch(0));
      EXPECT_EQ(desc(mine), "de ellos") << c.what;
      rt::setFixed(mine.DESCRIPCION, "mio");
      EXPECT_OK(me.put()) << c.what;
    }
  }
}

TEST(StoreFile, FilesThatAreNotThisTablesAreRefused) {
  TempDir dir;
  {
    Cabecera c{};
    File cab(cabeceraDef(), &c);
    ASSERT_OK(cab.open());
    Articulo a{};
    File art(articuloDef(), &a);
    ASSERT_OK(art.open());
    std::unique_ptr<Transaction> t;
    ASSERT_OK(Transaction::begin({&art}, std::chrono::seconds(5), t));
    for (int i = 1; i <= 3000; ++i)
      addAll(art, a, {articulo(static_cast<std::uint16_t>(i), "relleno para ocupar paginas")});
    ASSERT_OK(t->commit());
  }
  std::filesystem::copy_file(dir.file("ARTICULO.TPS"), dir.file("ORIGINAL.TPS"));
  auto replaceArticulo = [&](const std::function<void()>& make) {
    std::filesystem::remove(dir.file("ARTICULO.TPS"));
    make();
  };
  struct Case {
    const char* what;
    std::function<void()> make;
    int code;
    bool damaged = true;  // else sound in itself, only not this table's
  } cases[] = {
      {"a text file",
       [&] { std::ofstream(dir.file("ARTICULO.TPS")) << "IDARTICULO,DESCRIPCION\n1,hola\n"; },
       InvalidDataFile},
      {"another table's file",
       [&] { std::filesystem::copy_file(dir.file("CABECERA.TPS"), dir.file("ARTICULO.TPS")); },
       InvalidDataFile, false},
      {"a truncated file",
       [&] {
         std::filesystem::copy_file(dir.file("ORIGINAL.TPS"), dir.file("ARTICULO.TPS"));
         std::filesystem::resize_file(dir.file("ARTICULO.TPS"),
                                      std::filesystem::file_size(dir.file("ORIGINAL.TPS")) / 2);
       },
       InvalidDataFile},
      {"a file cut inside its first page",
       [&] {
         std::filesystem::copy_file(dir.file("ORIGINAL.TPS"), dir.file("ARTICULO.TPS"));
         std::filesystem::resize_file(dir.file("ARTICULO.TPS"), 100);
       },
       InvalidDataFile},
      {"an SQLite database of something else",
       [&] {
         sqlite3* db = nullptr;
         sqlite3_open(dir.file("ARTICULO.TPS").c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE t(x)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       },
       InvalidDataFile},
  };
  for (const Case& c : cases) {
    replaceArticulo(c.make);
    Articulo a{};
    File f(articuloDef(), &a);
    Status s = f.open();
    EXPECT_EQ(s.code, c.code) << c.what << ": " << s.text;
    EXPECT_FALSE(f.isOpen()) << c.what;
    CheckReport report;
    Status cs = checkFile(dir.file("ARTICULO.TPS"), report);
    if (c.damaged) {
      EXPECT_TRUE(!cs.ok() || !report.problems.empty()) << c.what;
    } else {
      EXPECT_EQ(report.def.label, "CABECERA");
    }
  }
  // The intact file opens, and a declaration that differs from the file's layout is refused.
  replaceArticulo(
      [&] { std::filesystem::copy_file(dir.file("ORIGINAL.TPS"), dir.file("ARTICULO.TPS")); });
  struct Mismatch {
    const char* what;
    std::function<void(TableDef&)> change;
  } mismatches[] = {
      {"a longer description",
       [](TableDef& d) {
         d.fields[1].size = 31;
         d.fields[2].offset = 33;
         d.record_size = 37;
       }},
      {"another key attribute", [](TableDef& d) { d.keys[1].nocase = false; }},
      {"a key fewer", [](TableDef& d) { d.keys.pop_back(); }},
      {"OEM text", [](TableDef& d) { d.oem = true; }},
      {"another places", [](TableDef& d) { d.fields[2].places = 3; }},
  };
  for (const Mismatch& m : mismatches) {
    TableDef d = articuloDef();
    m.change(d);
    std::vector<unsigned char> buf(d.record_size);
    File f(d, buf.data());
    Status s = f.open();
    EXPECT_EQ(s.code, InvalidDeclaration) << m.what << ": " << s.text;
  }
  Articulo a{};
  File f(articuloDef(), &a);
  ASSERT_OK(f.open());
  EXPECT_EQ(f.records(), 3000);
  f.close();
  CheckReport report;
  ASSERT_OK(checkFile(dir.file("ARTICULO.TPS"), report));
  EXPECT_TRUE(report.problems.empty());
}

TEST(StoreFile, AnEmptyFileIsMadeATableFileOnlyWithCreate) {
  TempDir dir;
  std::ofstream(dir.file("ARTICULO.TPS")).flush();  // e.g. left by a creation that was cut short
  TableDef no_create = articuloDef();
  no_create.create = false;
  Articulo a{};
  File without(no_create, &a);
  EXPECT_EQ(without.open().code, InvalidDataFile);
  File with(articuloDef(), &a);
  ASSERT_OK(with.open());
  EXPECT_EQ(with.records(), 0);
}

TEST(StoreFile, AFileSwitchedToAWriteAheadLogIsSwitchedBack) {
  TempDir dir;
  Articulo a{};
  {
    File f(articuloDef(), &a);
    ASSERT_OK(f.open());
  }
  auto journalMode = [&] {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(dir.file("ARTICULO.TPS").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr);
    std::string mode = sqlite3_step(st) == SQLITE_ROW
                           ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0))
                           : "";
    sqlite3_finalize(st);
    sqlite3_close(db);
    return mode;
  };
  EXPECT_EQ(journalMode(), "delete");
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file("ARTICULO.TPS").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  EXPECT_EQ(journalMode(), "wal");
  File f(articuloDef(), &a);
  ASSERT_OK(f.open());
  a = articulo(1, "uno");
  ASSERT_OK(f.add());
  f.close();
  EXPECT_EQ(journalMode(), "delete");
}

STORE_TEST_EVERY_DRIVER(StoreTable);
