// Tests of choosing a process's data set: the text of a server data set, the environment
// variable over the INI file's choice, and a server that cannot be reached.
#include "store/data_set.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "store/file.h"
#include "store/status_assert.h"
#include "store/test_support.h"

using namespace store;
using namespace store_test;

namespace {

// Sets or unsets TPS_STORE for one test, putting back what was there.
class DataSetVariable {
 public:
  // Remembers whether TPS_STORE was set and its value, then sets it to `value`, or unsets it when
  // `value` is null.
  explicit DataSetVariable(const char* value) {
    if (const char* old = getenv(kDataSetVariable)) old_ = old, had_ = true;
    if (value)
      setenv(kDataSetVariable, value, 1);
    else
      unsetenv(kDataSetVariable);
  }
  // Puts TPS_STORE back as it was. It then resets the INI choice to an empty text, which parses as
  // the files, and ends any outright choice, so the next test starts from the files.
  ~DataSetVariable() {
    if (had_)
      setenv(kDataSetVariable, old_.c_str(), 1);
    else
      unsetenv(kDataSetVariable);
    std::string fault;
    (void)configureDataSet("", fault);
    clearDataSet();
  }

 private:
  std::string old_;
  // Tells a variable that was set to an empty text apart from one that was not set, since `old_`
  // alone cannot.
  bool had_ = false;
};

}  // namespace

// Worked cases: "dbname = tienda" drops the blanks around '=', a quoted value keeps its quotes and
// escapes, and schema=Tienda becomes tienda. schema="x" fails because a quote is neither a letter,
// a digit nor '_'. "just some words" fails because "just" has no '='.
TEST(StoreDataSet, TextsNameFilesOrAServer) {
  struct Case {
    const char* text;
    bool ok;
    DataSet::Kind kind;
    const char* conninfo;
    const char* schema;
  } cases[] = {
      {"", true, DataSet::Kind::Files, "", "public"},
      {"  files ", true, DataSet::Kind::Files, "", "public"},
      {"host=/run/postgresql dbname=tienda", true, DataSet::Kind::Server,
       "host=/run/postgresql dbname=tienda", "public"},
      {"host=db dbname=tienda schema=quillet user=caja", true, DataSet::Kind::Server,
       "host=db dbname=tienda user=caja", "quillet"},
      {"dbname = tienda password='a b\\'c'", true, DataSet::Kind::Server,
       "dbname=tienda password='a b\\'c'", "public"},
      {"host=db schema=Tienda", true, DataSet::Kind::Server, "host=db", "tienda"},
      {"host=db schema=information_schema", false, DataSet::Kind::Files, "", ""},
      {"host=db schema=INFORMATION_SCHEMA", false, DataSet::Kind::Files, "", ""},
      {"host=db schema=pg_catalog", false, DataSet::Kind::Files, "", ""},
      {"host=db schema=Pg_Toast", false, DataSet::Kind::Files, "", ""},
      {"host=db schema=1bad", false, DataSet::Kind::Files, "", ""},
      {"host=db schema=\"x\"", false, DataSet::Kind::Files, "", ""},
      {"just some words", false, DataSet::Kind::Files, "", ""},
      {"password='unclosed", false, DataSet::Kind::Files, "", ""},
  };
  for (const Case& c : cases) {
    DataSet ds;
    Status s = DataSet::parse(c.text, ds);
    EXPECT_EQ(s.ok(), c.ok) << c.text << ": " << s.text;
    // A refused text leaves `ds` unchecked; only the error code matters.
    if (!c.ok) {
      EXPECT_EQ(s.code, InvalidDeclaration) << c.text;
      continue;
    }
    EXPECT_EQ(ds.kind, c.kind) << c.text;
    EXPECT_EQ(ds.conninfo, c.conninfo) << c.text;
    EXPECT_EQ(ds.schema, c.schema) << c.text;
  }
}

TEST(StoreDataSet, TheVariableWinsOverTheIniFile) {
  std::string fault;
  {
    DataSetVariable unset(nullptr);
    EXPECT_TRUE(configureDataSet("host=/tmp dbname=ini", fault)) << fault;
    EXPECT_TRUE(currentDataSet().isServer());
    EXPECT_EQ(currentDataSet().conninfo, "host=/tmp dbname=ini");
  }
  {
    // The variable's schema word is taken out, so conninfo keeps only host and dbname although the
    // INI names another database.
    DataSetVariable set("host=/tmp dbname=env schema=otra");
    EXPECT_TRUE(configureDataSet("host=/tmp dbname=ini", fault)) << fault;
    EXPECT_EQ(currentDataSet().conninfo, "host=/tmp dbname=env");
    EXPECT_EQ(currentDataSet().schema, "otra");
  }
  {
    // "files" in the variable wins over the INI's server, so the tables are files.
    DataSetVariable files("files");
    EXPECT_TRUE(configureDataSet("host=/tmp dbname=ini", fault)) << fault;
    EXPECT_FALSE(currentDataSet().isServer());
  }
}

// An unreachable server and a faulty data set from either source all fail the open the same way,
// and no table file is made instead.
TEST(StoreDataSet, AServerThatCannotBeReachedFailsTheOpenWithItsReason) {
  TempDir dir;
  struct Case {
    const char* what;
    const char* variable;
    const char* ini;
  } cases[] = {
      {"no server on that socket", nullptr, "host=/nonexistent/socket/dir dbname=tienda"},
      {"a variable that is not a data set", "just some words", nullptr},
      {"an INI entry that is not a data set", nullptr, "schema=1bad"},
  };
  for (const Case& c : cases) {
    DataSetVariable variable(c.variable);
    std::string fault;
    (void)configureDataSet(c.ini ? c.ini : "", fault);
    Articulo a{};
    File f(articuloDef(), &a);
    Status s = f.open();
    EXPECT_EQ(s.code, DriverError) << c.what << ": " << s.text;
    EXPECT_FALSE(s.store_text.empty()) << c.what;
    EXPECT_FALSE(f.isOpen()) << c.what;
    EXPECT_FALSE(dir.exists("ARTICULO.TPS")) << c.what;  // never files in its place
  }
  // The server's own words say why.
  DataSetVariable unset(nullptr);
  std::string fault;
  ASSERT_TRUE(configureDataSet("host=/nonexistent/socket/dir dbname=tienda", fault));
  Articulo a{};
  File f(articuloDef(), &a);
  Status s = f.open();
  EXPECT_NE(s.store_text.find("/nonexistent/socket/dir"), std::string::npos) << s.store_text;
}

// A connection string that is not one is refused by the fault and its place, and no message
// repeats the password (nor any piece of it), whether the text came from the INI file or from
// TPS_STORE and whichever open reports it.
TEST(StoreDataSet, AFaultyConnectionStringNeverShowsItsPassword) {
  // Worked place: in the first text "host=db " takes 8 characters and "password=hunter2 " takes
  // 17, so "stray" starts at character 26. The message names password as the key before it, which
  // is a known word. For "schema= password=hunter2" the blank is skipped, and the value read is
  // "password=hunter2" at character 17. That value is refused as a schema without being shown.
  TempDir dir;
  struct Case {
    const char* text;
    const char* place;  // what the message must say of where the fault is
  } cases[] = {
      {"host=db password=hunter2 stray dbname=tienda", "character 26"},
      {"host=db password=hunter2 hunter3", "character 26"},
      {"password=hunter2 user=caja 'hunter3", "character 28"},
      {"host=db password='hunter2 hunter3", "character 18"},
      {"host=db password='hunter2 hunter3' dbname='tienda", "value of dbname"},
      {"password=hunter2 hunter3='x", "character 26"},
      {"password=hunter2 hunter3='x y", "not a known key"},
      {"host=db schema= password=hunter2", "character 17"},
  };
  // Finding "hunter" catches any piece of either password-like word.
  const auto leaks = [](const std::string& text) {
    return text.find("hunter") != std::string::npos;
  };
  for (const Case& c : cases) {
    DataSet ds;
    Status s = DataSet::parse(c.text, ds);
    ASSERT_FALSE(s.ok()) << c.text;
    EXPECT_FALSE(leaks(s.text)) << c.text << " -> " << s.text;
    EXPECT_NE(s.text.find(c.place), std::string::npos) << c.text << " -> " << s.text;
    for (bool from_variable : {false, true}) {
      DataSetVariable variable(from_variable ? c.text : nullptr);
      std::string fault;
      // The variable's case gives the INI an empty text, which is sound, so true. The INI's case
      // hands it the faulty text, so false.
      EXPECT_EQ(configureDataSet(from_variable ? "" : c.text, fault), from_variable);
      EXPECT_FALSE(leaks(fault)) << c.text << " -> " << fault;
      Articulo a{};
      File f(articuloDef(), &a);
      s = f.open();
      // Whichever source held the fault, the open reports it as DriverError, and neither message
      // may show the password.
      EXPECT_EQ(s.code, DriverError) << c.text;
      EXPECT_FALSE(leaks(s.text) || leaks(s.store_text))
          << c.text << " -> " << s.text << " / " << s.store_text;
    }
  }
}
