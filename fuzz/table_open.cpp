// Fuzzes the opening of table files. The input is the whole content of a file LABEL.TPS, as a
// damaged disk or another program might leave it. Reading its layout, opening it with that layout
// and with a fixed declaration, reading every key order both ways, scanning its records and
// checking it must never crash; a file that is not a sound table file gives an error status.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "runtime/temp_dir.h"
#include "store/check.h"
#include "store/file.h"
#include "store/layout.h"
#include "store/record_scan.h"
#include "store/table_def.h"

namespace {

using store::FieldType;

// The declaration of the seed files in corpus/table_open/ (an article table).
const store::TableDef& seedDef() {
  static const store::TableDef def = [] {
    store::TableDef d;
    d.label = "ARTICULO";
    d.prefix = "ART";
    d.record_size = 36;
    d.fields = {{"IDARTICULO", FieldType::UShort, 0, 2, 0},
                {"DESCRIPCION", FieldType::String, 2, 30, 0},
                {"IMPORTE", FieldType::Decimal, 32, 4, 2}};
    d.keys = {store::KeyDef{.name = "POR_IDARTICULO", .fields = {0}, .primary = true, .opt = true},
              store::KeyDef{.name = "POR_DESCRIPCION", .fields = {1}, .dup = true, .nocase = true}};
    return d;
  }();
  return def;
}

// A bound on the records read per key order, so that one input cannot run for long.
constexpr int kMostRecordsRead = 200;

// Opens the file at `path` as `def` and reads every key order forward and backward.
void readAll(const store::TableDef& def, const std::string& path) {
  std::vector<unsigned char> buffer(def.record_size);
  store::File f(def, buffer.data());
  f.setPath(path);
  if (!f.open().ok()) return;
  (void)f.records();
  for (int key = 0; key < static_cast<int>(def.keys.size()); ++key) {
    int n = 0;
    if (f.set(key).ok())
      while (n++ < kMostRecordsRead && f.next().ok()) (void)f.position();
    n = 0;
    if (f.setAfter(key).ok())
      while (n++ < kMostRecordsRead && f.previous().ok()) {
      }
  }
  (void)f.close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const rt::TempDir dir(rt::TempDir::Enter::No, "fuzz-tps");
  const std::string path = dir.file(seedDef().fileName());
  std::error_code ec;
  for (const char* left : {"-journal", "-wal", "-shm"}) std::filesystem::remove(path + left, ec);
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

  store::TableDef described;
  if (store::readLayout(path, described).ok()) {
    FUZZ_CHECK(described.validate().empty(), "a layout read from a file is a sound declaration");
    readAll(described, path);
  }
  readAll(seedDef(), path);
  store::TableDef scanned;
  (void)store::scanRecords(path, scanned, [](const unsigned char*) { return true; });
  store::CheckReport report;
  (void)store::checkFile(path, report);
  return 0;
}
