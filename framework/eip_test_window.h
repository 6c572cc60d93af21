#pragma once
// The in-list editor's test window, shared by the framework's tests and the Qt front end's
// (header only, test programs only): the lines table of browse_test_tables.h in a list edited in
// place with four columns (1 H not editable, 2 N, 3 Name, 4 Amt), the buttons Insert, Change,
// Delete, Other and Close, and a sheet whose tabs choose the order (1 by header and number,
// limited to header 1 unless told otherwise; 2 by amount). RunEipProcedure runs it as a window
// procedure over its own file and relation manager.

#include <cstdint>
#include <memory>

#include "framework/browse_class.h"
#include "framework/browse_eip_manager.h"
#include "framework/browse_queue.h"
#include "framework/browse_test_tables.h"
#include "framework/edit_class.h"
#include "framework/edit_entry_class.h"
#include "framework/eip_actions.h"
#include "framework/error_class.h"
#include "framework/file_manager.h"
#include "framework/relation_manager.h"
#include "framework/view_manager.h"
#include "framework/window_manager.h"
#include "runtime/window.h"
#include "store/file.h"

namespace browse_test {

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

}  // namespace browse_test
