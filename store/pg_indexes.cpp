// The check of a server table's indexes against what the store makes (PgConnection).
#include <cstdlib>
#include <cstring>
#include <map>

#include "store/key_index.h"
#include "store/pg_driver.h"

namespace store {

namespace {

// How the server writes an index's method, columns and condition after "USING" in its
// definition: "btree (k0) WHERE (k0 IS NOT NULL)".
constexpr const char* kUsing = " USING ";
constexpr const char* kMethod = "btree";
constexpr const char* kWhere = " WHERE (";
// The index of the records' ids (the table's primary key).
constexpr const char* kIdIndex = "btree (id)";

// One index of the table, as the catalogue describes it.
struct ServerIndex {
  std::string name;
  bool unique = false;
  bool primary = false;
  bool usable = false;
  std::string method;  // what follows USING in its definition
};

// Reads a line "UPV<length of name>:<name><definition>" (U, P, V: 't' or 'f').
bool readLine(const std::string& line, ServerIndex& out) {
  const size_t colon = line.find(':', 3);
  if (line.size() < 4 || colon == std::string::npos) return false;
  const size_t length = std::strtoul(line.c_str() + 3, nullptr, 10);
  if (colon + 1 + length > line.size()) return false;
  out.unique = line[0] == 't';
  out.primary = line[1] == 't';
  out.usable = line[2] == 't';
  out.name = line.substr(colon + 1, length);
  const std::string definition = line.substr(colon + 1 + length);
  const size_t at = definition.find(kUsing);
  out.method = at == std::string::npos ? "" : definition.substr(at + std::strlen(kUsing));
  return true;
}

// The key index's parts as KeyIndex writes them, from what follows USING.
FoundIndex foundIndex(const ServerIndex& index) {
  FoundIndex found;
  found.unique = index.unique;
  found.usable = index.usable;
  const std::string& m = index.method;
  const std::string head = std::string(kMethod) + " (";
  const size_t close = m.find(')');
  if (m.rfind(head, 0) == 0 && close != std::string::npos)
    found.columns = m.substr(head.size(), close - head.size());
  else
    found.columns = m;  // another method, or columns the store never writes
  const size_t where = m.find(kWhere);
  if (where != std::string::npos && m.back() == ')')
    found.condition =
        m.substr(where + std::strlen(kWhere), m.size() - where - std::strlen(kWhere) - 1);
  return found;
}

}  // namespace

Status PgConnection::indexDifferences(const std::string& label, const TableDef& def,
                                      std::vector<std::string>& out, bool extras) {
  out.clear();
  std::vector<std::string> lines;
  Status s = exec(
      "SELECT CASE WHEN i.indisunique THEN 't' ELSE 'f' END ||"
      " CASE WHEN i.indisprimary THEN 't' ELSE 'f' END ||"
      " CASE WHEN i.indisvalid AND i.indisready THEN 't' ELSE 'f' END ||"
      " pg_catalog.octet_length(c.relname::pg_catalog.text)::pg_catalog.text || ':' ||"
      " c.relname::pg_catalog.text || pg_catalog.pg_get_indexdef(i.indexrelid)"
      " FROM pg_catalog.pg_index i JOIN pg_catalog.pg_class c ON c.oid = i.indexrelid"
      " WHERE i.indrelid = " +
          literal(qualified(label)) + "::pg_catalog.regclass ORDER BY c.relname",
      &lines);
  if (!s.ok()) return s;
  std::map<std::string, ServerIndex> by_name;
  std::vector<std::string> others;
  bool ids = false;
  for (const std::string& line : lines) {
    ServerIndex index;
    if (!readLine(line, index)) continue;
    by_name[index.name] = index;
  }
  std::map<std::string, bool> keys;
  for (size_t i = 0; i < def.keys.size(); ++i) {
    const std::string name = indexName(label, i);
    keys[name] = true;
    const auto it = by_name.find(name);
    FoundIndex found;
    if (it != by_name.end()) found = foundIndex(it->second);
    const std::vector<std::string> d =
        keyIndexDifferences(def, i, it == by_name.end() ? nullptr : &found, name);
    out.insert(out.end(), d.begin(), d.end());
  }
  for (const auto& [name, index] : by_name) {
    if (keys.count(name)) continue;
    if (index.primary && index.method == kIdIndex && !ids) {
      ids = true;
      continue;
    }
    others.push_back(name);
  }
  if (!ids) out.push_back("the records' ids have no index (the table's primary key)");
  if (!extras) return {};
  for (const std::string& name : others)
    out.push_back("the table has an index " + name + ", which the store does not make");
  return {};
}

}  // namespace store
