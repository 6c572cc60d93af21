/*
 * Builds, from a table's declaration, the column and index each key gets, and compares an index a
 * driver found with that description. keyIndex derives the index from the key alone.
 * keyIndexDifferences turns each mismatch with a found index into one sentence. alteredTable joins
 * those sentences into one InvalidDataFile status, and createIndexSql writes the statement that
 * makes the index.
 */
#include "store/key_index.h"

namespace store {

namespace {

// The column of the number of each add, by which a DUP key's equal values keep their order.
constexpr const char* kAddColumn = "seq";

}  // namespace

std::string keyColumn(size_t key) { return "k" + std::to_string(key); }

KeyIndex keyIndex(const TableDef& def, size_t key) {
  KeyIndex index;
  index.column = keyColumn(key);
  // The index refuses duplicates exactly when the key is not DUP.
  index.unique = !def.keys[key].dup;
  // Key 0 unique gives "k0"; key 1 DUP gives "k1, seq". keyIndexDifferences compares this text
  // exactly, so a driver must report columns in the same spelling.
  index.columns = index.unique ? index.column : index.column + ", " + kAddColumn;
  index.condition = index.column + " IS NOT NULL";
  return index;
}

std::vector<std::string> keyIndexDifferences(const TableDef& def, size_t key,
                                             const FoundIndex* found,
                                             const std::string& index_name) {
  const std::string of = "the index of the key " + def.keys[key].name;
  // When there is no index at all, its absence is the only difference reported; nothing else is
  // checked.
  if (!found)
    return {"the key " + def.keys[key].name + " has no index (" + index_name +
            "): its order and its uniqueness are not kept"};
  const KeyIndex want = keyIndex(def, key);
  std::vector<std::string> out;
  if (found->unique != want.unique)
    out.push_back(
        of + (want.unique ? " does not refuse duplicates" : " refuses duplicates the key allows"));
  if (!found->usable) out.push_back(of + " is not usable");
  if (found->columns != want.columns) out.push_back(of + " is not on its values");
  if (found->condition != want.condition) out.push_back(of + " holds other records than the key's");
  return out;
}

Status alteredTable(const std::string& what, const std::vector<std::string>& differences) {
  std::string text = what + " is damaged or was altered outside the store: ";
  // Differences are joined with "; ", with nothing before the first. An empty list leaves the text
  // ending in ": ".
  for (size_t i = 0; i < differences.size(); ++i) text += (i ? "; " : "") + differences[i];
  return Status::error(InvalidDataFile, text);
}

std::string createIndexSql(const KeyIndex& index, const std::string& name,
                           const std::string& table) {
  return std::string(index.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") + name + " ON " +
         table + "(" + index.columns + ") WHERE " + index.condition;
}

}  // namespace store
