#include "store/file_schema.h"

#include <map>

#include "store/key_index.h"
#include "store/sqlite_util.h"

namespace store {

namespace {

constexpr const char* kTable = "table";
constexpr const char* kIndex = "index";
constexpr const char* kTrigger = "trigger";
constexpr const char* kCreateTable = "CREATE TABLE";
constexpr const char* kRecords = "records";
// The prefix of a key's index name: records_k0, records_k1, ...
constexpr const char* kKeyIndexPrefix = "records_";
// How much of an object's text a difference shows at most.
constexpr size_t kShownTextLimit = 160;

SchemaObject table(const std::string& name, const std::string& columns) {
  return {kTable, name, name, kCreateTable, "(" + columns + ")"};
}

// One object as the file has it.
struct Found {
  std::string type;
  std::string table;
  bool has_sql = false;
  std::string sql;
};

std::string shown(const std::string& text) {
  return text.size() <= kShownTextLimit ? text : text.substr(0, kShownTextLimit) + "...";
}

// Reads the index found under the name of a key's index from the text SQLite keeps of it:
// "CREATE [UNIQUE] INDEX name ON records(columns) WHERE condition". False when it is no index.
bool readKeyIndex(const Found& found, FoundIndex& out) {
  if (found.type != kIndex || !found.has_sql) return false;
  const std::string& sql = found.sql;
  out.unique = sql.rfind("CREATE UNIQUE INDEX ", 0) == 0;
  const std::string on = " ON " + std::string(kRecords) + "(";
  const size_t open = sql.find(on);
  const size_t close = open == std::string::npos ? open : sql.find(')', open);
  if (found.table == kRecords && close != std::string::npos)
    out.columns = sql.substr(open + on.size(), close - open - on.size());
  const std::string where = " WHERE ";
  const size_t at = close == std::string::npos ? close : sql.find(where, close);
  if (at != std::string::npos) out.condition = sql.substr(at + where.size());
  return true;
}

}  // namespace

std::string SchemaObject::sql() const { return head.empty() ? "" : head + " " + name + body; }

std::string SchemaObject::statement(const std::string& schema) const {
  return head + " " + quoteIdent(schema) + "." + name + body;
}

std::vector<SchemaObject> fileSchema(const TableDef& def) {
  std::vector<SchemaObject> objects;
  objects.push_back(table("meta", "name TEXT PRIMARY KEY, value TEXT NOT NULL"));
  // The index of meta's primary key, of which SQLite keeps no text.
  objects.push_back({kIndex, "sqlite_autoindex_meta_1", "meta", "", "", -1, true});
  objects.push_back(
      table("fields",
            "pos INTEGER PRIMARY KEY, name TEXT NOT NULL, type TEXT NOT NULL,"
            " offset INTEGER NOT NULL, size INTEGER NOT NULL, places INTEGER NOT NULL"));
  objects.push_back(
      table("keys",
            "pos INTEGER PRIMARY KEY, name TEXT NOT NULL, fields TEXT NOT NULL,"
            " is_primary INTEGER NOT NULL, dup INTEGER NOT NULL, opt INTEGER NOT NULL,"
            " nocase INTEGER NOT NULL"));
  std::string records =
      "id INTEGER PRIMARY KEY AUTOINCREMENT, seq INTEGER NOT NULL, version INTEGER NOT NULL,"
      " data BLOB NOT NULL";
  for (size_t i = 0; i < def.keys.size(); ++i) records += ", " + keyColumn(i) + " BLOB";
  objects.push_back(table(kRecords, records));
  // The table in which SQLite keeps the AUTOINCREMENT counter of records' ids.
  SchemaObject sequence = table("sqlite_sequence", "name,seq");
  sequence.by_sqlite = true;
  objects.push_back(sequence);
  for (size_t i = 0; i < def.keys.size(); ++i) {
    const KeyIndex index = keyIndex(def, i);
    const std::string name = kKeyIndexPrefix + index.column;
    // The statement with an empty name, split around where the name goes.
    const std::string text = createIndexSql(index, "", kRecords);
    const size_t at = text.find(" ON ");
    SchemaObject o{kIndex, name, kRecords, text.substr(0, at - 1), text.substr(at)};
    o.key = static_cast<int>(i);
    objects.push_back(o);
  }
  return objects;
}

Status schemaDifferences(sqlite3* db, const std::string& schema, const TableDef& def,
                         std::vector<std::string>& differences) {
  differences.clear();
  Stmt st;
  Status s = prepare(
      db, "SELECT type, name, tbl_name, sql FROM " + quoteIdent(schema) + ".sqlite_master", st);
  if (!s.ok()) return s;
  std::map<std::string, Found> found;
  std::vector<std::string> order;  // names in the file's order, for the objects it should not hold
  int rc;
  const auto text = [&](int column) {
    const unsigned char* t = sqlite3_column_text(st.get(), column);
    return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
  };
  while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    Found f{text(0), text(2), sqlite3_column_type(st.get(), 3) != SQLITE_NULL, text(3)};
    const std::string name = text(1);
    order.push_back(name);
    found[name] = f;
  }
  if (rc != SQLITE_DONE) return sqliteStatus(db, rc);

  std::map<std::string, bool> expected;
  for (const SchemaObject& want : fileSchema(def)) {
    expected[want.name] = true;
    const auto it = found.find(want.name);
    if (it == found.end()) {
      if (want.key >= 0) {
        std::vector<std::string> d = keyIndexDifferences(def, want.key, nullptr, want.name);
        differences.insert(differences.end(), d.begin(), d.end());
      } else {
        differences.push_back("the " + want.type + " " + want.name + " is missing");
      }
      continue;
    }
    const Found& f = it->second;
    const std::string sql = want.sql();
    if (f.type == want.type && f.table == want.table && f.has_sql == !sql.empty() && f.sql == sql)
      continue;
    if (want.key >= 0) {
      FoundIndex index;
      const bool is_index = readKeyIndex(f, index);
      std::vector<std::string> d =
          keyIndexDifferences(def, want.key, is_index ? &index : nullptr, want.name);
      // Alike in every part the store reads, and yet written otherwise.
      if (d.empty())
        d.push_back("the index of the key " + def.keys[want.key].name +
                    " is not written as the store makes it (" + shown(f.sql) + ")");
      differences.insert(differences.end(), d.begin(), d.end());
    } else {
      differences.push_back("the " + want.type + " " + want.name +
                            " is not the one the store makes (" + f.type + " " +
                            shown(f.has_sql ? f.sql : "without text") + ")");
    }
  }
  for (const std::string& name : order) {
    if (expected.count(name)) continue;
    const Found& f = found[name];
    // An index or a trigger belongs to a table; a table or a view stands alone.
    const bool of_table = f.type == kIndex || f.type == kTrigger;
    const std::string on = of_table ? " on " + f.table : "";
    differences.push_back("the file has " + std::string(f.type == kIndex ? "an " : "a ") + f.type +
                          " " + name + on + ", which the store does not make");
  }
  return {};
}

Status verifySchema(sqlite3* db, const std::string& schema, const TableDef& def) {
  std::vector<std::string> differences;
  Status s = schemaDifferences(db, schema, def, differences);
  if (!s.ok()) return s;
  return differences.empty() ? Status() : alteredTable(def.fileName(), differences);
}

}  // namespace store
