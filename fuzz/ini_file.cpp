// Fuzzes INI files. The input is the file's content. Reading must not crash and must agree with
// itself (each entry a section lists reads back as listed); each change, where it succeeds, must
// do what it says and leave every other section as it was: setting an entry of the first section
// (an existing one and a new one), removing that entry, then removing the section.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "runtime/codepage.h"
#include "runtime/ini_file.h"
#include "runtime/temp_dir.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;
constexpr std::string_view kAbsent = "\n";  // a default no entry can hold (a line break)

// Every section's entries, by the section's name in upper case (names compare without case).
std::map<std::string, Entries> snapshot(const rt::IniFile& ini) {
  std::map<std::string, Entries> all;
  for (const std::string& section : ini.sections())
    all[rt::cp1252UpperString(section)] = ini.entries(section);
  return all;
}

// Every section but `changed` is as it was.
void checkOthersKept(const std::map<std::string, Entries>& before, const rt::IniFile& ini,
                     const std::string& changed) {
  std::map<std::string, Entries> after = snapshot(ini);
  after.erase(rt::cp1252UpperString(changed));
  std::map<std::string, Entries> expected = before;
  expected.erase(rt::cp1252UpperString(changed));
  FUZZ_CHECK(after == expected, "a change leaves the other sections as they were");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const rt::TempDir dir(rt::TempDir::Enter::No, "fuzz-ini");
  const std::string path = dir.file("fuzz.ini");
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  rt::IniFile ini(path);

  for (const std::string& section : ini.sections())
    for (const auto& [name, value] : ini.entries(section))
      FUZZ_CHECK(ini.get(section, name, kAbsent) == value, "a listed entry reads as listed");

  const std::vector<std::string> sections = ini.sections();
  if (sections.empty()) return 0;
  const std::string& section = sections.front();
  const Entries entries = ini.entries(section);
  std::vector<std::string> names = {"FuzzNew"};
  if (!entries.empty()) names.insert(names.begin(), entries.front().first);

  for (const std::string& name : names) {
    const std::map<std::string, Entries> unchanged = snapshot(ini);
    if (!ini.set(section, name, "fuzzed value")) continue;
    FUZZ_CHECK(ini.get(section, name, kAbsent) == "fuzzed value", "a set entry reads back");
    checkOthersKept(unchanged, ini, section);
  }
  const std::map<std::string, Entries> kept = snapshot(ini);
  if (ini.removeEntry(section, names.front())) {
    FUZZ_CHECK(ini.get(section, names.front(), kAbsent) == kAbsent, "a removed entry is gone");
    checkOthersKept(kept, ini, section);
  }
  if (ini.removeSection(section)) {
    for (const std::string& s : ini.sections())
      FUZZ_CHECK(rt::cp1252UpperString(s) != rt::cp1252UpperString(section),
                 "a removed section is gone");
    checkOthersKept(kept, ini, section);
  }
  return 0;
}
