// Runs the built tpstool on table files that the store makes here.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "store/data_set.h"
#include "store/file.h"
#include "store/status_assert.h"
#include "store/test_support.h"

using namespace store;
using namespace store_test;

namespace {

// Outcome of one run of the tool: the exit code, which is -1 when the tool did not exit normally,
// and everything it wrote to standard output and standard error.
struct ToolRun {
  int exit_code = -1;
  std::string out, err;
};

// Reads the whole file as bytes. Binary mode keeps every byte as written, so a comparison with
// kProductsCsv is exact.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Wraps s in single quotes for the shell. Each quote inside becomes '\'' (close, escaped quote,
// reopen), so it's becomes 'it'\''s' and the shell still sees one word.
std::string shellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'')
      q += "'\\''";
    else
      q += c;
  }
  return q + "'";
}

// Runs tpstool with `args` in the current directory, `input` on its standard input, after the
// shell commands `before` (limits, say).
ToolRun tpstool(const std::vector<std::string>& args, const std::string& input = "",
                const std::string& before = "") {
  // Fixed names in the current directory, so each run overwrites the files of the run before.
  const std::string in = "tpstool.in", out = "tpstool.out", err = "tpstool.err";
  std::ofstream(in, std::ios::binary) << input;
  // before is pasted in front as it is, so it must end with its own separator, as "ulimit -f N; "
  // or an exec prefix ending in a space does.
  std::string cmd = before + shellQuote(TPSTOOL_PATH);
  for (const std::string& a : args) cmd += " " + shellQuote(a);
  cmd += " < " + in + " > " + out + " 2> " + err;
  ToolRun r;
  // std::system returns a wait status. A tool killed by a signal (SIGXFSZ, say) is recorded as -1,
  // which no case expects.
  const int status = std::system(cmd.c_str());
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = slurp(out);
  r.err = slurp(err);
  return r;
}

void setText(char* field, size_t n, std::string_view v) { rt::setFixed(field, n, v); }

// PRODUCTO.TPS with three products whose text needs quoting, accents and signs.
void makeProducts(const std::string& dir_path) {
  Productos p{};
  File f(productosDef(), &p);
  f.setPath(dir_path + "/PRODUCTO.TPS");
  // Opening a File on a path with no table there makes the table.
  ASSERT_OK(f.open());
  // Each record starts from blank<Productos>(), so the fields not set here dump as empty text or
  // zero.
  p = blank<Productos>();
  p.IDPRODUCTO = 1;
  setText(p.ENAVASES, sizeof p.ENAVASES, "Caja");
  setText(p.DESCRPCION, sizeof p.DESCRPCION, "Aceite de oliva, extra");
  // The literal is split because a hex escape takes every hex digit after it: "\xF1a" would be a
  // single escape.
  setText(p.MARCA, sizeof p.MARCA,
          "Pe\xF1"
          "a");
  // 12.5 goes into a field with two places, so the dump writes it as 12.50.
  ASSERT_EQ(p.PECIO_UNITARIOS.assign(dec("12.5")), rt::DecimalStatus::Ok);
  ASSERT_EQ(p.EXISTENCIA.assign(dec("7")), rt::DecimalStatus::Ok);
  p.REODEN = 3;
  ASSERT_OK(f.add());
  p = blank<Productos>();
  p.IDPRODUCTO = 2;
  setText(p.MARCA, sizeof p.MARCA, "Say \"hi\"");
  ASSERT_EQ(p.PECIO_UNITARIOS.assign(dec("-0.05")), rt::DecimalStatus::Ok);
  p.REODEN = -1;
  ASSERT_OK(f.add());
  p = blank<Productos>();
  p.IDPRODUCTO = 100000;
  // The leading spaces are part of the value and are kept. Only the padding at the end is dropped,
  // and the dump quotes this value.
  setText(p.DESCRPCION, sizeof p.DESCRPCION, "  leading");
  ASSERT_OK(f.add());
}

// What dump writes for makeProducts. A comma or a quote in a value makes it quoted, with an inner
// quote doubled. The byte set with \xF1 comes out as two UTF-8 bytes. Decimals left blank show as
// 0.00.
const char* const kProductsCsv =
    "IDPRODUCTO,ENAVASES,DESCRPCION,MARCA,PECIO_UNITARIOS,EXISTENCIA,REODEN\n"
    "1,Caja,\"Aceite de oliva, extra\",Pe\xC3\xB1"
    "a,12.50,7,3\n"
    "2,,,\"Say \"\"hi\"\"\",-0.05,0,-1\n"
    "100000,,\"  leading\",,0.00,0,0\n";

}  // namespace

TEST(StoreTpstool, DumpWritesUtf8CsvWithAHeaderAndDecimalPlaces) {
  TempDir dir;
  makeProducts(dir.path());
  ToolRun r = tpstool({"dump", "PRODUCTO.TPS"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // Compared byte for byte, so the header, field order, quoting and places must all match.
  EXPECT_EQ(r.out, kProductsCsv);
}

TEST(StoreTpstool, InfoShowsLayoutKeysAndCount) {
  TempDir dir;
  makeProducts(dir.path());
  ToolRun r = tpstool({"info", dir.file("PRODUCTO.TPS")});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // Each expected line is searched for alone, so info may add or reorder other lines without
  // failing this check.
  for (const char* expected :
       {"table: PRODUCTOS\n", "record size: 112 bytes\n", "  IDPRODUCTO LONG at 0\n",
        "  DESCRPCION STRING(50) at 25\n", "  PECIO_UNITARIOS DECIMAL(4,2) at 100\n",
        "  IdproKey (IDPRODUCTO) PRIMARY UNIQUE OPT\n",
        "  descripKey (DESCRPCION) DUP OPT NOCASE\n", "records: 3\n"})
    EXPECT_NE(r.out.find(expected), std::string::npos) << expected << "\nin:\n" << r.out;
}

TEST(StoreTpstool, ImportAddsAllRowsOrNone) {
  TempDir dir;
  {
    // import without --like needs the table to exist, so the File's open makes it empty first.
    Productos p{};
    File empty(productosDef(), &p);
    ASSERT_OK(empty.open());
  }
  // The first import fills the empty table, and its dump must give back exactly the CSV that went
  // in.
  ToolRun r = tpstool({"import", "PRODUCTO.TPS"}, kProductsCsv);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(tpstool({"dump", "PRODUCTO.TPS"}).out, kProductsCsv);

  const std::string header =
      "IDPRODUCTO,ENAVASES,DESCRPCION,MARCA,PECIO_UNITARIOS,EXISTENCIA,REODEN\n";
  // Every bad case puts this good row first, so a refusal must also throw away a row that was
  // already accepted.
  const std::string good_row = "200,Bolsa,Arroz,Marca,1.00,1,1\n";
  // The duplicate is refused only when the record is added in the transaction; every other case is
  // refused while the input is read. The NUL case gives its length, 16, because the char*
  // constructor would stop at the embedded NUL.
  struct Case {
    const char* what;
    std::string csv;
    const char* message;  // part of the error
  } cases[] = {
      {"duplicate number", header + good_row + "1,,x,,0,0,0\n", "IdproKey"},
      {"not a number", header + good_row + "201,,x,,0,0,abc\n", "REODEN"},
      {"too many decimal places", header + good_row + "201,,x,,1.005,0,0\n", "decimal places"},
      {"price too large", header + good_row + "201,,x,,100000.00,0,0\n", "does not fit"},
      {"LONG out of range", header + good_row + "2147483648,,x,,0,0,0\n", "outside"},
      {"text too long", header + good_row + "201,1234567890123456789012,x,,0,0,0\n",
       "longer than 21"},
      {"missing field", header + good_row + "201,,x,,0,0\n", "6 fields instead of 7"},
      {"unclosed quote", header + good_row + "201,\"open,x,,0,0,0\n", "malformed"},
      {"wrong header", "ID,ENAVASES\n" + good_row, "first line must name the fields"},
      {"text outside Windows-1252", header + good_row + "201,,\xE2\x82\xAC\xE2\x9C\x93,,0,0,0\n",
       "Windows-1252"},
      {"a NUL byte in a text", header + good_row + std::string("201,,ab\0,,0,0,0\n", 16),
       "NUL byte"},
      {"bytes that are not UTF-8", header + good_row + "201,,caf\xE9,,0,0,0\n", "not UTF-8"},
      {"a cut UTF-8 sequence", header + good_row + "201,,\xC3,,0,0,0\n", "not UTF-8"},
      {"two signs on a whole number", header + good_row + "201,,x,,0,0,+-7\n", "'+-7'"},
      {"two plus signs", header + good_row + "201,,x,,0,0,++7\n", "'++7'"},
      {"two signs on a decimal", header + good_row + "201,,x,,+-1.00,0,0\n", "'+-1.00'"},
  };
  // After each refusal the dump still equals kProductsCsv, so row 200 from good_row did not go in
  // either.
  for (const Case& c : cases) {
    ToolRun bad = tpstool({"import", "PRODUCTO.TPS"}, c.csv);
    EXPECT_EQ(bad.exit_code, 1) << c.what;
    EXPECT_NE(bad.err.find(c.message), std::string::npos) << c.what << ": " << bad.err;
    EXPECT_EQ(tpstool({"dump", "PRODUCTO.TPS"}).out, kProductsCsv)
        << c.what << ": the file changed";
  }
}

TEST(StoreTpstool, OemTextIsShownAndImportedAsUnicode) {
  TempDir dir;
  {
    Marcas m{};
    File f(marcasDef(), &m);
    ASSERT_OK(f.open());
    rt::setFixed(m.MARCAS,
                 "\xD1"
                 "AND\xDA");
    ASSERT_OK(f.add());
  }
  // The table keeps its text in the OEM code page; dump gives the same characters in UTF-8.
  EXPECT_EQ(tpstool({"dump", "MARCAS.TPS"}).out,
            "MARCAS\n\xC3\x91"
            "AND\xC3\x9A\n");
  // The case-insensitive unique key refuses the lower-case spelling, also through import.
  ToolRun r = tpstool({"import", "MARCAS.TPS"},
                      "MARCAS\n\xC3\xB1"
                      "and\xC3\xBA\n");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("MarcaKey"), std::string::npos) << r.err;
  // A name the unique key does not hold goes in, and check then finds the key in step with the
  // records.
  r = tpstool({"import", "MARCAS.TPS"}, "MARCAS\nCaf\xC3\xA9\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(tpstool({"check", "MARCAS.TPS"}).exit_code, 0);
}

TEST(StoreTpstool, ImportRefusesTextThatTheOemTableCannotHold) {
  TempDir dir;
  {
    Marcas m{};
    File f(marcasDef(), &m);
    ASSERT_TRUE(f.open().ok());
  }
  // Taken before the cases, so that every refused import is compared with the file as it was at
  // this point.
  const std::string before = tpstool({"dump", "MARCAS.TPS"}).out;
  struct Case {
    const char* what;
    std::string csv;    // UTF-8
    std::string named;  // how the error names the character
  };
  // Each case holds a character the OEM table cannot hold. The error names the character itself
  // and its code point, as c.named shows. The first case puts a good row before it.
  const Case cases[] = {
      {"euro sign", "MARCAS\nAcme\nPrecio 5\xE2\x82\xAC\n", "\"\xE2\x82\xAC\" (U+20AC)"},
      {"typographic quotes",
       "MARCAS\n\xE2\x80\x9C"
       "Comillas\xE2\x80\x9D\n",
       "(U+201C)"},
      {"trade mark", "MARCAS\nAcme\xE2\x84\xA2\n", "\"\xE2\x84\xA2\" (U+2122)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ToolRun r = tpstool({"import", "MARCAS.TPS"}, c.csv);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("nothing was imported"), std::string::npos) << r.err;
    EXPECT_EQ(tpstool({"dump", "MARCAS.TPS"}).out, before) << "the file changed";
  }
  // What OEM holds goes in and comes out unchanged.
  const std::string ok =
      "MARCAS\n\xC3\x91"
      "AND\xC3\x9A\nPe\xC3\xB1"
      "a\n";
  // Text that OEM can hold goes in and comes back with the same UTF-8 bytes, header included.
  ToolRun r = tpstool({"import", "MARCAS.TPS"}, ok);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(tpstool({"dump", "MARCAS.TPS"}).out, ok);
}

TEST(StoreTpstool, CheckFindsKeysThatDisagreeWithRecords) {
  TempDir dir;
  makeProducts(dir.path());
  ToolRun r = tpstool({"check", "PRODUCTO.TPS"});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("sound, 3 records"), std::string::npos) << r.out;

  struct Case {
    const char* what;
    const char* sql;
    const char* finding;
  } cases[] = {
      {"a key value that is not the record's", "UPDATE records SET k1 = x'00' WHERE id = 1",
       "descripKey"},
      {"a record left out of a key it belongs to", "UPDATE records SET k0 = NULL WHERE id = 2",
       "IdproKey"},
      {"a record of the wrong size", "UPDATE records SET data = x'0102' WHERE id = 3",
       "2 bytes instead of 112"},
  };
  // Each case starts from a new file, so the damage of one case cannot show up in the next.
  for (const Case& c : cases) {
    std::filesystem::remove(dir.file("PRODUCTO.TPS"));
    makeProducts(dir.path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file("PRODUCTO.TPS").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK) << c.what;
    // The connection is closed before the tool runs, so it holds no lock on the file.
    sqlite3_close(db);
    ToolRun bad = tpstool({"check", "PRODUCTO.TPS"});
    EXPECT_EQ(bad.exit_code, 1) << c.what;
    EXPECT_NE(bad.out.find("NOT sound"), std::string::npos) << c.what << ": " << bad.out;
    EXPECT_NE(bad.out.find(c.finding), std::string::npos) << c.what << ": " << bad.out;
  }
}

// A file whose keys or schema were altered outside the store is not sound: check names what
// differs. Its records can still be dumped and imported into a new file, which is sound.
TEST(StoreTpstool, CheckFindsAnAlteredSchemaAndADumpRebuildsTheFile) {
  TempDir dir;
  struct Case {
    const char* what;
    const char* sql;
    const char* finding;
  } cases[] = {
      {"a key's index dropped", "DROP INDEX records_k0", "the key IdproKey has no index"},
      {"a trigger", "CREATE TRIGGER blank AFTER INSERT ON records BEGIN SELECT 1; END",
       "the file has a trigger blank on records"},
  };
  for (const Case& c : cases) {
    // The nuevo directory of the case before is removed. Otherwise import --like would find that
    // file, and adding the same ids to it would be refused.
    std::filesystem::remove_all(dir.file("nuevo"));
    std::filesystem::remove(dir.file("PRODUCTO.TPS"));
    makeProducts(dir.path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file("PRODUCTO.TPS").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK) << c.what;
    sqlite3_close(db);
    ToolRun bad = tpstool({"check", "PRODUCTO.TPS"});
    EXPECT_EQ(bad.exit_code, 1) << c.what << ": " << bad.out << bad.err;
    EXPECT_NE(bad.out.find(c.finding), std::string::npos) << c.what << ": " << bad.out;
    EXPECT_NE(bad.out.find("NOT sound"), std::string::npos) << c.what << ": " << bad.out;

    // The damage is in the schema, not the records, so dump still gives kProductsCsv.
    ToolRun dumped = tpstool({"dump", "PRODUCTO.TPS"});
    ASSERT_EQ(dumped.exit_code, 0) << c.what << ": " << dumped.err;
    EXPECT_EQ(dumped.out, kProductsCsv) << c.what;
    std::filesystem::create_directory(dir.file("nuevo"));
    // --like makes the new file with the layout read from the damaged one. Only the records are
    // carried over, so check finds the new file sound.
    ToolRun imported =
        tpstool({"import", "nuevo/PRODUCTO.TPS", "--like", "PRODUCTO.TPS"}, dumped.out);
    ASSERT_EQ(imported.exit_code, 0) << c.what << ": " << imported.err;
    ToolRun rebuilt = tpstool({"check", "nuevo/PRODUCTO.TPS"});
    EXPECT_EQ(rebuilt.exit_code, 0) << c.what << ": " << rebuilt.out;
    EXPECT_NE(rebuilt.out.find("sound, 3 records"), std::string::npos)
        << c.what << ": " << rebuilt.out;
  }
}

TEST(StoreTpstool, BadArgumentsAndBadFilesHaveTheirOwnExitCodes) {
  TempDir dir;
  // A file that holds text, not a table.
  std::ofstream("NOTES.TPS") << "just some text\n";
  // A directory with a table file's name.
  std::filesystem::create_directory("FOLDER.TPS");
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    const char* message;
  } cases[] = {
      {{}, 2, "no command"},
      {{"frobnicate", "X.TPS"}, 2, "unknown command"},
      {{"info"}, 2, "exactly one table file"},
      {{"dump", "A.TPS", "B.TPS"}, 2, "exactly one table file"},
      {{"info", "MISSING.TPS"}, 3, "File not found"},
      {{"check", "NOTES.TPS"}, 3, "not a table file"},
      {{"dump", "NOTES.TPS"}, 3, "not a table file"},
      {{"import", "FOLDER.TPS"}, 3, "not a file"},
  };
  // The last case runs info on MISSING.TPS, which must exit 3 without making the file, as the
  // check after the loop shows.
  for (const Case& c : cases) {
    ToolRun r = tpstool(c.args);
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    EXPECT_EQ(r.exit_code, c.exit_code) << joined;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << joined << ": " << r.err;
  }
  // A failed command leaves no file behind.
  EXPECT_FALSE(std::filesystem::exists("MISSING.TPS"));
}

namespace {

// tpstool import running with its standard input a pipe that the test feeds bit by bit, as a
// slow pipe from another program would.
class PipedImport {
 public:
  // Starts tpstool import TABLE in a child whose standard input is the read end of a pipe, with
  // its output and errors both going to import.out.
  explicit PipedImport(const std::string& table) {
    int fds[2];
    // When pipe fails, pid_ stays -1 and started() is false.
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    // The child closes both pipe ends after dup2. The write end is then held by the parent alone,
    // so closing it there gives the tool the end of its input.
    if (pid_ == 0) {
      ::dup2(fds[0], 0);
      ::close(fds[0]);
      ::close(fds[1]);
      // Standard output and standard error share one file, so finish's caller can show everything
      // the tool said.
      const int out = ::open("import.out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(out, 1);
      ::dup2(out, 2);
      ::execl(TPSTOOL_PATH, "tpstool", "import", table.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    read_ = fds[0];  // kept to see how much of the input the tool has not read yet
    write_ = fds[1];
  }
  // The write end is closed first, so the tool sees the end of its input and the wait that follows
  // can end.
  ~PipedImport() {
    if (write_ >= 0) ::close(write_);
    if (read_ >= 0) ::close(read_);
    if (pid_ > 0 && !waited_) ::waitpid(pid_, nullptr, 0);
  }
  bool started() const { return pid_ > 0 && write_ >= 0; }
  // False on a failed or short write.
  bool send(std::string_view text) {
    return ::write(write_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  }
  // Waits until the tool has read everything sent so far and sleeps waiting for more (it reads
  // nothing else). False when that does not happen within a minute.
  bool waitUntilItWaitsForInput() {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < limit) {
      int unread = -1;
      // Both conditions are needed. FIONREAD gives the bytes still in the pipe, and zero alone
      // could come while the tool is still busy with the last row. Sleeping alone could come
      // before it has read what was sent.
      if (::ioctl(read_, FIONREAD, &unread) == 0 && unread == 0 && sleeping()) return true;
      // Polls every 2 ms until the one-minute limit.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  // Closes the input and waits for the tool: its exit code.
  int finish() {
    ::close(write_);
    write_ = -1;
    ::close(read_);
    read_ = -1;
    int status = 0;
    ::waitpid(pid_, &status, 0);
    // Set so that the destructor does not wait a second time for the same child.
    waited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  // Whether the tool's process sleeps (state S in /proc/PID/stat: blocked, not running).
  bool sleeping() const {
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // /proc/PID/stat starts "pid (name) state". The name can itself contain ") ", so the last one
    // is taken. For "123 (tpstool) S 1 ..." after_name is 12, and text[14] is 'S'.
    const size_t after_name = text.rfind(") ");
    return after_name != std::string::npos && after_name + 2 < text.size() &&
           text[after_name + 2] == 'S';
  }

  // -1 until the fork succeeds; 0 only in the child.
  pid_t pid_ = -1;
  int read_ = -1;
  int write_ = -1;
  bool waited_ = false;
};

}  // namespace

TEST(StoreTpstool, ImportDoesNotLockTheFileWhileItsInputIsStillComing) {
  TempDir dir;
  makeProducts(dir.path());
  PipedImport import("PRODUCTO.TPS");
  ASSERT_TRUE(import.started());
  ASSERT_TRUE(
      import.send("IDPRODUCTO,ENAVASES,DESCRPCION,MARCA,PECIO_UNITARIOS,EXISTENCIA,REODEN\n"
                  "300,Caja,Sal,,1.00,1,1\n"));
  // The tool has read the header and one row and is blocked waiting for more. An import that
  // locked the table before its input ended would be holding it now.
  ASSERT_TRUE(import.waitUntilItWaitsForInput());
  // Another station saves while the import waits for the rest of its input: the save must not
  // wait for the import.
  Productos p = blank<Productos>();
  File station(productosDef(), &p);
  ASSERT_OK(station.open());
  // The busy timeout bounds the station's wait at three seconds: with a lock held by the import,
  // the add and put below would fail instead of waiting forever.
  station.setBusyTimeout(std::chrono::seconds(3));
  p.IDPRODUCTO = 400;
  setText(p.DESCRPCION, sizeof p.DESCRPCION, "Guardado mientras tanto");
  EXPECT_OK(station.add());
  p = blank<Productos>();
  p.IDPRODUCTO = 2;
  // fetch(0) looks the record up by the first key, IdproKey, using the IDPRODUCTO set just before.
  ASSERT_OK(station.fetch(0));
  setText(p.MARCA, sizeof p.MARCA, "Cambiada");
  EXPECT_OK(station.put());
  station.close();

  // The rest of the input is sent, and finish then closes the pipe so the tool reaches the end of
  // its input and writes.
  ASSERT_TRUE(import.send("301,Caja,Pimienta,,2.00,1,1\n"));
  EXPECT_EQ(import.finish(), 0) << slurp("import.out");
  const std::string dumped = tpstool({"dump", "PRODUCTO.TPS"}).out;
  // The final table holds both the import's rows and the station's add and change, so the import
  // added to the table as the station left it.
  for (const char* row :
       {"\n300,Caja,Sal,", "\n301,Caja,Pimienta,", "\n400,,Guardado mientras", ",Cambiada,"})
    EXPECT_NE(dumped.find(row), std::string::npos) << row << " in\n" << dumped;
}

TEST(StoreTpstool, ImportAcceptsAByteOrderMarkAndOnlyRealDates) {
  TempDir dir;
  {
    Cabecera c{};
    File f(cabeceraDef(), &c);
    ASSERT_OK(f.open());
  }
  ToolRun info = tpstool({"info", "CABECERA.TPS"});
  // The layout marks FECHA as a date, so info names it DATE rather than LONG.
  EXPECT_NE(info.out.find("  FECHA DATE at 2\n"), std::string::npos) << info.out;

  const std::string header = "IDCABECERA,FECHA,TOTAL\n";
  struct Case {
    const char* what;
    std::string csv;
    int exit_code;
    const char* message;  // part of the error, when refused
  } cases[] = {
      {"a date below the first day", header + "1,-1,0\n", 1, "-1 is not a date"},
      {"a date past the last day", header + "1,2994624,0\n", 1, "2994624 is not a date"},
      {"a byte-order mark before the header, 0 as no date and the last day",
       "\xEF\xBB\xBF" + header + "1,0,1.00\n2,2994623,2.00\n3,,3.00\n", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ToolRun r = tpstool({"import", "CABECERA.TPS"}, c.csv);
    EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
    // For the accepted case the message is empty, and find("") returns 0, never npos, so the check
    // passes whatever the tool wrote.
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // The empty date of row 3 was stored as 0 and dumps as 0.
  EXPECT_EQ(tpstool({"dump", "CABECERA.TPS"}).out, header + "1,0,1.00\n2,2994623,2.00\n3,0,3.00\n");
}

TEST(StoreTpstool, AnEmptyFileIsATableNotYetSetUpAsForThePrograms) {
  TempDir dir;
  // A zero-length file.
  std::ofstream("ARTICULO.TPS").flush();
  const std::string empty_note = "no table is set up in this file yet";
  for (const char* command : {"info", "check", "dump"}) {
    ToolRun r = tpstool({command, "ARTICULO.TPS"});
    EXPECT_EQ(r.exit_code, 0) << command << ": " << r.err;
    // info and check print the note on standard output and dump prints it on standard error, so
    // both are searched.
    EXPECT_NE((r.out + r.err).find(empty_note), std::string::npos) << command;
  }
  ToolRun r = tpstool({"import", "ARTICULO.TPS"}, "IDARTICULO,DESCRIPCION,IMPORTE\n1,uno,1\n");
  // import refuses the empty file with exit 3 and, as the next check shows, does not set a table
  // up in it.
  EXPECT_EQ(r.exit_code, 3);
  EXPECT_NE(r.err.find(empty_note), std::string::npos) << r.err;
  EXPECT_EQ(std::filesystem::file_size("ARTICULO.TPS"), 0u) << "the tool changed the file";

  // A file that holds anything at all is no empty file: neither side sets a table up in it.
  for (const std::string held : {std::string("x"), std::string(4096, '\0')}) {
    // One byte, or 4096 NUL bytes, is not an empty file: the store refuses it as InvalidDataFile,
    // info exits 3, and the bytes stay as they were.
    std::ofstream("ARTICULO.TPS", std::ios::binary) << held;
    Articulo a{};
    File f(articuloDef(), &a);
    EXPECT_EQ(f.open().code, InvalidDataFile);
    EXPECT_EQ(tpstool({"info", "ARTICULO.TPS"}).exit_code, 3);
    EXPECT_EQ(slurp("ARTICULO.TPS"), held) << "the file was changed";
  }

  // The program sets its table up in an empty file, and the tool then finds it sound.
  std::ofstream("ARTICULO.TPS", std::ios::trunc).flush();
  {
    Articulo a{};
    File f(articuloDef(), &a);
    // The program's open sets the table up in the truncated file, and check then finds it sound
    // with 0 records.
    ASSERT_OK(f.open());
  }
  r = tpstool({"check", "ARTICULO.TPS"});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("sound, 0 records"), std::string::npos) << r.out;
}

TEST(StoreTpstool, AFileLockedByAnotherStationIsBusyNotBad) {
  TempDir dir;
  makeProducts(dir.path());
  // Another station in the middle of writing the file: it keeps the file locked.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(dir.file("PRODUCTO.TPS").c_str(), &db), SQLITE_OK);
  // The exclusive transaction keeps the file locked until COMMIT. info cannot read past the lock
  // and reports the file as busy, exit 4, not as a bad file.
  ASSERT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  ToolRun r = tpstool({"info", "PRODUCTO.TPS"});
  EXPECT_EQ(r.exit_code, 4) << r.err;
  EXPECT_NE(r.err.find("in use by another station"), std::string::npos) << r.err;
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  // Once the other connection commits and closes, the same info succeeds.
  EXPECT_EQ(tpstool({"info", "PRODUCTO.TPS"}).exit_code, 0);
}

TEST(StoreTpstool, AFileMadeBeforeDatesWereMarkedGetsItsMarksWhenItsProgramOpensIt) {
  TempDir dir;
  TableDef unmarked = cabeceraDef();
  // Every date flag is cleared, so the file is made with FECHA as a plain LONG, as info shows
  // next.
  for (FieldDef& f : unmarked.fields) f.date = false;
  Cabecera c{};
  {
    File older(unmarked, &c);
    ASSERT_OK(older.open());
  }
  EXPECT_NE(tpstool({"info", "CABECERA.TPS"}).out.find("  FECHA LONG at 2\n"), std::string::npos);
  {
    // Opening with the layout that marks dates writes the mark into the file.
    File f(cabeceraDef(), &c);
    ASSERT_OK(f.open());
  }
  EXPECT_NE(tpstool({"info", "CABECERA.TPS"}).out.find("  FECHA DATE at 2\n"), std::string::npos);
  // From then on, import checks FECHA as a date.
  ToolRun r = tpstool({"import", "CABECERA.TPS"}, "IDCABECERA,FECHA,TOTAL\n1,-1,0\n");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("-1 is not a date"), std::string::npos) << r.err;
}

// A server data set of the test's own for tpstool (a schema made for it and dropped after);
// skipped when TPS_TEST_PG names no server.
class StoreTpstoolServer : public testing::Test {
 protected:
  void SetUp() override {
    const char* server = testServer();
    // Without a server the test is skipped before schema_ is set, so TearDown drops nothing.
    if (!server) GTEST_SKIP() << "no PostgreSQL server: " << kTestServerVariable << " is not set";
    // The schema is named after the process id, so test processes running at the same time do not
    // share tables.
    schema_ = "tpstool_" + std::to_string(getpid());
    data_set_ = std::string(server) + " schema=" + schema_;
  }
  void TearDown() override {
    if (schema_.empty()) return;
    std::string error;
    EXPECT_TRUE(dropTestSchema(schema_, &error)) << error;
  }
  ToolRun onServer(std::vector<std::string> args, const std::string& input = "") {
    // --server and the data set go in front because main reads --server only before the command.
    args.insert(args.begin(), {"--server", data_set_});
    return tpstool(args, input);
  }
  std::string table(const std::string& label) const {
    // The schema and label are quoted so the server keeps their case; it folds unquoted names to
    // lower case.
    return "\"" + schema_ + "\".\"" + label + "\"";
  }

  std::string schema_, data_set_;
};

TEST_F(StoreTpstoolServer, ATableMovesFromItsFileToTheServerAndBack) {
  TempDir dir;
  makeProducts(dir.path());
  const std::string csv = tpstool({"dump", "PRODUCTO.TPS"}).out;
  ASSERT_EQ(csv, kProductsCsv);

  // Into the server: the table is made with the file's layout.
  ToolRun r = onServer({"import", "server:PRODUCTOS", "--like", "PRODUCTO.TPS"}, csv);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(onServer({"dump", "server:PRODUCTOS"}).out, kProductsCsv);
  r = onServer({"info", "server:PRODUCTOS"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("  descripKey (DESCRPCION) DUP OPT NOCASE\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("records: 3\n"), std::string::npos) << r.out;
  r = onServer({"check", "server:PRODUCTOS"});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("sound, 3 records"), std::string::npos) << r.out;

  // A second import is one transaction on the server too: a refused row leaves nothing.
  r = onServer({"import", "server:PRODUCTOS"},
               "IDPRODUCTO,ENAVASES,DESCRPCION,MARCA,PECIO_UNITARIOS,EXISTENCIA,REODEN\n"
               "7,,nuevo,,0,0,0\n1,,repetido,,0,0,0\n");
  // Row 7 is added before row 1 is refused by IdproKey. The unchanged dump shows the transaction
  // dropped row 7 as well.
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("IdproKey"), std::string::npos) << r.err;
  EXPECT_EQ(onServer({"dump", "server:PRODUCTOS"}).out, kProductsCsv);

  // And back into a new file, with the server table's layout.
  std::filesystem::create_directory("back");
  const std::string back = onServer({"dump", "server:PRODUCTOS"}).out;
  // The new file is made from the server table's layout and gets the same records back.
  r = onServer({"import", "back/PRODUCTO.TPS", "--like", "server:PRODUCTOS"}, back);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(tpstool({"dump", "back/PRODUCTO.TPS"}).out, kProductsCsv);
  EXPECT_EQ(tpstool({"check", "back/PRODUCTO.TPS"}).exit_code, 0);
  // A table whose layout differs from the source is refused, not mixed.
  {
    Marcas m{};
    File marcas(marcasDef(), &m);
    ASSERT_OK(marcas.open());
  }
  r = onServer({"import", "server:PRODUCTOS", "--like", "MARCAS.TPS"}, "MARCAS\n");
  // The server table exists and its layout differs from MARCAS.TPS, so import refuses it with exit
  // 3 before reading its input.
  EXPECT_EQ(r.exit_code, 3);
  EXPECT_NE(r.err.find("differs"), std::string::npos) << r.err;
}

TEST_F(StoreTpstoolServer, DateFieldsStayDatesOnTheServer) {
  TempDir dir;
  {
    Cabecera c{};
    File f(cabeceraDef(), &c);
    ASSERT_OK(f.open());
  }
  const std::string header = "IDCABECERA,FECHA,TOTAL\n";
  ToolRun r =
      onServer({"import", "server:CABECERA", "--like", "CABECERA.TPS"}, header + "1,80000,1.00\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  r = onServer({"info", "server:CABECERA"});
  EXPECT_NE(r.out.find("  FECHA DATE at 2\n"), std::string::npos) << r.out;
  r = onServer({"import", "server:CABECERA"}, header + "2,-1,0\n");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("-1 is not a date"), std::string::npos) << r.err;
  EXPECT_EQ(onServer({"dump", "server:CABECERA"}).out, header + "1,80000,1.00\n");
}

TEST_F(StoreTpstoolServer, CheckFindsRecordsAndIdsThatDisagreeOnTheServer) {
  TempDir dir;
  makeProducts(dir.path());
  struct Case {
    const char* what;
    const char* sql;  // {T}: the table, {S}: its id sequence
    const char* finding;
  } cases[] = {
      {"a key value that is not the record's", "UPDATE {T} SET k1 = '\\x00' WHERE id = 1",
       "descripKey"},
      {"a record left out of a key it belongs to", "UPDATE {T} SET k0 = NULL WHERE id = 2",
       "IdproKey"},
      {"a record of the wrong size", "UPDATE {T} SET data = '\\x0102' WHERE id = 3",
       "2 bytes instead of 112"},
      {"an id sequence behind the records", "SELECT setval('{S}', 1)", "sequence is behind"},
  };
  for (const Case& c : cases) {
    std::string error;
    // Each case starts from a dropped schema and a new import, so the damage of one case does not
    // carry into the next.
    ASSERT_TRUE(dropTestSchema(schema_, &error)) << error;
    ToolRun r = onServer({"import", "server:PRODUCTOS", "--like", "PRODUCTO.TPS"}, kProductsCsv);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::string sql = c.sql;
    // Replaces only the first {T} or {S} in the statement; each statement holds at most one of
    // each.
    for (auto [mark, name] : {std::pair<std::string, std::string>{"{T}", table("PRODUCTOS")},
                              {"{S}", table("PRODUCTOS_id")}}) {
      const size_t at = sql.find(mark);
      if (at != std::string::npos) sql.replace(at, mark.size(), name);
    }
    ASSERT_TRUE(serverExec(sql, &error)) << c.what << ": " << error;
    // Each kind of damage must make check exit 1 and name what it found.
    ToolRun bad = onServer({"check", "server:PRODUCTOS"});
    EXPECT_EQ(bad.exit_code, 1) << c.what << ": " << bad.out << bad.err;
    EXPECT_NE(bad.out.find(c.finding), std::string::npos) << c.what << ": " << bad.out;
  }
}

TEST(StoreTpstool, ServerTablesNeedAServerThatAnswers) {
  TempDir dir;
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    const char* message;
  } cases[] = {
      {{"info", "server:PRODUCTOS"}, 2, "no server data set"},
      {{"--server"}, 2, "--server must be followed"},
      {{"--server", "not a connection", "info", "server:X"}, 2, "key=value"},
      {{"--server", "host=/nonexistent/socket dbname=x", "dump", "server:PRODUCTOS"},
       3,
       "/nonexistent/socket"},
      {{"--server", "host=/nonexistent/socket dbname=x", "check", "server:PRODUCTOS"},
       3,
       "/nonexistent/socket"},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    ToolRun r = tpstool(c.args);
    EXPECT_EQ(r.exit_code, c.exit_code) << joined << ": " << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << joined << ": " << r.err;
  }
}

// A received table file whose names carry SQL, over a connection on which the server reads a
// backslash in text as an escape (standard_conforming_strings=off): the import refuses the file
// and nothing is made outside its table.
TEST_F(StoreTpstoolServer, NamesInAReceivedFileNeverBecomeStatements) {
  const std::string injected = schema_ + "_injected";
  // Text that would end the quoting, make a schema and commit if it reached a statement as SQL.
  // The schema named injected exists afterwards only if that happened.
  const std::string statements = "''''); CREATE SCHEMA " + injected + "; COMMIT; --";
  struct Case {
    const char* what;
    std::string sql;  // run on the file
  } cases[] = {
      {"a prefix ending in a backslash",
       "UPDATE meta SET value = '\\'', '''', " + statements + "' WHERE name = 'prefix'"},
      {"a key name ending in a backslash",
       "UPDATE keys SET name = 'K\\'', " + statements +
           "' WHERE pos = 0; UPDATE meta SET value = replace(value, 'IdproKey:', (SELECT name FROM "
           "keys WHERE pos = 0) || ':') WHERE name = 'layout'"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    makeProducts(dir.path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file("PRODUCTO.TPS").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, c.sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << c.what << ": " << sqlite3_errmsg(db);
    sqlite3_close(db);
    // options turns standard_conforming_strings off for this connection only, so a backslash in a
    // quoted string escapes the character after it.
    ToolRun r = tpstool({"--server", data_set_ + " options='-c standard_conforming_strings=off'",
                         "import", "server:PRODUCTOS", "--like", "PRODUCTO.TPS"},
                        kProductsCsv);
    // The altered file is refused as a table the tool cannot use, exit 3.
    EXPECT_EQ(r.exit_code, 3) << c.what << ": " << r.out << r.err;
    std::vector<std::string> rows;
    std::string error;
    ASSERT_TRUE(serverExec("SELECT count(*) FROM pg_namespace WHERE nspname = '" + injected + "'",
                           &error, &rows))
        << error;
    // No schema with the injected name exists after the import.
    EXPECT_EQ(rows, std::vector<std::string>{"0"}) << c.what;
    // Dropped in any case, so a later case and the server start from a clean state.
    ASSERT_TRUE(serverExec("DROP SCHEMA IF EXISTS " + injected, &error)) << error;
    ASSERT_TRUE(dropTestSchema(schema_, &error)) << error;
  }
}

// A connection string that is not one is refused as bad arguments, naming where the fault is and
// never repeating its password, given with --server or by TPS_STORE.
TEST(StoreTpstool, AFaultyConnectionStringIsNotRepeated) {
  TempDir dir;
  // The first string ends in a word without =, the second leaves a quote open. Either way the
  // error must point at a character and never repeat the text.
  for (const char* text : {"host=db password=hunter2 stray", "host=db password='hunter2 stray"}) {
    ToolRun r = tpstool({"--server", text, "info", "server:PRODUCTOS"});
    EXPECT_EQ(r.exit_code, 2) << text << ": " << r.err;
    EXPECT_EQ(r.err.find("hunter2"), std::string::npos) << text << ": " << r.err;
    EXPECT_NE(r.err.find("character"), std::string::npos) << text << ": " << r.err;
    // TPS_STORE is set only around this run and unset right after it, since the child shell
    // inherits the test's environment.
    setenv(kDataSetVariable, text, 1);
    r = tpstool({"dump", "server:PRODUCTOS"});
    unsetenv(kDataSetVariable);
    EXPECT_EQ(r.exit_code, 2) << text << ": " << r.err;
    EXPECT_EQ(r.err.find("hunter2"), std::string::npos) << text << ": " << r.err;
  }
}

// An import that reaches the file size limit fails with the store's own message and the tool's
// "cannot use the table" status, rather than being killed by the system's signal.
TEST(StoreTpstool, TheFileSizeLimitIsAMessageNotASignal) {
  TempDir dir;
  {
    Productos p{};
    File empty(productosDef(), &p);
    ASSERT_OK(empty.open());
  }
  const auto rows = [](int from, int to) {
    std::string csv = "IDPRODUCTO,ENAVASES,DESCRPCION,MARCA,PECIO_UNITARIOS,EXISTENCIA,REODEN\n";
    for (int i = from; i <= to; ++i)
      csv += std::to_string(i) + ",Caja,Producto " + std::to_string(i) + ",Marca,1.00,1,1\n";
    return csv;
  };
  // 5000 rows first, so the file already has a size to base the limit on.
  ASSERT_EQ(tpstool({"import", "PRODUCTO.TPS"}, rows(1, 5000)).exit_code, 0);
  // Room for the input's spool, not for the table to grow by its records.
  constexpr long long kBlock = 512;  // the unit of the shell's ulimit -f
  constexpr long long kHeadroom = 100;
  // The limit is the current size in 512-byte blocks plus the headroom. A 1,000,000-byte file,
  // say, gives 1953 + 100 = 2053 blocks.
  const long long blocks = std::filesystem::file_size("PRODUCTO.TPS") / kBlock + kHeadroom;
  // ulimit runs in the shell that then starts the tool, so only this run has the limit.
  ToolRun r = tpstool({"import", "PRODUCTO.TPS"}, rows(5001, 7000),
                      "ulimit -f " + std::to_string(blocks) + "; ");
  EXPECT_EQ(r.exit_code, 3) << r.err;
  // main ignores SIGXFSZ, so the oversized write fails with a message and the tool exits 3 instead
  // of being killed.
  EXPECT_NE(r.err.find("file size limit"), std::string::npos) << r.err;
  r = tpstool({"info", "PRODUCTO.TPS"});
  // The failed transaction leaves the table as it was, with 5000 records.
  EXPECT_NE(r.out.find("records: 5000\n"), std::string::npos) << "nothing was imported: " << r.out;
}

// The server reads a schema's name as lower case: one written otherwise is the same data set,
// and the tool says which schema it uses.
TEST_F(StoreTpstoolServer, ASchemaNameIsReadAsTheServerReadsIt) {
  TempDir dir;
  makeProducts(dir.path());
  std::string upper = schema_;
  // The same schema name in upper case.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  ToolRun r = tpstool({"--server", std::string(testServer()) + " schema=" + upper, "import",
                       "server:PRODUCTOS", "--like", "PRODUCTO.TPS"},
                      kProductsCsv);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // The data set's note about the schema name is printed on standard error when a server table is
  // used.
  EXPECT_NE(r.err.find("the schema " + upper + " is the server's " + schema_), std::string::npos)
      << r.err;
  // onServer uses the lower-case name and finds the same table.
  EXPECT_EQ(onServer({"dump", "server:PRODUCTOS"}).out, kProductsCsv);
}

// The connection is lost in the middle of an import: the tool gives the server's reason, names
// the server table and exits with "cannot use the table", not "data refused"; nothing is added.
TEST_F(StoreTpstoolServer, ALostConnectionDuringAnImportIsTheServersFault) {
  TempDir dir;
  makeProducts(dir.path());
  ToolRun r = onServer({"import", "server:PRODUCTOS", "--like", "PRODUCTO.TPS"}, kProductsCsv);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  std::string error;
  // A trigger that ends its own connection on every insert, so the import loses the server while
  // adding its records.
  ASSERT_TRUE(serverExec("CREATE FUNCTION " + table("lose") +
                             "() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                             " PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; END $$;"
                             "CREATE TRIGGER lose BEFORE INSERT ON " +
                             table("PRODUCTOS") + " FOR EACH ROW EXECUTE FUNCTION " +
                             table("lose") + "()",
                         &error))
      << error;
  r = onServer({"import", "server:PRODUCTOS"},
               "IDPRODUCTO,ENAVASES,DESCRPCION,MARCA,PECIO_UNITARIOS,EXISTENCIA,REODEN\n"
               "7,,nuevo,,0,0,0\n");
  // A lost connection is the server's fault, not the data's: writeImport reports it through
  // badFile with exit 3.
  EXPECT_EQ(r.exit_code, 3) << r.err;
  EXPECT_NE(r.err.find("server:PRODUCTOS"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("terminating connection"), std::string::npos) << r.err;
  ASSERT_TRUE(serverExec("DROP TRIGGER lose ON " + table("PRODUCTOS"), &error)) << error;
  // With the trigger dropped, the dump shows that row 7 was not added.
  EXPECT_EQ(onServer({"dump", "server:PRODUCTOS"}).out, kProductsCsv);
}

// An import with --like that is refused takes away the table it made for it.
TEST(StoreTpstool, ARefusedImportLeavesNoTableItMade) {
  TempDir dir;
  makeProducts(dir.path());
  std::filesystem::create_directory("nuevo");
  const std::string duplicates =
      "IDPRODUCTO,ENAVASES,DESCRPCION,MARCA,PECIO_UNITARIOS,EXISTENCIA,REODEN\n"
      "7,,nuevo,,0,0,0\n7,,otro,,0,0,0\n";
  // Both rows pass readImport. The second 7 is refused by the unique key only when added, after
  // the file was made, so removeMadeTable removes the file again.
  ToolRun r = tpstool({"import", "nuevo/PRODUCTO.TPS", "--like", "PRODUCTO.TPS"}, duplicates);
  EXPECT_EQ(r.exit_code, 1) << r.err;
  EXPECT_FALSE(std::filesystem::exists("nuevo/PRODUCTO.TPS")) << r.err;
  // Nothing else the import wrote is left in the directory.
  EXPECT_TRUE(std::filesystem::is_empty("nuevo"));
}

TEST_F(StoreTpstoolServer, ARefusedImportLeavesNoServerTableItMade) {
  TempDir dir;
  makeProducts(dir.path());
  const std::string duplicates =
      "IDPRODUCTO,ENAVASES,DESCRPCION,MARCA,PECIO_UNITARIOS,EXISTENCIA,REODEN\n"
      "7,,nuevo,,0,0,0\n7,,otro,,0,0,0\n";
  ToolRun r = onServer({"import", "server:PRODUCTOS", "--like", "PRODUCTO.TPS"}, duplicates);
  EXPECT_EQ(r.exit_code, 1) << r.err;
  std::vector<std::string> rows;
  std::string error;
  ASSERT_TRUE(
      serverExec("SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = "
                 "c.relnamespace WHERE n.nspname = '" +
                     schema_ + "' AND c.relname LIKE 'PRODUCTOS%'",
                 &error, &rows))
      << error;
  EXPECT_EQ(rows, std::vector<std::string>{"0"}) << "the table, its sequence or its indexes";
  r = onServer({"info", "server:PRODUCTOS"});
  // With the table gone, info cannot find it and exits 3.
  EXPECT_EQ(r.exit_code, 3) << r.out;
  // Made again, it is made whole.
  r = onServer({"import", "server:PRODUCTOS", "--like", "PRODUCTO.TPS"}, kProductsCsv);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(onServer({"check", "server:PRODUCTOS"}).exit_code, 0);
}

// info, dump and check only read: a file the user may read but not write is enough for them.
TEST(StoreTpstool, ReadingCommandsNeedNoWriteAccess) {
  TempDir dir;
  makeProducts(dir.path());
  constexpr uid_t kOtherUser = 65534;  // "nobody": may read the file, not write it
  // The directory can be read and entered by others, and the file is read-only for everyone.
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  ASSERT_EQ(chmod(dir.file("PRODUCTO.TPS").c_str(), 0444), 0);
  // As root, whose rights override every permission, the tool runs as another user.
  const std::string as = geteuid() == 0
                             ? "exec setpriv --reuid=" + std::to_string(kOtherUser) +
                                   " --regid=" + std::to_string(kOtherUser) + " --clear-groups "
                             : "";
  struct Case {
    const char* command;
    const char* output;
  } cases[] = {
      {"info", "records: 3\n"},
      {"dump", "Aceite de oliva"},
      {"check", "sound, 3 records"},
  };
  for (const Case& c : cases) {
    // as is an exec prefix for the shell, empty when the test does not run as root; then mode 0444
    // alone keeps the tool from writing.
    ToolRun r = tpstool({c.command, "PRODUCTO.TPS"}, "", as);
    EXPECT_EQ(r.exit_code, 0) << c.command << ": " << r.err;
    EXPECT_NE(r.out.find(c.output), std::string::npos) << c.command << ": " << r.out << r.err;
  }
  // And the tool could not have written it.
  ToolRun r = tpstool({"import", "PRODUCTO.TPS"}, kProductsCsv, as);
  // import reads the input and then fails to open the table for writing, exit 3.
  EXPECT_EQ(r.exit_code, 3) << r.err;
}
