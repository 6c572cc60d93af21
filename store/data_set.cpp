#include "store/data_set.h"

#include <libpq-fe.h>

#include <cctype>
#include <cstdlib>
#include <mutex>

namespace store {

namespace {

constexpr std::string_view kSchemaWord = "schema";
constexpr std::string_view kFilesWord = "files";
constexpr const char* kSystemSchemaPrefix = "pg_";
constexpr const char* kInformationSchema = "information_schema";

std::mutex g_mu;
bool g_outright = false;
DataSet g_outright_set;
DataSet g_configured;

bool isBlank(std::string_view t) {
  for (char c : t)
    if (!std::isspace(static_cast<unsigned char>(c))) return false;
  return true;
}

// A schema name the store accepts: letters, digits and '_', not starting with a digit, at most
// 63 characters (the server's limit for a name).
bool soundSchema(std::string_view s) {
  if (s.empty() || s.size() > 63 || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

constexpr const char* kNotWords = "the data set's connection string is not key=value words";

// Whether `key` is a word of connection strings (libpq's or the store's): only those are named in
// a message, since a word of any other text may be a piece of a password.
bool knownKey(std::string_view key) {
  if (key == kSchemaWord) return true;
  PQconninfoOption* options = PQconndefaults();
  bool known = false;
  for (PQconninfoOption* o = options; o && o->keyword; ++o)
    if (key == o->keyword) known = true;
  PQconninfoFree(options);
  return known;
}

// The key `key` for a message: its name when it is a known word.
std::string keyName(std::string_view key) {
  return knownKey(key) ? std::string(key) : std::string("a word that is not a known key");
}

// Where a fault lies, after the key `key` ("" when it is the first word).
std::string after(std::string_view key) {
  return key.empty() ? std::string() : " (after the value of " + keyName(key) + ")";
}

// Whether `schema` (lower case) is one of the server's own: its catalogs (pg_...) and the
// information schema.
bool systemSchema(const std::string& schema) {
  return schema.rfind(kSystemSchemaPrefix, 0) == 0 || schema == kInformationSchema;
}

}  // namespace

Status DataSet::parse(std::string_view text, DataSet& out) {
  out = DataSet();
  out.text = std::string(text);
  std::string_view t = text;
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
  if (t.empty() || t == kFilesWord) return {};
  // key=value words separated by blanks; a value may be quoted with single quotes. The schema
  // word is the store's and is taken out; the rest goes to libpq as it stands.
  // A fault is told by its place and the key before it, never by the text itself: a value (the
  // password above all) must not appear in a message.
  std::string conninfo;
  std::string_view previous;  // the key of the word before, for the message
  size_t i = 0;
  while (i < t.size()) {
    while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i]))) ++i;
    if (i >= t.size()) break;
    const size_t start = i;
    while (i < t.size() && t[i] != '=' && !std::isspace(static_cast<unsigned char>(t[i]))) ++i;
    const std::string_view key = t.substr(start, i - start);
    while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i]))) ++i;
    if (i >= t.size() || t[i] != '=' || key.empty())
      return Status::error(InvalidDeclaration,
                           std::string(kNotWords) + ": the word at character " +
                               std::to_string(start + 1 + (t.data() - text.data())) +
                               " has no '='" + after(previous));
    ++i;
    while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i]))) ++i;
    const size_t vstart = i;
    if (i < t.size() && t[i] == '\'') {
      ++i;
      while (i < t.size() && t[i] != '\'') i += (t[i] == '\\' && i + 1 < t.size()) ? 2 : 1;
      if (i >= t.size())
        return Status::error(InvalidDeclaration,
                             "the data set's connection string has a quote opened at character " +
                                 std::to_string(vstart + 1 + (t.data() - text.data())) +
                                 " and never closed, in the value of " + keyName(key));
      ++i;
    } else {
      while (i < t.size() && !std::isspace(static_cast<unsigned char>(t[i]))) ++i;
    }
    const std::string_view value = t.substr(vstart, i - vstart);
    previous = key;
    if (key == kSchemaWord) {
      if (!soundSchema(value))
        return Status::error(InvalidDeclaration,
                             "the schema (at character " +
                                 std::to_string(vstart + 1 + (t.data() - text.data())) +
                                 ") is not a name of letters, digits and _");
      // The server reads a name as lower case unless it is quoted: Tienda is tienda.
      std::string schema(value);
      for (char& c : schema) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (systemSchema(schema))
        return Status::error(InvalidDeclaration,
                             "the schema " + schema + " is the server's own, not a data set's");
      if (schema != value)
        out.note = "the schema " + std::string(value) + " is the server's " + schema;
      out.schema = schema;
    } else {
      if (!conninfo.empty()) conninfo += ' ';
      conninfo += std::string(key) + "=" + std::string(value);
    }
  }
  out.kind = Kind::Server;
  out.conninfo = conninfo;
  return {};
}

DataSet currentDataSet() {
  std::lock_guard lock(g_mu);
  if (g_outright) return g_outright_set;
  if (const char* env = std::getenv(kDataSetVariable)) {
    DataSet ds;
    // A variable that is not a data set fails every open with its fault, never falls back to
    // files that the user did not name.
    Status s = DataSet::parse(env, ds);
    if (!s.ok()) {
      ds.kind = DataSet::Kind::Server;
      ds.fault = s.text;
    }
    return ds;
  }
  return g_configured;
}

void useDataSet(const DataSet& ds) {
  std::lock_guard lock(g_mu);
  g_outright = true;
  g_outright_set = ds;
}

void clearDataSet() {
  std::lock_guard lock(g_mu);
  g_outright = false;
  g_outright_set = DataSet();
}

bool configureDataSet(std::string_view server, std::string& fault) {
  fault.clear();
  DataSet ds;
  Status s = DataSet::parse(isBlank(server) ? std::string_view() : server, ds);
  if (!s.ok()) {
    // Not a data set: every open reports why, rather than using files nobody named.
    fault = s.text;
    ds.kind = DataSet::Kind::Server;
    ds.fault = s.text;
  }
  std::lock_guard lock(g_mu);
  g_configured = ds;
  return s.ok();
}

}  // namespace store
