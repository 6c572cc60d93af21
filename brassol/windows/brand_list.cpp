/*
 * Runs a list of the MARCAS table in a window whose procedure, controls and select button come
 * from a BrandListVariant, so one window class serves every variant. RunBrandList hands the
 * variant to ThisWindowClass. Its Init opens the relation and binds a view over the MARCAS file
 * and the MAR buffer. Only then does it set up BRW1, followed by the sort order, the locator and
 * the field copied into each queue row. BRW1 sends record requests to its in-list editor, which
 * edits the brand column through BrandEditClass.
 */
#include "brassol/windows/brand_list.h"

#include <cstdint>

#include "brassol/tables/dictionary.h"
#include "brassol/tables/marcas.h"
#include "brassol/windows/brand_editor.h"
#include "brassol/windows/list_settings.h"
#include "framework/browse_class.h"
#include "framework/browse_eip_manager.h"
#include "framework/browse_queue.h"
#include "framework/locator_class.h"
#include "framework/request_codes.h"
#include "framework/step_class.h"
#include "framework/toolbar_class.h"
#include "framework/view_manager.h"
#include "framework/window_manager.h"
#include "framework/window_resize_class.h"
#include "runtime/window.h"

namespace brassol {
namespace {

constexpr int kColumnMarcas = 1;

// Queue:Browse:1, one entry per visible row.
#pragma pack(push, 1)
struct Queue_Browse_1_Rec {
  // Filled from MAR.MARCAS by the AddField binding in Init. ViewPosition is the buffer passed to
  // BrowseClass::Init for each row's position.
  char MAR_MARCAS[22];
  std::uint8_t Mark;
  char ViewPosition[1024];
};
#pragma pack(pop)

class BRW1Class : public fw::BrowseClass {
 public:
  Queue_Browse_1_Rec* Q = nullptr;
  fw::BrowseEIPManager EIPManager;

  // The select button first (the picker only), then the framework's set-up, then the in-list
  // editor and the settings of every Brassol list.
  void Init(const BrandListVariant& variant, Queue_Browse_1_Rec& queue, fw::ViewManager& view,
            fw::BrowseQueue& list_queue, fw::WindowManager& window, fw::EditClass& editor) {
    SelectControl = variant.select;
    fw::BrowseClass::Init(variant.browse, queue.ViewPosition, view, list_queue, Relate_MARCAS,
                          window);
    Q = &queue;
    EIPManager.Init(*this);
    EIPManager.AddEditControl(&editor, kColumnMarcas);
    UseListSettings(*this, {variant.insert, variant.change, variant.del, variant.view});
  }

  // Every record request goes through the in-list editor, so inserts, changes and deletes happen
  // in the list's cells.
  int AskRecord(int request) override { return EIPManager.AskRecord(request); }
};

class ThisWindowClass : public fw::WindowManager {
 public:
  ThisWindowClass(rt::Window& window, const BrandListVariant& variant)
      : fw::WindowManager(window), variant_(variant) {}

  int Init() override {
    // Any level other than Level_Benign ends Init with that level, before the close button is
    // added or the relation opened.
    if (int r = InitProcedure(variant_.procedure, variant_.browse, &Toolbar); r != fw::Level_Benign)
      return r;
    // A window asked for SelectRecord reports RequestCancelled when closed. Any other request
    // reports RequestCompleted.
    AddItem(variant_.close,
            Request == fw::SelectRecord ? fw::RequestCancelled : fw::RequestCompleted);
    if (int r = OpenRelation(*Relate_MARCAS); r != fw::Level_Benign) return r;

    // The view exists before the browse binds to it: a picker saves the caller's buffer there.
    View.Init(MARCAS_File(), &MAR);
    View.AddProjection(0, 0);
    BRW1.Init(variant_, Queue, View, QueueBrowse1, *this, MARCAS_Editor);
    // A failed open ends Init as Level_Fatal, after the view and browse are already bound.
    if (Open(variant_.window()) != rt::OpenResult::Ok) return fw::Level_Fatal;

    Sort0_StepClass.Init(fw::StepStringClass::Mode::UpperLetters);
    BRW1.AddSortOrder(&Sort0_StepClass, MAR_MarcaKey);
    Sort0_Locator.Init(&MAR.MARCAS, true);
    BRW1.AddLocator(Sort0_Locator);
    BRW1.AddField(rt::Binding::string(MAR.MARCAS), rt::Binding::string(Queue.MAR_MARCAS));
    Resizer.Init(Window(), fw::Resize_Spread);
    Resizer.SetParentDefaults();
    AddItem(Resizer);
    SetAlerts();
    return fw::Level_Benign;
  }

 private:
  const BrandListVariant& variant_;
  Queue_Browse_1_Rec Queue{};
  // Declared after Queue because it is built from it, and members are made in declaration order.
  fw::BrowseQueue QueueBrowse1{Queue};
  fw::ViewManager View;
  fw::ToolbarClass Toolbar;
  BRW1Class BRW1;
  // Made after the browse, whose in-list editor it asks whether the row is new; Run kills the
  // browse before any member goes.
  BrandEditClass MARCAS_Editor{BRW1.EIPManager};
  fw::StepStringClass Sort0_StepClass;
  fw::StepLocatorClass Sort0_Locator;
  fw::WindowResizeClass Resizer;
};

}  // namespace

rt::WindowDecl BrandListWindow() {
  rt::WindowDecl decl("Marcas ");
  decl.size(175, 179)
      .frame(rt::FrameKind::Resizable)
      .systemMenu()
      .maxBox()
      .font("MS Sans Serif", 8)
      .help("BrowseMarcas");
  return decl;
}

rt::ControlDecl BrandList(int feq) {
  return rt::ControlDecl::list(feq, "80L(2)|M~Marcas~L(2)@s22@")
      .at(8, 30, 89, 138)
      .pageLoaded()
      .status("Browsing the Marcas file");
}

// ThisWindowClass keeps the variant by reference, so it must stay alive until RunProcedure
// returns.
void RunBrandList(const BrandListVariant& variant) { fw::RunProcedure<ThisWindowClass>(variant); }

}  // namespace brassol
