// Where a process keeps its tables: its data set. Either the table files (LABEL.TPS) in the
// working directory, as by default, or a PostgreSQL server, where every table is one table named
// by its label in the data set's schema.
//
// A server data set is written as a libpq connection string of key=value words, with the
// store's own word `schema=NAME` (default "public") naming the data set's schema, e.g.
//   host=/run/postgresql dbname=tienda schema=quillet
// The schema's name is read as the server reads a name that is not quoted (Tienda is tienda);
// the server's own schemas (pg_catalog, information_schema, ...) are refused. The text "files"
// (or an empty text) names the table files.
//
// The choice is per process and made once at start, before any table opens: the environment
// variable TPS_STORE when it is set, else the program's INI file (its [Store] entry Server=,
// read by the framework's INI manager through configureDataSet), else the files. Tools and tests
// name one outright with useDataSet. Threads: may be called from any thread; a thread's
// connection follows a change from its next open on.
#pragma once

#include <string>
#include <string_view>

#include "store/status.h"

namespace store {

// The environment variable naming the data set; it overrides the INI file.
inline constexpr const char* kDataSetVariable = "TPS_STORE";

struct DataSet {
  enum class Kind { Files, Server };
  Kind kind = Kind::Files;
  std::string conninfo;           // Server: the connection string without the schema word
  std::string schema = "public";  // Server: the data set's schema
  std::string text;               // the data set as it was written
  std::string fault;              // why TPS_STORE is not a data set; every open reports it
  std::string note;  // Server: how the schema's name as written was read ("" when as written)

  bool isServer() const { return kind == Kind::Server; }
  // Reads a data set's text. InvalidDeclaration naming the fault when it is not one.
  static Status parse(std::string_view text, DataSet& out);
};

// The process's data set, as chosen above.
DataSet currentDataSet();
// Names the data set outright (tools, tests); it wins over the environment and the INI file.
void useDataSet(const DataSet& ds);
// Ends an outright choice: the environment or the INI file decide again.
void clearDataSet();
// The INI file's choice (its [Store] Server= entry; empty for none). TPS_STORE, when set, still
// wins. False, with the fault in `fault`, when the text is not a data set: every open then fails
// with that fault.
bool configureDataSet(std::string_view server, std::string& fault);

}  // namespace store
