// What the store makes for each key of a table, whichever driver keeps it: a column of the
// records table holding the key's encoded value, and one index on it. Both drivers make their
// indexes from this description and check a table's indexes against it, so that a table file
// and a server table keep their keys alike and a check finds the same faults in both.
#pragma once

#include <string>
#include <vector>

#include "store/status.h"
#include "store/table_def.h"

namespace store {

// The index the store makes for one key.
struct KeyIndex {
  // The records' column of the key's encoded value ("k0").
  std::string column;
  // A unique key's index refuses a value twice; a DUP key's does not.
  bool unique = false;
  // The indexed columns, as SQL lists them: the key's column, and for a DUP key the number of
  // the add after it ("k1, seq"), so that equal values keep the order in which they were added.
  std::string columns;
  // Which records the index holds: those in the key ("k0 IS NOT NULL"; an OPT key leaves the
  // records whose key is blank out, with a NULL value).
  std::string condition;
};

// The records' column of key number `key` ("k0").
std::string keyColumn(size_t key);

// The index of key number `key` of `def` (which must have that key).
KeyIndex keyIndex(const TableDef& def, size_t key);

// An index as a driver found it under the name of a key's index, in the terms of KeyIndex.
struct FoundIndex {
  bool unique = false;
  std::string columns;    // as KeyIndex::columns writes them (other text for other columns)
  std::string condition;  // as KeyIndex::condition writes it ("" when the index has none)
  bool usable = true;     // the driver may use it (a server's index left invalid is not)
};

// How `found` differs from the index of key number `key` of `def` (null: there is no index by
// its name, `index_name`): one English sentence per difference, naming the key; empty when it is
// the index the store makes.
std::vector<std::string> keyIndexDifferences(const TableDef& def, size_t key,
                                             const FoundIndex* found,
                                             const std::string& index_name);

// The refusal of a table (`what`: "MARCAS.TPS", "the table MARCAS") whose schema is not what the
// store makes: InvalidDataFile, its text naming every difference.
Status alteredTable(const std::string& what, const std::vector<std::string>& differences);

// The statement that makes `index` under the name `name` (written as the statement needs it:
// qualified, quoted, or with IF NOT EXISTS before it) on `table`:
// "CREATE [UNIQUE] INDEX <name> ON <table>(<columns>) WHERE <condition>".
std::string createIndexSql(const KeyIndex& index, const std::string& name,
                           const std::string& table);

}  // namespace store
