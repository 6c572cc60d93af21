// tpstool: looks into a table of the keyed record store, without the program that owns it.
//
//   tpstool info TABLE        the table's layout, keys and number of records
//   tpstool dump TABLE        the records as CSV (UTF-8) on standard output, a header of field
//                             names first
//   tpstool import TABLE [--like SOURCE]
//                             adds the records of a CSV with the same columns read from standard
//                             input: all of them or, when any is refused, none. The input is read
//                             and checked whole before the table is locked, for one short
//                             transaction, so a slow input never holds up the other stations. A
//                             missing TABLE is made with the layout of the table SOURCE.
//   tpstool check TABLE       the table's integrity, its schema against what the store makes (each
//                             key's index, nothing else), and every key against the records
//
// A TABLE is a table file (PRODUCTO.TPS), or server:LABEL for the table LABEL of the server data
// set named by `--server CONNECTION` before the command, or else by TPS_STORE. Moving a table to
// a server and back:
//   tpstool dump PRODUCTO.TPS > p.csv
//   tpstool --server "host=... dbname=tienda" import server:PRODUCTOS --like PRODUCTO.TPS < p.csv
//   tpstool --server "host=... dbname=tienda" dump server:PRODUCTOS > p.csv
//   tpstool --server "host=... dbname=tienda" import NUEVO/PRODUCTO.TPS --like server:PRODUCTOS
//
// A file without any table in it yet (zero length, say) is what a program sets its table up in
// when it opens it: info and check say so, dump writes nothing, import refuses it.
//
// Exit codes: 0 done (check: the table is sound); 1 the table is unsound (check) or the data was
// refused (import); 2 bad arguments; 3 the table cannot be used (or the server was lost during an
// import, which then wrote nothing); 4 the table is in use: another station kept it locked past
// the wait (trying again later may succeed); 5 the connection to the server was lost during an
// import's commit and whether the records were imported cannot be known: check the table before
// importing again.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/codepage.h"
#include "store/check.h"
#include "store/data_set.h"
#include "store/file.h"
#include "store/layout.h"
#include "store/pg_driver.h"
#include "store/record_scan.h"
#include "tools/csv.h"
#include "tools/field_text.h"
#include "tools/record_spool.h"

namespace {

enum Exit { kOk = 0, kRefused = 1, kUsage = 2, kBadFile = 3, kBusy = 4, kUnknownOutcome = 5 };

// How long import waits for the other stations to let it write.
constexpr std::chrono::seconds kImportWait{10};

constexpr std::string_view kServerPrefix = "server:";

int usage(const std::string& problem) {
  std::cerr << "tpstool: " << problem << "\n"
            << "usage: tpstool [--server CONNECTION] info TABLE\n"
            << "       tpstool [--server CONNECTION] dump TABLE > FILE.csv\n"
            << "       tpstool [--server CONNECTION] import TABLE [--like SOURCE] < FILE.csv\n"
            << "       tpstool [--server CONNECTION] check TABLE\n"
            << "TABLE, SOURCE: a table file (FILE.TPS), or server:LABEL on the server data set\n"
            << "named by --server or TPS_STORE\n";
  return kUsage;
}

// A table the tool works on: a table file, or a table of a server data set.
struct Table {
  bool server = false;
  std::string name;  // the file's path, or the table's label
  store::DataSet data_set;

  // The table as the user named it: the file's path, or server:LABEL.
  std::string shown() const { return server ? std::string(kServerPrefix) + name : name; }
};

// Reads a TABLE argument; `server` is the data set named for the server (kind Files when none).
bool parseTable(const std::string& arg, const store::DataSet& server, Table& out,
                std::string& problem) {
  out = Table();
  if (arg.rfind(kServerPrefix, 0) != 0) {
    out.name = arg;
    return true;
  }
  out.server = true;
  out.name = arg.substr(kServerPrefix.size());
  out.data_set = server;
  if (out.name.empty()) {
    problem = "server: must be followed by a table's label";
    return false;
  }
  if (!server.isServer()) {
    problem = "no server data set is named for " + arg + " (give --server or set " +
              store::kDataSetVariable + ")";
    return false;
  }
  return true;
}

// The layout the table describes.
store::Status layoutOf(const Table& t, store::TableDef& def) {
  if (!t.server) return store::readLayout(t.name, def);
  store::PgConnection c(t.data_set);
  return c.readLayout(t.name, def);
}

// Makes `f` use the table: the process's data set is the table's (files, or its server).
void useTable(const Table& t, store::File& f) {
  if (t.server) {
    store::useDataSet(t.data_set);
  } else {
    store::useDataSet(store::DataSet());
    f.setPath(t.name);
  }
}

// Whether the status says that other stations kept the file locked past the wait.
bool isBusy(const store::Status& s) {
  return s.code == store::RecordHeld || s.code == store::TransactionNotBegun;
}

// Reports a file that cannot be used: busy (kBusy) or not usable as a table file (kBadFile).
int badFile(const std::string& path, const store::Status& s) {
  std::cerr << "tpstool: " << path << ": " << s.text;
  if (!s.store_text.empty()) std::cerr << " (" << s.store_text << ")";
  if (isBusy(s)) {
    std::cerr << "; the file is in use by another station, try again later\n";
    return kBusy;
  }
  std::cerr << "\n";
  return kBadFile;
}

// What info, check, dump and import say of a file without a table yet.
const char* const kEmptyFile =
    "no table is set up in this file yet (its program sets it up when it first opens it)";

std::string keyText(const store::TableDef& def, const store::KeyDef& k) {
  std::string s = k.name + " (";
  for (size_t i = 0; i < k.fields.size(); ++i) s += (i ? ", " : "") + def.fields[k.fields[i]].name;
  s += ")";
  if (k.primary) s += " PRIMARY";
  s += k.dup ? " DUP" : " UNIQUE";
  if (k.opt) s += " OPT";
  if (k.nocase) s += " NOCASE";
  return s;
}

int info(const Table& table) {
  const std::string& path = table.name;
  store::TableDef def;
  store::Status s = layoutOf(table, def);
  if (!s.ok()) return badFile(table.shown(), s);
  long long records = 0;
  if (table.server) {
    std::vector<unsigned char> buffer(def.record_size);
    store::File f(def, buffer.data());
    useTable(table, f);
    if (!(s = f.open()).ok()) return badFile(table.shown(), s);
    records = f.records();
  } else {
    // Counted by reading, as dump does: a file the user may only read is enough.
    s = store::scanRecords(path, def, [&](const unsigned char*) {
      ++records;
      return true;
    });
    if (!s.ok()) return badFile(table.shown(), s);
  }
  std::cout << "table: " << def.label << "\n"
            << "prefix: " << def.prefix << "\n"
            << "record size: " << def.record_size << " bytes\n"
            << "text: " << (def.oem ? "OEM (code page 850)" : "Windows-1252") << "\n"
            << "fields:\n";
  for (const store::FieldDef& fd : def.fields) {
    std::cout << "  " << fd.name << " " << store::storedTypeName(fd);
    if (fd.type == store::FieldType::String) std::cout << "(" << fd.size << ")";
    if (fd.type == store::FieldType::Decimal)
      std::cout << "(" << fd.size << "," << fd.places << ")";
    std::cout << " at " << fd.offset << "\n";
  }
  std::cout << "keys:\n";
  for (const store::KeyDef& k : def.keys) std::cout << "  " << keyText(def, k) << "\n";
  std::cout << "records: " << records << "\n";
  return kOk;
}

int dump(const Table& table) {
  const std::string& path = table.name;
  store::TableDef def;
  std::vector<std::string> row;
  bool header = false;
  const auto each = [&](const unsigned char* record) {
    if (!header) {
      row.clear();
      for (const store::FieldDef& fd : def.fields) row.push_back(fd.name);
      std::cout << tpstool::csvLine(row) << "\n";
      header = true;
    }
    row.clear();
    for (const store::FieldDef& fd : def.fields) row.push_back(tpstool::fieldToText(fd, record));
    std::cout << tpstool::csvLine(row) << "\n";
    return true;
  };
  store::Status s = table.server ? store::scanServerTable(table.data_set, path, def, each)
                                 : store::scanRecords(path, def, each);
  if (!s.ok()) return badFile(table.shown(), s);
  if (!header) {  // an empty table still gets its header
    for (const store::FieldDef& fd : def.fields) row.push_back(fd.name);
    std::cout << tpstool::csvLine(row) << "\n";
  }
  return std::cout.good() ? kOk : kRefused;
}

// Reads the CSV on standard input into `spool`, each row checked against the fields. False,
// with the reason on standard error, when the input is refused.
bool readImport(const store::TableDef& def, tpstool::RecordSpool& spool) {
  std::vector<std::string> fields;
  int line = 0;
  tpstool::CsvRead r = tpstool::readCsvRecord(std::cin, fields, line);
  std::vector<std::string> names;
  for (const store::FieldDef& fd : def.fields) names.push_back(fd.name);
  if (r != tpstool::CsvRead::Record || fields != names) {
    std::cerr << "tpstool: the first line must name the fields: " << tpstool::csvLine(names)
              << "\n";
    return false;
  }
  std::vector<unsigned char> buffer(def.record_size);
  while ((r = tpstool::readCsvRecord(std::cin, fields, line)) == tpstool::CsvRead::Record) {
    if (fields.size() == 1 && fields[0].empty()) continue;  // blank line
    if (fields.size() != names.size()) {
      std::cerr << "tpstool: line " << line << ": " << fields.size() << " fields instead of "
                << names.size() << "; nothing was imported\n";
      return false;
    }
    std::fill(buffer.begin(), buffer.end(), 0);
    for (size_t i = 0; i < names.size(); ++i) {
      std::string error;
      if (!tpstool::textToField(def.fields[i], fields[i], buffer.data(), error)) {
        std::cerr << "tpstool: line " << line << ", " << names[i] << ": " << error
                  << "; nothing was imported\n";
        return false;
      }
    }
    if (!spool.append(buffer.data(), line)) {
      std::cerr << "tpstool: " << spool.error() << "; nothing was imported\n";
      return false;
    }
  }
  if (r == tpstool::CsvRead::Malformed) {
    std::cerr << "tpstool: line " << line
              << ": malformed CSV (unbalanced quotes); nothing was imported\n";
    return false;
  }
  if (!std::cin.eof()) {
    std::cerr << "tpstool: the input cannot be read; nothing was imported\n";
    return false;
  }
  return true;
}

// Adds the records of `spool` to the table (made when missing and def.create) in one
// transaction: an exit code, with the reason on standard error when it is not kOk.
int writeImport(const Table& table, const store::TableDef& def, tpstool::RecordSpool& spool) {
  const std::string shown = table.shown();
  store::Status s;
  std::vector<unsigned char> buffer(def.record_size);
  store::File f(def, buffer.data());
  useTable(table, f);
  if (!(s = f.open()).ok()) return badFile(shown, s);
  std::unique_ptr<store::Transaction> t;
  if (!(s = store::Transaction::begin({&f}, kImportWait, t)).ok()) return badFile(shown, s);
  if (!spool.rewind()) {
    std::cerr << "tpstool: " << spool.error() << "; nothing was imported\n";
    return kRefused;  // the transaction rolls back
  }
  int line = 0;
  while (spool.next(buffer.data(), line)) {
    if (!(s = f.add()).ok()) {
      // Not the data's fault: the table or its server failed (a lost connection, say).
      if (s.code == store::DriverError || s.code == store::FileSystemError || isBusy(s))
        return badFile(shown, s);
      // The store's texts are Windows-1252 (a refused character is named in them).
      std::cerr << "tpstool: line " << line << ": " << rt::cp1252ToUtf8(s.text)
                << "; nothing was imported\n";
      return kRefused;
    }
  }
  if (!spool.error().empty()) {
    std::cerr << "tpstool: " << spool.error() << "; nothing was imported\n";
    return kRefused;
  }
  if (!(s = t->commit()).ok()) {
    if (s.outcome_unknown) {
      std::cerr << "tpstool: " << shown << ": " << s.store_text << "\n";
      return kUnknownOutcome;
    }
    if (isBusy(s) || s.code == store::DriverError || s.code == store::FileSystemError)
      return badFile(shown, s);
    std::cerr << "tpstool: " << s.text << "; nothing was imported\n";
    return kRefused;
  }
  std::cout << "imported " << spool.count() << " records into " << shown << "\n";
  return kOk;
}

// Takes away the table that an import made and left without records (a file, or a server
// table with its sequence and description); a table that holds records is kept.
void removeMadeTable(const Table& table) {
  store::Status s;
  if (table.server) {
    store::PgConnection c(table.data_set);
    s = c.dropTableIfEmpty(table.name);
  } else {
    store::TableDef def;
    long long records = 0;
    s = store::scanRecords(table.name, def, [&](const unsigned char*) {
      ++records;
      return false;
    });
    std::error_code error;
    if (s.ok() && records == 0 && !std::filesystem::remove(table.name, error) && error)
      s = store::Status::fileSystem(error.value(), "cannot remove " + table.name);
  }
  if (!s.ok())
    std::cerr << "tpstool: " << table.shown()
              << " was made for the import and is left empty: " << s.text << "\n";
}

int import(const Table& table, const Table* like) {
  const std::string& path = table.name;
  const std::string shown = table.shown();
  store::Status s;
  if (!table.server) {
    bool empty = false;
    if (!(s = store::isEmptyFile(path, empty)).ok()) return badFile(shown, s);
    if (empty) {
      std::cerr << "tpstool: " << path << ": " << kEmptyFile << "; nothing was imported\n";
      return kBadFile;
    }
  }
  store::TableDef def;
  s = layoutOf(table, def);
  bool missing = false;  // the table is made with the layout of `like`
  if (like) {
    // The layout to make the table with, or to find in it when it exists.
    store::TableDef source;
    store::Status ls = layoutOf(*like, source);
    if (!ls.ok()) return badFile(like->shown(), ls);
    if (s.code == store::FileNotFound) {
      def = source;
      s = {};
      missing = true;
    } else if (s.ok() && def.layoutText() != source.layoutText()) {
      s = store::Status::error(store::InvalidDeclaration,
                               "its layout differs from that of " + like->name);
    }
    if (s.ok() && table.server && def.label != table.name)
      s = store::Status::error(store::InvalidDeclaration,
                               "a server table is named by its label: server:" + def.label);
  }
  if (!s.ok()) return badFile(shown, s);

  tpstool::RecordSpool spool(def.record_size);
  if (!spool.ready()) {
    std::cerr << "tpstool: " << spool.error() << "; nothing was imported\n";
    return kRefused;
  }
  if (!readImport(def, spool)) return kRefused;

  def.create = true;  // a table named with --like is made now, once its input is known good
  const int code = writeImport(table, def, spool);
  // A table made for an import that wrote nothing is taken away again; one whose import may
  // have been done (an unknown outcome) stays for the user to check.
  if (missing && code != kOk && code != kUnknownOutcome) removeMadeTable(table);
  return code;
}

int check(const Table& table) {
  const std::string& path = table.name;
  store::CheckReport report;
  store::Status s = table.server ? store::checkServerTable(table.data_set, path, report)
                                 : store::checkFile(path, report);
  if (!s.ok()) return badFile(table.shown(), s);
  for (const std::string& p : report.problems) std::cout << path << ": " << p << "\n";
  if (!report.problems.empty()) {
    std::cout << path << ": NOT sound (" << report.problems.size() << " problems)\n";
    return kRefused;
  }
  std::cout << path << ": sound, " << report.records << " records\n";
  return kOk;
}

}  // namespace

int main(int argc, char** argv) {
  // A write past the file size limit fails with the store's "file size limit" message rather
  // than ending the tool.
  std::signal(SIGXFSZ, SIG_IGN);
  std::vector<std::string> args(argv + 1, argv + argc);
  // The server data set: --server before the command, else TPS_STORE.
  store::DataSet server;
  if (const char* env = std::getenv(store::kDataSetVariable)) {
    store::Status s = store::DataSet::parse(env, server);
    if (!s.ok()) return usage(std::string(store::kDataSetVariable) + ": " + s.text);
  }
  if (!args.empty() && args[0] == "--server") {
    if (args.size() < 2) return usage("--server must be followed by a connection string");
    store::Status s = store::DataSet::parse(args[1], server);
    if (!s.ok() || !server.isServer())
      return usage("--server: " + (s.ok() ? std::string("no server named") : s.text));
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.empty()) return usage("no command given");
  const std::string command = args[0];
  if (command == "-h" || command == "--help" || command == "help") {
    usage("looks into tables of the keyed record store");
    return kOk;
  }
  if (command != "info" && command != "dump" && command != "import" && command != "check")
    return usage("unknown command '" + command + "'");
  std::string like_arg;
  if (command == "import" && args.size() == 4 && args[2] == "--like") {
    like_arg = args[3];
    args.resize(2);
  }
  if (args.size() != 2) return usage(command + " takes exactly one table file");
  Table table, like;
  std::string problem;
  if (!parseTable(args[1], server, table, problem)) return usage(problem);
  if (!like_arg.empty() && !parseTable(like_arg, server, like, problem)) return usage(problem);
  if ((table.server || like.server) && !server.note.empty())
    std::cerr << "tpstool: " << server.note << "\n";
  if (command != "import" && !table.server) {
    bool empty = false;
    store::Status s = store::isEmptyFile(table.name, empty);
    if (!s.ok()) return badFile(table.name, s);
    if (empty) {  // nothing to show, and nothing unsound
      (command == "dump" ? std::cerr : std::cout) << table.name << ": " << kEmptyFile << "\n";
      return kOk;
    }
  }
  if (command == "info") return info(table);
  if (command == "dump") return dump(table);
  if (command == "import") return import(table, like_arg.empty() ? nullptr : &like);
  return check(table);
}
