#pragma once
// The framework's test support (header only, test programs only; the programs' and the front
// ends' tests use it too):
//   - a fresh temporary working directory (TempDir), and the cleared fields' text (text);
//   - a message presenter that records every box and answers from a queue (RecordingPresenter),
//     and a test's error manager showing through one (TestErrors);
//   - another station holding a table file's lock (StationLock);
//   - the table managers' tables: PARENT, numbered by its key, with a unique name, and CHILD, its
//     lines numbered within the parent, each with a file manager (TestTable);
//   - the browses' tables: an invoice-like LINES (keyed by header and number, amount, name,
//     number) and ARTICLES, with helpers to make, seed and read back lines;
//   - reading a running program's model (windowTitled, controlOf), and the scripted front end
//     answering every box with OK for tests that send raw input (AutoAnswerFrontEnd);
//   - the in-list editor's test window (EipWindow, RunEipProcedure).

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/browse_class.h"
#include "framework/browse_eip_manager.h"
#include "framework/browse_queue.h"
#include "framework/edit_class.h"
#include "framework/edit_entry_class.h"
#include "framework/eip_actions.h"
#include "framework/error_class.h"
#include "framework/file_manager.h"
#include "framework/message_presenter.h"
#include "framework/relation_manager.h"
#include "framework/view_manager.h"
#include "framework/window_manager.h"
#include "runtime/fixed_string.h"
#include "runtime/frontend.h"
#include "runtime/temp_dir.h"
#include "runtime/vocabulary.h"
#include "runtime/window.h"
#include "store/file.h"
#include "store/status_assert.h"
#include "store/table_def.h"
#include "ui/scripted/scripted_front_end.h"

namespace fw_test {

// A fresh temporary working directory for the test's life.
using TempDir = rt::TempDir;

// A fixed-size field's text without its trailing spaces (and NUL bytes).
inline std::string text(const char* field, std::size_t n) {
  return std::string(rt::clipped(field, n));
}

// ===== Message boxes and stations =====

struct ShownBox {
  std::string text, caption;
  int buttons = 0;
  int default_button = 0;
};

// Records every box; answers from a queue, else with the default button.
class RecordingPresenter final : public fw::MessagePresenter {
 public:
  int show(std::string_view text, std::string_view caption, fw::MessageIcon, int buttons,
           int default_button) override {
    std::lock_guard lock(mutex_);
    shown_.push_back({std::string(text), std::string(caption), buttons, default_button});
    if (answers_.empty()) return default_button;
    const int a = answers_.front();
    answers_.pop_front();
    return a;
  }
  void endProgram(int) override {}

  void answer(int button) {
    std::lock_guard lock(mutex_);
    answers_.push_back(button);
  }
  std::vector<ShownBox> shown() {
    std::lock_guard lock(mutex_);
    return shown_;
  }
  // Captions of the boxes shown so far, in order.
  std::vector<std::string> captions() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const ShownBox& b : shown_) out.push_back(b.caption);
    return out;
  }
  void clear() {
    std::lock_guard lock(mutex_);
    shown_.clear();
    answers_.clear();
  }

 private:
  std::mutex mutex_;
  std::vector<ShownBox> shown_;
  std::deque<int> answers_;
};


// Another station that takes a lock on a table file and keeps it until destroyed:
//   "BEGIN IMMEDIATE"  a writer: nobody else can begin writing the file
//   "BEGIN EXCLUSIVE"  nobody else can read or write it
//   "BEGIN"            with a read inside: a reader that keeps others from committing
class StationLock {
 public:
  StationLock(const std::string& file, const char* begin) {
    ok_ = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
          sqlite3_exec(db_, begin, nullptr, nullptr, nullptr) == SQLITE_OK &&
          sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) ==
              SQLITE_OK;
  }
  ~StationLock() {
    if (db_) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(db_);
    }
  }
  StationLock(const StationLock&) = delete;
  StationLock& operator=(const StationLock&) = delete;
  bool ok() const { return ok_; }

 private:
  sqlite3* db_ = nullptr;
  bool ok_ = false;
};

// ===== The table managers' tables: PARENT and CHILD =====

#pragma pack(push, 1)
struct Parent {
  std::uint16_t ID;
  char NAME[10];
};
struct Child {
  std::uint16_t PARENTID;
  std::uint16_t LINE;
  char NOTE[10];
};
#pragma pack(pop)
static_assert(sizeof(Parent) == 12 && sizeof(Child) == 14);

enum { PAR_BY_ID = 0, PAR_BY_NAME = 1 };
enum { CHI_BY_PARENT_LINE = 0 };

inline const store::TableDef& parentDef() {
  static const store::TableDef def = [] {
    store::TableDef d;
    d.label = "PARENT";
    d.prefix = "PAR";
    d.record_size = sizeof(Parent);
    d.fields = {STORE_FIELD(Parent, ID, store::FieldType::UShort, 0),
                STORE_FIELD(Parent, NAME, store::FieldType::String, 0)};
    d.keys = {
        store::KeyDef{.name = "BY_ID", .fields = {0}, .primary = true, .opt = true, .nocase = true},
        store::KeyDef{.name = "BY_NAME", .fields = {1}, .opt = true, .nocase = true}};
    return d;
  }();
  return def;
}

inline const store::TableDef& childDef() {
  static const store::TableDef def = [] {
    store::TableDef d;
    d.label = "CHILD";
    d.prefix = "CHI";
    d.record_size = sizeof(Child);
    d.fields = {STORE_FIELD(Child, PARENTID, store::FieldType::UShort, 0),
                STORE_FIELD(Child, LINE, store::FieldType::UShort, 0),
                STORE_FIELD(Child, NOTE, store::FieldType::String, 0)};
    d.keys = {store::KeyDef{
        .name = "BY_PARENT_LINE", .fields = {0, 1}, .primary = true, .opt = true, .nocase = true}};
    return d;
  }();
  return def;
}

// The error manager of a test, showing its messages through a recording presenter.
struct TestErrors {
  std::shared_ptr<RecordingPresenter> presenter = std::make_shared<RecordingPresenter>();
  fw::ErrorClass errors{presenter};
  fw::ErrorStatusClass status;
  TestErrors() { errors.Init(status); }
  ~TestErrors() { errors.Kill(); }
};

// A table with its buffer, its File and a file manager set up as a program sets one up.
template <class Rec>
struct TestTable {
  Rec rec{};
  store::File file;
  std::unique_ptr<fw::FileManager> fm;

  TestTable(const store::TableDef& def, fw::ErrorClass& errors,
            std::unique_ptr<fw::FileManager> manager)
      : file(def, &rec), fm(std::move(manager)) {
    fm->Buffer = reinterpret_cast<unsigned char*>(&rec);
    fm->RecordSize = sizeof(Rec);
    fm->Init();
    fm->Init(file, errors);
    fm->Create = true;
  }
  ~TestTable() { fm->Kill(); }
};

// ===== The browses' tables: LINES and ARTICLES =====


#pragma pack(push, 1)
// A line: header number, line number, a name, an amount (signed), an article number.
struct Line {
  std::uint16_t HDR;
  std::uint16_t NUM;
  char NAME[10];
  std::int32_t AMOUNT;
  std::uint16_t ART;
};
struct Article {
  std::uint16_t ID;
  char DESC[12];
};
#pragma pack(pop)

enum LineField { L_HDR, L_NUM, L_NAME, L_AMOUNT, L_ART };
// Keys of LINES: 0 by header and number (unique), 1 by amount (DUP), 2 by name (DUP, OPT, NOCASE),
// 3 by number alone (DUP).
enum LineKey { K_HDRNUM, K_AMOUNT, K_NAME, K_NUM };

inline const store::TableDef& linesDef() {
  static const store::TableDef def = [] {
    store::TableDef d;
    d.label = "LINES";
    d.prefix = "LIN";
    d.record_size = sizeof(Line);
    using T = store::FieldType;
    d.fields = {STORE_FIELD(Line, HDR, T::UShort, 0), STORE_FIELD(Line, NUM, T::UShort, 0),
                STORE_FIELD(Line, NAME, T::String, 0), STORE_FIELD(Line, AMOUNT, T::Long, 0),
                STORE_FIELD(Line, ART, T::UShort, 0)};
    d.keys = {{.name = "BYHDRNUM", .fields = {L_HDR, L_NUM}, .primary = true},
              {.name = "BYAMOUNT", .fields = {L_AMOUNT}, .dup = true},
              {.name = "BYNAME", .fields = {L_NAME}, .dup = true, .opt = true, .nocase = true},
              {.name = "BYNUM", .fields = {L_NUM}, .dup = true}};
    return d;
  }();
  return def;
}

inline const store::TableDef& articlesDef() {
  static const store::TableDef def = [] {
    store::TableDef d;
    d.label = "ARTICLES";
    d.prefix = "ART";
    d.record_size = sizeof(Article);
    using T = store::FieldType;
    d.fields = {STORE_FIELD(Article, ID, T::UShort, 0), STORE_FIELD(Article, DESC, T::String, 0)};
    d.keys = {store::KeyDef{.name = "BYID", .fields = {0}, .primary = true, .opt = true}};
    return d;
  }();
  return def;
}

inline void setText(char* field, std::size_t n, const std::string& s) {
  std::memset(field, ' ', n);
  std::memcpy(field, s.data(), std::min(n, s.size()));
}

inline Line line(int hdr, int num, const std::string& name, int amount, int art = 0) {
  Line l;
  std::memset(&l, 0, sizeof l);
  l.HDR = static_cast<std::uint16_t>(hdr);
  l.NUM = static_cast<std::uint16_t>(num);
  setText(l.NAME, sizeof l.NAME, name);
  l.AMOUNT = amount;
  l.ART = static_cast<std::uint16_t>(art);
  return l;
}

// Adds records to the lines table from the test's thread (its own File, closed again).
inline void seedLines(const std::vector<Line>& recs) {
  Line l{};
  store::File f(linesDef(), &l);
  ASSERT_OK(f.open());
  for (const Line& r : recs) {
    l = r;
    ASSERT_OK(f.add());
  }
  f.close();
}

// Every stored line in key order, as "HDR:NUM:NAME:AMOUNT", read from the test's thread (its own
// File, closed again); empty when the table cannot be opened.
inline std::vector<std::string> storedLines() {
  std::vector<std::string> out;
  Line l{};
  store::File f(linesDef(), &l);
  if (!f.open().ok()) return out;
  if (f.set(K_HDRNUM).ok())
    while (f.next().ok())
      out.push_back(std::to_string(l.HDR) + ":" + std::to_string(l.NUM) + ":" + text(l.NAME, 10) +
                    ":" + std::to_string(l.AMOUNT));
  f.close();
  return out;
}

// The stored lines of `header`, in key order, as "NUM:NAME:AMOUNT".
inline std::vector<std::string> storedLinesOf(int header) {
  std::vector<std::string> out;
  const std::string prefix = std::to_string(header) + ":";
  for (const std::string& l : storedLines())
    if (l.rfind(prefix, 0) == 0) out.push_back(l.substr(prefix.size()));
  return out;
}

// ===== A running program =====

// The scripted front end as the tests that send raw input (rt::input) and read the model use it:
// every message box is answered with OK and every pop-up menu dismissed, unless the test queues or
// sets another answer or choice (ScriptedFrontEnd::chooseUnqueuedWith ...).
class AutoAnswerFrontEnd : public scripted::ScriptedFrontEnd {
 public:
  AutoAnswerFrontEnd() {
    answerUnqueuedWith(rt::BUTTON_OK);
    chooseUnqueuedWith(0);
  }
  // The entries of the last pop-up menu offered (a separator "-", a disabled entry with '~').
  std::vector<std::string> offered() const {
    const std::vector<scripted::PopupRecord> all = popups();
    return all.empty() ? std::vector<std::string>{} : all.back().items;
  }
};

// The open window with this title, 0 when there is none.
inline rt::WindowId windowTitled(const std::string& title) {
  for (rt::WindowId id : rt::openWindows()) {
    auto v = rt::viewOf(id);
    if (v && v->title == title) return id;
  }
  return 0;
}

// A control of an open window, as the model shows it now.
inline std::optional<rt::ControlView> controlOf(rt::WindowId win, int feq) {
  auto v = rt::viewOf(win);
  if (!v) return std::nullopt;
  for (const auto& c : v->controls)
    if (c.feq == feq) return c;
  return std::nullopt;
}

// ===== The in-list editor's test window =====

#pragma pack(push, 1)
struct EipQueueRec {
  std::uint16_t HDR;
  std::uint16_t NUM;
  char NAME[10];
  std::int32_t AMOUNT;
  char VIEWPOSITION[1024];
};
#pragma pack(pop)

// Controls, and the list's editable columns.
constexpr int kList = 1, kInsert = 2, kChange = 3, kDelete = 4, kOther = 5, kClose = 6;
constexpr int kSheet = 7, kTabByNumber = 8, kTabByAmount = 9;
constexpr int kNumCol = 2, kNameCol = 3, kAmountCol = 4;

inline rt::WindowDecl eipDecl() {
  rt::WindowDecl s("Lines");
  s.size(300, 140)
      .control(rt::ControlDecl::list(kList, "20R|~H~@n3@20R|~N~@n5@40L|~Name~@s10@30R|~Amt~@n-7@")
                   .at(4, 4, 200, 50)
                   .rowHeight(10)
                   .pageLoaded())
      .control(rt::ControlDecl::button(kInsert, "&Insert").at(4, 70, 40, 14))
      .control(rt::ControlDecl::button(kChange, "&Change").at(48, 70, 40, 14))
      .control(rt::ControlDecl::button(kDelete, "&Delete").at(92, 70, 40, 14))
      .control(rt::ControlDecl::button(kOther, "&Other").at(136, 70, 40, 14))
      .control(rt::ControlDecl::button(kClose, "C&lose").at(180, 70, 40, 14))
      .control(rt::ControlDecl::sheet(kSheet).at(4, 90, 200, 30))
      .control(rt::ControlDecl::tab(kTabByNumber, kSheet, "By &number"))
      .control(rt::ControlDecl::tab(kTabByAmount, kSheet, "By &amount"));
  return s;
}

// How a test sets the window up (read on the program's thread when the window opens).
struct EipSettings {
  fw::ErrorClass* errors = nullptr;
  std::int32_t* vcr_request = nullptr;
  // The browse's action bytes and in-list DeleteAction.
  std::uint8_t arrow = fw::RowAction_CarryOn | fw::RowAction_SameColumn;
  std::uint8_t enter = fw::RowAction_Default, tab = fw::RowAction_Default,
               focus = fw::RowAction_Default;
  std::uint8_t del = fw::RowDelete_AtOnce;
  std::unique_ptr<fw::EditClass> (*name_editor)() = nullptr;  // null: a plain entry
  bool name_required = false;
  bool auto_number = true;   // the line number is numbered (and reserved) by priming
  bool ranged = true;        // the list shows header 1 only (priming puts 1 into a new row)
  bool other_views = false;  // "&Other" is the browse's view button
};

class EipBrowse : public fw::BrowseClass {
 public:
  fw::BrowseEIPManager EIP;
  int AskRecord(int request) override { return EIP.AskRecord(request); }
  int ResetSort(bool force) override {
    const bool by_amount = Window() && Window()->Window().currentTab(kSheet) == kTabByAmount;
    return SetSort(by_amount ? 2 : 1, force);
  }
};

class EipWindow : public fw::WindowManager {
 public:
  EipWindow(rt::Window& w, store::File& lines, Line& lin, fw::RelationManager& rm,
            const EipSettings& s)
      : fw::WindowManager(w), lines_(lines), lin_(lin), rm_(rm), s_(s) {}

  int Init() override {
    if (int r = fw::WindowManager::Init(); r != fw::Level_Benign) return r;
    Errors = s_.errors;
    FirstField = kList;
    VCRRequest = s_.vcr_request;
    AddItem(kClose, fw::RequestCompleted);
    if (Open(eipDecl()) != rt::OpenResult::Ok) return fw::Level_Fatal;
    view_.Init(lines_, &lin_);
    brw_.Init(kList, queue_rec_.VIEWPOSITION, view_, queue_, &rm_, *this);
    brw_.InsertControl = kInsert;
    brw_.ChangeControl = kChange;
    brw_.DeleteControl = kDelete;
    if (s_.other_views) brw_.ViewControl = kOther;
    brw_.AddSortOrder(K_HDRNUM);
    if (s_.ranged) brw_.AddRange(&lin_.HDR, &header_);
    brw_.AddSortOrder(K_AMOUNT);
    // Editors are registered before the field pairs, as the programs do.
    brw_.EIP.Init(brw_);
    brw_.EIP.AddEditControl(nullptr, 1);
    brw_.EIP.AddEditControl(&num_editor_, kNumCol);
    brw_.EIP.AddEditControl(
        s_.name_editor ? s_.name_editor() : std::make_unique<fw::EditEntryClass>(), kNameCol);
    brw_.EIP.EditorOf(kNameCol)->Req = s_.name_required;
    brw_.EIP.AddEditControl(&amount_editor_, kAmountCol);
    brw_.AddField(rt::Binding::ushort(lin_.HDR), rt::Binding::ushort(queue_rec_.HDR));
    brw_.AddField(rt::Binding::ushort(lin_.NUM), rt::Binding::ushort(queue_rec_.NUM));
    brw_.AddField(rt::Binding::string(lin_.NAME), rt::Binding::string(queue_rec_.NAME));
    brw_.AddField(rt::Binding::long_(lin_.AMOUNT), rt::Binding::long_(queue_rec_.AMOUNT));
    brw_.ArrowAction = s_.arrow;
    brw_.EnterAction = s_.enter;
    brw_.TabAction = s_.tab;
    brw_.FocusLossAction = s_.focus;
    brw_.DeleteAction = s_.del;
    SetAlerts();
    return fw::Level_Benign;
  }

  EipBrowse& Browse() { return brw_; }

 private:
  store::File& lines_;
  Line& lin_;
  fw::RelationManager& rm_;
  const EipSettings& s_;
  fw::ViewManager view_;
  EipQueueRec queue_rec_{};
  fw::BrowseQueue queue_{queue_rec_};
  EipBrowse brw_;
  fw::EditEntryClass num_editor_, amount_editor_;
  std::uint16_t header_ = 1;
};

// The window procedure: the lines table through a file manager of type FM (creating the file,
// numbering lines within their header when auto_number is set) and a relation manager, the window
// of type W (an EipWindow) run over them. False when the table could not be opened.
template <class W = EipWindow, class FM = fw::FileManager>
bool RunEipProcedure(const EipSettings& s) {
  Line lin{};
  store::File lines(linesDef(), &lin);
  FM fm;
  fm.Buffer = reinterpret_cast<unsigned char*>(&lin);
  fm.RecordSize = sizeof lin;
  fm.Init();
  fm.Init(lines, *s.errors);
  fm.Create = true;
  fm.AddKey(K_HDRNUM, "By header and number", s.auto_number ? 2 : 0);
  fw::RelationManager rm;
  rm.Init(fm, false);
  if (rm.Open() != fw::Level_Benign) return false;
  rt::Window window;
  {
    W w(window, lines, lin, rm, s);
    w.Run();
  }
  rm.Close();
  fm.Kill();
  return true;
}

}  // namespace fw_test
