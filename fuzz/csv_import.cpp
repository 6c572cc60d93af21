// Fuzzes tpstool's CSV import. The input is the CSV text that `tpstool import` reads: a header
// naming the fields, then records. Each record goes through the same steps as an import (CSV
// reading, every field's text into the record buffer, an add to a table file inside a
// transaction), into a table with a field of every type, OEM text and unique, DUP and OPT keys;
// the transaction is rolled back at the end, so every input starts from the same empty table.
// Checked besides: a record written back as CSV reads as the same fields, a field dumped as text
// imports as the same value, and an add is refused only for a reason the data explains.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "runtime/temp_dir.h"
#include "store/file.h"
#include "store/status.h"
#include "store/table_def.h"
#include "store/transaction.h"
#include "tools/csv.h"
#include "tools/field_text.h"

namespace {

using store::FieldType;

const store::TableDef& tableDef() {
  static const store::TableDef def = [] {
    store::TableDef d;
    d.label = "FUZZCSV";
    d.prefix = "FUZ";
    d.record_size = 30;
    d.oem = true;
    d.fields = {{"NBYTE", FieldType::Byte, 0, 1, 0},      {"NUSHORT", FieldType::UShort, 1, 2, 0},
                {"NSHORT", FieldType::Short, 3, 2, 0},    {"NLONG", FieldType::Long, 5, 4, 0},
                {"NULONG", FieldType::ULong, 9, 4, 0},    {"TEXTO", FieldType::String, 13, 12, 0},
                {"IMPORTE", FieldType::Decimal, 25, 5, 2}};
    d.keys = {
        store::KeyDef{.name = "POR_NLONG", .fields = {3}, .primary = true},
        store::KeyDef{.name = "POR_TEXTO", .fields = {5}, .dup = true, .nocase = true},
        store::KeyDef{.name = "POR_BYTE_IMPORTE", .fields = {0, 6}, .dup = true, .opt = true}};
    return d;
  }();
  return def;
}

// The table file, made empty once per process and kept open.
struct Table {
  rt::TempDir dir{rt::TempDir::Enter::No, "fuzz-csv"};
  std::vector<unsigned char> buffer = std::vector<unsigned char>(tableDef().record_size);
  store::File file{tableDef(), buffer.data()};
  Table() {
    file.setPath(dir.file(tableDef().fileName()));
    FUZZ_CHECK(file.open().ok(), "the fuzzed table opens");
  }
};

void checkCsvRoundTrip(const std::vector<std::string>& fields) {
  std::istringstream back(tpstool::csvLine(fields) + "\n");
  std::vector<std::string> again;
  int line = 0;
  FUZZ_CHECK(tpstool::readCsvRecord(back, again, line) == tpstool::CsvRead::Record,
             "a written CSV record reads back");
  FUZZ_CHECK(again == fields, "a written CSV record reads back as the same fields");
}

// A field dumped as text and imported again holds what it held. (Compared as text: trailing NUL
// bytes count as padding, as in a buffer never written, so "ab\0" comes back as "ab".)
void checkFieldRoundTrip(const store::FieldDef& fd, const unsigned char* record) {
  std::vector<unsigned char> copy(tableDef().record_size, 0);
  std::string error;
  const std::string text = tpstool::fieldToText(fd, record);
  FUZZ_CHECK(tpstool::textToField(fd, text, copy.data(), error), "a field's text is accepted back");
  FUZZ_CHECK(tpstool::fieldToText(fd, copy.data()) == text,
             "a field's text imported again gives the same text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Table table;
  const store::TableDef& def = tableDef();
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::vector<std::string> fields, names;
  for (const store::FieldDef& fd : def.fields) names.push_back(fd.name);
  int line = 0;
  if (tpstool::readCsvRecord(in, fields, line) != tpstool::CsvRead::Record || fields != names)
    return 0;

  std::unique_ptr<store::Transaction> t;
  FUZZ_CHECK(store::Transaction::begin({&table.file}, std::chrono::seconds(10), t).ok(),
             "a transaction begins on the fuzzed table");
  while (tpstool::readCsvRecord(in, fields, line) == tpstool::CsvRead::Record) {
    checkCsvRoundTrip(fields);
    if (fields.size() == 1 && fields[0].empty()) continue;  // a blank line
    if (fields.size() != names.size()) break;               // refused: nothing imported
    std::fill(table.buffer.begin(), table.buffer.end(), 0);
    bool accepted = true;
    for (std::size_t i = 0; i < names.size() && accepted; ++i) {
      std::string error;
      accepted = tpstool::textToField(def.fields[i], fields[i], table.buffer.data(), error);
      if (accepted) checkFieldRoundTrip(def.fields[i], table.buffer.data());
    }
    if (!accepted) break;
    const store::Status s = table.file.add();
    if (!s.ok()) {
      FUZZ_CHECK(s.code == store::DuplicateKey || s.code == store::TextNotStorable,
                 "an add is refused only for a duplicate key or text the table cannot hold");
      break;
    }
  }
  FUZZ_CHECK(t->rollback().ok(), "the import's transaction rolls back");
  FUZZ_CHECK(table.file.records() == 0, "a rolled-back import leaves the table empty");
  return 0;
}
