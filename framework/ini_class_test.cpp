/*
 * Tests of the INI manager against real files in a temporary working directory. Each test binds an
 * INIClass to a file, writes or reads through it, and then checks the outcome either by reading
 * the file directly with rt::IniFile or by binding a second manager, as a restarted program would.
 * Together they cover the section list kept in "__Dont_Touch_Me__", window placements, plain
 * entries, refused set-ups, write failures, the directory fixed at Init, concurrent writers, and
 * the data set named by the "Store" section.
 */
#include "framework/ini_class.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "runtime/ini_file.h"
#include "runtime/temp_dir.h"
#include "store/data_set.h"

namespace {

namespace fs = std::filesystem;
using fw::INIClass;
using fw::WindowPlacement;
using Strings = std::vector<std::string>;

// Runs each test in a fresh working directory of its own.
class IniClassTest : public ::testing::Test {
 protected:
  // The TempDir is built with Enter::Yes, so it becomes the working directory and every relative
  // file name in a test resolves inside it; an empty path means it could not be made, and the test
  // stops here.
  void SetUp() override { ASSERT_FALSE(temp_.path().empty()); }
  rt::TempDir temp_{rt::TempDir::Enter::Yes, "ini_class_test"};
  // dir_ is taken from temp_, so it must stay declared after temp_ (members initialise in
  // declaration order); it keeps naming the bound directory even after a test changes the working
  // directory.
  fs::path dir_ = temp_.path();
};

TEST_F(IniClassTest, RunThatWritesNothingLeavesOnlyTheSectionList) {
  INIClass ini;
  ASSERT_TRUE(ini.Init("Quillet.INI", 0, ""));
  EXPECT_EQ(fs::path(ini.FileName()), dir_ / "Quillet.INI");
  ini.Update();
  // Only Kill may create the file in this run; the empty Update must leave the directory
  // untouched.
  EXPECT_FALSE(fs::exists(dir_ / "Quillet.INI")) << "Update() without arguments wrote";
  ASSERT_TRUE(ini.Kill());

  const rt::IniFile file((dir_ / "Quillet.INI").string());
  EXPECT_EQ(file.sections(), Strings{"__Dont_Touch_Me__"});
  // The "<missing>" default tells an absent entry apart from the expected present-but-empty
  // "Sectors=".
  EXPECT_EQ(file.get("__Dont_Touch_Me__", "Sectors", "<missing>"), "");
}

TEST_F(IniClassTest, WindowPlacementSurvivesARestart) {
  // The negative x checks that positions left of the screen round-trip as signed integers.
  const WindowPlacement saved{true, false, -8, 20, 640, 480};
  {
    INIClass ini;
    // The ".\\" form must resolve to the same file in the working directory as the bare name does.
    ASSERT_TRUE(ini.Init(".\\Brassol.INI"));
    ASSERT_TRUE(ini.Update("Main", saved));
    ASSERT_TRUE(ini.Kill());
  }
  const rt::IniFile file((dir_ / "Brassol.INI").string());
  const std::pair<const char*, const char*> entries[] = {
      {"Maximize", "Yes"}, {"Minimize", "No"}, {"XPos", "-8"},
      {"YPos", "20"},      {"Width", "640"},   {"Height", "480"},
  };
  for (const auto& [entry, value] : entries) {
    EXPECT_EQ(file.get("Main", entry, "<missing>"), value) << entry;
  }
  EXPECT_EQ(file.get("__Dont_Touch_Me__", "Sectors", "<missing>"), "Main");

  INIClass again;
  ASSERT_TRUE(again.Init(".\\Brassol.INI"));
  WindowPlacement restored;
  // The second manager sees the first one's writes only through the file and the list that Kill
  // wrote.
  ASSERT_TRUE(again.Fetch("Main", restored));
  EXPECT_EQ(restored, saved);
  EXPECT_EQ(again.Sections(), Strings{"Main"});
}

TEST_F(IniClassTest, PlacementIsReadOnlyWhenComplete) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> entries;
    bool found;
    WindowPlacement expected;
  };
  // Every case starts with p set to this value, so a failing Fetch must leave all six fields as
  // they were, flags included.
  const WindowPlacement untouched{false, true, 1, 2, 3, 4};
  const std::vector<Case> cases = {
      {"no section", {}, false, untouched},
      {"all there",
       {{"Maximize", "No"},
        {"Minimize", "Yes"},
        {"XPos", "5"},
        {"YPos", "6"},
        {"Width", "70"},
        {"Height", "80"}},
       true,
       {false, true, 5, 6, 70, 80}},
      {"flags missing, spaces around numbers",
       {{"XPos", " 5 "}, {"YPos", "+6"}, {"Width", "70"}, {"Height", "80"}},
       true,
       {false, false, 5, 6, 70, 80}},
      {"flags in other cases and words",
       {{"Maximize", "yes"},
        {"Minimize", "1"},
        {"XPos", "0"},
        {"YPos", "0"},
        {"Width", "1"},
        {"Height", "1"}},
       true,
       {true, false, 0, 0, 1, 1}},
      {"height missing", {{"XPos", "5"}, {"YPos", "6"}, {"Width", "70"}}, false, untouched},
      {"position not a number",
       {{"XPos", "left"}, {"YPos", "6"}, {"Width", "70"}, {"Height", "80"}},
       false,
       untouched},
      {"trailing garbage",
       {{"XPos", "5px"}, {"YPos", "6"}, {"Width", "70"}, {"Height", "80"}},
       false,
       untouched},
      {"zero width",
       {{"XPos", "5"}, {"YPos", "6"}, {"Width", "0"}, {"Height", "80"}},
       false,
       untouched},
      {"negative height",
       {{"XPos", "5"}, {"YPos", "6"}, {"Width", "70"}, {"Height", "-80"}},
       false,
       untouched},
      {"too large",
       {{"XPos", "99999999999"}, {"YPos", "6"}, {"Width", "70"}, {"Height", "80"}},
       false,
       untouched},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case gets its own section (Proc1, Proc2, ...) in the shared Test.INI, so entries left
    // by earlier cases cannot make a later case complete.
    const std::string section = "Proc" + std::to_string(++n);
    rt::IniFile file((dir_ / "Test.INI").string());
    for (const auto& [entry, value] : c.entries) ASSERT_TRUE(file.set(section, entry, value));
    INIClass ini;
    // A fresh manager per case reads the file as rt::IniFile left it.
    ASSERT_TRUE(ini.Init("Test.INI"));
    WindowPlacement p = untouched;
    EXPECT_EQ(ini.Fetch(section, p), c.found) << c.what;
    EXPECT_EQ(p, c.expected) << c.what;
  }
}

TEST_F(IniClassTest, SectionListGrowsAcrossRunsOnceEachInFirstWrittenOrder) {
  {
    INIClass ini;
    ASSERT_TRUE(ini.Init("App.INI"));
    ASSERT_TRUE(ini.Update("Main", "Last", "1"));
    ASSERT_TRUE(ini.Update("Browse:Cabecera", WindowPlacement{false, false, 1, 2, 3, 4}));
    // "main" matches "Main" without regard to case, so the list does not grow and "Other" lands in
    // the same section.
    ASSERT_TRUE(ini.Update("main", "Other", "2"));
    EXPECT_EQ(ini.Sections(), (Strings{"Main", "Browse:Cabecera"}));
    ASSERT_TRUE(ini.Kill());
  }
  {
    INIClass ini;
    // The second run's Init reads the list back, and "Acerca" is appended after the two sections
    // from the first run.
    ASSERT_TRUE(ini.Init("App.INI"));
    EXPECT_EQ(ini.Sections(), (Strings{"Main", "Browse:Cabecera"}));
    ASSERT_TRUE(ini.Update("Acerca", "Seen", "Yes"));
    ASSERT_TRUE(ini.Kill());
  }
  const rt::IniFile file((dir_ / "App.INI").string());
  EXPECT_EQ(file.get("__Dont_Touch_Me__", "Sectors"), "Main|Browse:Cabecera|Acerca");
  EXPECT_EQ(file.get("Main", "Last"), "1");
  EXPECT_EQ(file.get("Main", "Other"), "2");
}

TEST_F(IniClassTest, SectionListReadsLeniently) {
  rt::IniFile file((dir_ / "App.INI").string());
  // The list is read leniently: blanks around names are trimmed, empty names are dropped, "a" is
  // skipped as a duplicate of "A", and the list's own section name is skipped in any case.
  ASSERT_TRUE(file.set("__Dont_Touch_Me__", "Sectors", " A | |B||a|__dont_touch_me__|C "));
  INIClass ini;
  ASSERT_TRUE(ini.Init("App.INI"));
  EXPECT_EQ(ini.Sections(), (Strings{"A", "B", "C"}));
}

TEST_F(IniClassTest, SectionListSectionIsTheManagersOwn) {
  INIClass ini;
  ASSERT_TRUE(ini.Init("App.INI"));
  EXPECT_FALSE(ini.Update("__Dont_Touch_Me__", "Sectors", "Hacked"));
  // The refusal ignores case and covers every entry of that section, not just "Sectors".
  EXPECT_FALSE(ini.Update("__DONT_TOUCH_ME__", "Other", "x"));
  EXPECT_TRUE(ini.Sections().empty());
  ASSERT_TRUE(ini.Kill());
  // Kill still writes the list, empty, since nothing was recorded.
  EXPECT_EQ(rt::IniFile((dir_ / "App.INI").string()).get("__Dont_Touch_Me__", "Sectors", "?"), "");
}

TEST_F(IniClassTest, GenericEntriesReadBackOrGiveTheDefault) {
  INIClass ini;
  ASSERT_TRUE(ini.Init("App.INI"));
  EXPECT_EQ(ini.Fetch("Main", "Colour", "Blue"), "Blue");
  ASSERT_TRUE(ini.Update("Main", "Colour", "Red"));
  // Section and entry names are matched without regard to case.
  EXPECT_EQ(ini.Fetch("MAIN", "colour", "Blue"), "Red");
  EXPECT_EQ(ini.Fetch("Main", "Size", "9"), "9");
}

TEST_F(IniClassTest, UnusableSetUpsAreRefused) {
  INIClass ini;
  // Storage type 1 and whitespace-only names are refused like the empty name, leaving the manager
  // unbound for the checks below.
  EXPECT_FALSE(ini.Init("App.INI", 1, ""));
  EXPECT_FALSE(ini.Init("", 0, ""));
  EXPECT_FALSE(ini.Init("   ", 0, ""));
  EXPECT_EQ(ini.Fetch("Main", "X", "def"), "def");
  EXPECT_FALSE(ini.Update("Main", "X", "1"));
  WindowPlacement p;
  EXPECT_FALSE(ini.Update("Main", p));
  EXPECT_FALSE(ini.Fetch("Main", p));
  EXPECT_FALSE(ini.Kill());
  // No refused or unbound call may create any file.
  EXPECT_TRUE(fs::is_empty(dir_));

  ASSERT_TRUE(ini.Init("App.INI"));
  // An empty section name is refused even by a bound manager.
  EXPECT_FALSE(ini.Update("", "X", "1"));
  ASSERT_TRUE(ini.Kill());
  // Kill unbinds, so the second call finds the manager not initialised.
  EXPECT_FALSE(ini.Kill()) << "a second Kill has nothing to write";
}

TEST_F(IniClassTest, WriteFailureIsReported) {
  // Init succeeds because it only reads; every write to this path fails.
  fs::create_directories(dir_ / "Locked.INI");  // a directory where the file should be
  INIClass ini;
  ASSERT_TRUE(ini.Init("Locked.INI"));
  EXPECT_FALSE(ini.Update("Main", "X", "1"));
  // A section is recorded only after its write succeeded.
  EXPECT_TRUE(ini.Sections().empty()) << "a section that was not written was listed";
  // Kill fails too, because writing the section list fails.
  EXPECT_FALSE(ini.Kill());
}

TEST_F(IniClassTest, FileStaysWhereItWasBoundWhenTheWorkingDirectoryChanges) {
  INIClass ini;
  ASSERT_TRUE(ini.Init("Quillet.INI"));
  fs::create_directories(dir_ / "elsewhere");
  // The change comes after Init, so the path bound at Init must still be used.
  fs::current_path(dir_ / "elsewhere");
  ASSERT_TRUE(ini.Update("Main", "X", "1"));
  ASSERT_TRUE(ini.Kill());
  EXPECT_TRUE(fs::exists(dir_ / "Quillet.INI"));
  EXPECT_FALSE(fs::exists(dir_ / "elsewhere" / "Quillet.INI"));
}

// Each Update rewrites the whole file, so updates that interleaved could drop each other's
// entries; all 4 × 10 values must read back, and exactly 4 sections must be listed.
TEST_F(IniClassTest, ThreadsWritingAtOnceLoseNothing) {
  INIClass ini;
  ASSERT_TRUE(ini.Init("App.INI"));
  constexpr int kThreads = 4;
  constexpr int kEntries = 10;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&ini, t] {
      for (int e = 0; e < kEntries; ++e) {
        // Values are t*100+e, e.g. thread 2, entry 7 writes "207", so each value names its writer.
        EXPECT_TRUE(ini.Update("S" + std::to_string(t), "E" + std::to_string(e),
                               std::to_string(t * 100 + e)));
      }
    });
  }
  for (std::thread& th : threads) th.join();
  EXPECT_EQ(ini.Sections().size(), static_cast<std::size_t>(kThreads));
  for (int t = 0; t < kThreads; ++t) {
    for (int e = 0; e < kEntries; ++e) {
      EXPECT_EQ(ini.Fetch("S" + std::to_string(t), "E" + std::to_string(e), "?"),
                std::to_string(t * 100 + e));
    }
  }
  ASSERT_TRUE(ini.Kill());
}

}  // namespace

namespace {

TEST_F(IniClassTest, TheStoreEntryNamesTheProgramsDataSet) {
  // TPS_STORE would take precedence over the file, so the variable is cleared here and restored at
  // the end, which makes the Server entry alone decide.
  const char* old = getenv(store::kDataSetVariable);
  const std::string saved = old ? old : "";
  unsetenv(store::kDataSetVariable);
  ASSERT_TRUE(rt::IniFile("Quillet.INI")
                  .set(INIClass::kStoreSection, INIClass::kStoreServerEntry,
                       "host=/srv/pg dbname=tienda schema=quillet"));
  INIClass ini;
  ASSERT_TRUE(ini.Init("Quillet.INI"));
  EXPECT_TRUE(store::currentDataSet().isServer());
  // The "schema=" word is expected to be taken out of the connection string and kept as the
  // schema.
  EXPECT_EQ(store::currentDataSet().conninfo, "host=/srv/pg dbname=tienda");
  EXPECT_EQ(store::currentDataSet().schema, "quillet");
  // A file without the entry leaves the program on its table files.
  INIClass plain;
  // Binding a file without the entry must put the program back on its table files.
  ASSERT_TRUE(plain.Init("Brassol.INI"));
  EXPECT_FALSE(store::currentDataSet().isServer());
  // The variable is put back only if it had been set before the test.
  if (old) setenv(store::kDataSetVariable, saved.c_str(), 1);
}

}  // namespace
