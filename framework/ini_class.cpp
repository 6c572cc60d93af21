/*
 * Keeps a program's settings in one INI file, chosen by Init and guarded by a mutex in every
 * public call. Init resolves the path, loads the list of known sections stored in the file itself
 * and configures the store's data set from a server entry. Writes through Update record each new
 * section in that list, which Kill writes back to the file before forgetting the path. Before
 * Init, or after Kill, Fetch returns its default and writes fail. Window placements are kept as
 * six entries in a section named after the procedure.
 */
#include "framework/ini_class.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "runtime/ini_file.h"
#include "store/data_set.h"

namespace fw {
namespace {

// Compares ASCII letters without regard to case; other bytes must match exactly.
bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

// Only spaces and tabs are trimmed; all-blank text gives an empty view.
std::string_view trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

// The file a name stands for: backslashes as on the system the names were written for, and a
// relative name anchored in today's working directory.
std::string resolvePath(std::string_view file_name) {
  // For example, "cfg\app.ini" read in /home/u becomes /home/u/cfg/app.ini; if the working
  // directory cannot be read, the name stays relative.
  std::string name(file_name);
  std::replace(name.begin(), name.end(), '\\', '/');
  std::filesystem::path p(name);
  if (p.is_relative()) {
    std::error_code ec;
    const std::filesystem::path cwd = std::filesystem::current_path(ec);
    if (!ec) p = cwd / p;
  }
  return p.lexically_normal().string();
}

bool parseInt(std::string_view text, int& out) {
  text = trim(text);
  // from_chars does not accept a leading '+', so it is removed first: " +12 " gives 12, while
  // "12a", empty text and out-of-range values fail and leave out unchanged.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return false;
  out = value;
  return true;
}

}  // namespace

bool INIClass::Init(std::string_view file_name, int storage_type, std::string_view /*extra*/) {
  // Only INI storage is accepted, and a blank file name is refused.
  if (storage_type != Storage_IniFile || trim(file_name).empty()) return false;
  std::lock_guard lock(mutex_);
  path_ = resolvePath(trim(file_name));
  initialized_ = true;
  // Each Init reloads the section list from the file, trimming every piece between separators and
  // dropping blanks and duplicates.
  sections_.clear();
  const std::string list = rt::IniFile(path_).get(kSectionList, kSectionListEntry, "");
  std::string_view rest = list;
  while (!rest.empty()) {
    const auto sep = rest.find(kSectionSeparator);
    recordSectionLocked(trim(rest.substr(0, sep)));
    rest = sep == std::string_view::npos ? std::string_view() : rest.substr(sep + 1);
  }
  // The data set of the program's tables; a fault in it is reported by the first open.
  std::string fault;
  (void)store::configureDataSet(rt::IniFile(path_).get(kStoreSection, kStoreServerEntry, ""),
                                fault);
  return true;
}

bool INIClass::Kill() {
  std::lock_guard lock(mutex_);
  // Kill fails if Init has not run; otherwise it writes the joined list and resets state even when
  // that write fails, returning the write's result.
  if (!initialized_) return false;
  std::string list;
  for (const std::string& s : sections_) {
    if (!list.empty()) list += kSectionSeparator;
    list += s;
  }
  const bool ok = rt::IniFile(path_).set(kSectionList, kSectionListEntry, list);
  initialized_ = false;
  path_.clear();
  sections_.clear();
  return ok;
}

void INIClass::recordSectionLocked(std::string_view section) {
  // Blank names, the list's own section and names equal to a listed one apart from case are
  // skipped, so the first spelling is kept.
  if (section.empty() || sameName(section, kSectionList)) return;
  // A name holding the separator could not be read back as one name: such a section is still
  // written, but not listed.
  if (section.find(kSectionSeparator) != std::string_view::npos) return;
  for (const std::string& s : sections_) {
    if (sameName(s, section)) return;
  }
  sections_.emplace_back(section);
}

bool INIClass::writeLocked(std::string_view section, std::string_view entry,
                           std::string_view value) {
  // Writing the list's own section is refused, so callers cannot overwrite the stored section
  // list.
  if (!initialized_ || trim(section).empty() || sameName(trim(section), kSectionList)) {
    return false;
  }
  if (!rt::IniFile(path_).set(section, entry, value)) return false;
  // A section is listed only after its entry was written.
  recordSectionLocked(trim(section));
  return true;
}

std::string INIClass::Fetch(std::string_view section, std::string_view entry,
                            std::string_view def) {
  std::lock_guard lock(mutex_);
  if (!initialized_) return std::string(def);
  return rt::IniFile(path_).get(section, entry, def);
}

bool INIClass::ListsFollowOtherDesks() {
  // A missing entry counts as Yes, and any value other than "no", ignoring case and blanks, also
  // counts as Yes.
  std::string v = Fetch(kListsSection, kFollowOtherDesksEntry, "Yes");
  for (char& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return trim(v) != "no";
}

bool INIClass::Update(std::string_view section, std::string_view entry, std::string_view value) {
  std::lock_guard lock(mutex_);
  return writeLocked(section, entry, value);
}

void INIClass::Update() {}

bool INIClass::Fetch(std::string_view procedure, WindowPlacement& placement) {
  std::lock_guard lock(mutex_);
  if (!initialized_) return false;
  const rt::IniFile file(path_);
  WindowPlacement read;
  // All four numbers must parse and width and height must be positive; otherwise placement is left
  // untouched.
  if (!parseInt(file.get(procedure, "XPos", ""), read.x) ||
      !parseInt(file.get(procedure, "YPos", ""), read.y) ||
      !parseInt(file.get(procedure, "Width", ""), read.width) ||
      !parseInt(file.get(procedure, "Height", ""), read.height) || read.width <= 0 ||
      read.height <= 0) {
    return false;
  }
  // Only "Yes", ignoring case, sets either flag; any other value clears it.
  read.maximized = sameName(trim(file.get(procedure, "Maximize", "No")), "Yes");
  read.minimized = sameName(trim(file.get(procedure, "Minimize", "No")), "Yes");
  placement = read;
  return true;
}

bool INIClass::Update(std::string_view procedure, const WindowPlacement& placement) {
  std::lock_guard lock(mutex_);
  // The writes stop at the first one that fails, and the entries written before it stay in the
  // file.
  return writeLocked(procedure, "Maximize", placement.maximized ? "Yes" : "No") &&
         writeLocked(procedure, "Minimize", placement.minimized ? "Yes" : "No") &&
         writeLocked(procedure, "XPos", std::to_string(placement.x)) &&
         writeLocked(procedure, "YPos", std::to_string(placement.y)) &&
         writeLocked(procedure, "Width", std::to_string(placement.width)) &&
         writeLocked(procedure, "Height", std::to_string(placement.height));
}

std::vector<std::string> INIClass::Sections() const {
  std::lock_guard lock(mutex_);
  // Returns a copy taken under the lock, so later writes do not change it.
  return sections_;
}

std::string INIClass::FileName() const {
  std::lock_guard lock(mutex_);
  return path_;
}

}  // namespace fw
