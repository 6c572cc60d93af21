// The schema of a table file: every object SQLite keeps in the file's sqlite_master for a table
// of the store (the tables and key indexes that createLayout makes, and those SQLite adds for
// them), and the comparison of a file's schema with it. A table file holds exactly these objects,
// with exactly this text: a key's index dropped or changed, a trigger, a view, or another index
// or table makes it a damaged or foreign file, which the store does not open.
//
// The text is what SQLite keeps of a CREATE statement: the statement without the schema before
// the object's name. It has not changed since files were marked with the current format, so a
// sound file of any earlier version has exactly this schema. Reading a file's schema reads its
// sqlite_master once (a few rows), nothing per record. May be called from any thread with its
// own connection.
#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "store/status.h"
#include "store/table_def.h"

namespace store {

struct SchemaObject {
  std::string type;        // "table" or "index", as sqlite_master says
  std::string name;        // its name
  std::string table;       // the table it belongs to (a table's own name)
  std::string head;        // the statement before the name ("CREATE TABLE")
  std::string body;        // the statement after the name
  int key = -1;            // the key whose index it is; -1 for any other object
  bool by_sqlite = false;  // made by SQLite for a table of the store (no statement of ours)

  // The text SQLite keeps for it; empty for an index SQLite makes for a table's constraint,
  // of which it keeps no text.
  std::string sql() const;
  // The statement that makes it in the attached database `schema`.
  std::string statement(const std::string& schema) const;
};

// Every object of a table file of `def`.
std::vector<SchemaObject> fileSchema(const TableDef& def);

// How the schema of the attached database `schema` differs from fileSchema(def), one English
// sentence per difference (naming the key or the object); `differences` is empty when the
// schema is exactly the store's. An error only when the schema cannot be read.
Status schemaDifferences(sqlite3* db, const std::string& schema, const TableDef& def,
                         std::vector<std::string>& differences);

// Ok when the schema of `schema` is exactly the store's for `def`; otherwise InvalidDataFile
// whose text names every difference (or the error of reading it).
Status verifySchema(sqlite3* db, const std::string& schema, const TableDef& def);

}  // namespace store
