#include "framework/window_manager.h"

#include <algorithm>

#include "framework/error_class.h"
#include "framework/rejected_message.h"
#include "framework/relation_manager.h"
#include "framework/toolbar_class.h"
#include "runtime/event.h"
#include "runtime/post.h"
#include "runtime/vocabulary.h"

namespace fw {
namespace {

// A required control counts as empty when its text is blank, or, under a numeric picture, when it
// shows zero (a required amount left at 0.00 is as missing as a blank one).
bool looksEmpty(const std::string& text, const std::string& picture) {
  if (text.find_first_not_of(' ') == std::string::npos) return true;
  std::string::size_type p = picture.find_first_not_of('@');
  const bool numeric = p != std::string::npos && (picture[p] == 'n' || picture[p] == 'N');
  if (!numeric) return false;
  bool digit = false;
  for (char c : text) {
    if (c >= '1' && c <= '9') return false;
    if (c == '0') digit = true;
  }
  return digit;
}

}  // namespace

WindowManager::WindowManager(rt::Window& window) : window_(window) {}

WindowManager::~WindowManager() = default;

rt::OpenResult WindowManager::Open(const rt::WindowDecl& decl) {
  rt::OpenResult r = window_.open(decl);
  if (r == rt::OpenResult::Ok) Opened = true;
  return r;
}

int WindowManager::Init() {
  Dead = false;
  Response = 0;
  InsertAction = Action_Close;
  ChangeAction = Action_Close;
  DeleteAction = Action_Close;
  CancelAction = Cancel_OfferSave | Cancel_Confirm;
  OriginalRequest = Request;
  return Level_Benign;
}

int WindowManager::Kill() {
  if (Dead) return Level_Notify;
  Dead = true;
  // Components registered last go first: a browse may still use the toolbar while it ends.
  std::vector<WindowComponent*> components;
  components.swap(components_);
  for (auto it = components.rbegin(); it != components.rend(); ++it) (*it)->Kill();
  toolbar_ = nullptr;
  responses_.clear();
  // A form that ends without completing its insert, however it ended (a cancel, or the program
  // closing down), leaves no reserved record behind.
  if (Response != RequestCompleted) (void)GiveBackReservation();
  std::vector<RelationManager*> opened;
  opened.swap(opened_relations_);
  for (RelationManager* relation : opened) (void)relation->Close();
  if (procedure_named_) {
    procedure_named_ = false;
    if (ErrorClass* errors = ProgramGlobals().errors) errors->SetProcedureName();
  }
  return Level_Benign;
}

int WindowManager::InitProcedure(std::string_view name, int first_field, ToolbarClass* toolbar) {
  const ProgramGlobalsDecl g = ProgramGlobals();
  if (g.errors) g.errors->SetProcedureName(name);
  procedure_named_ = true;
  Request = GlobalRequestValue();
  if (int r = WindowManager::Init(); r != Level_Benign) return r;
  FirstField = first_field;
  VCRRequest = g.vcr_request ? g.vcr_request() : nullptr;
  Errors = g.errors;
  if (toolbar) AddItem(*toolbar);
  SetGlobalRequest(0);
  SetGlobalResponse(0);
  return Level_Benign;
}

int WindowManager::OpenRelation(RelationManager& relation) {
  const int r = relation.Open();
  if (r == Level_Benign) opened_relations_.push_back(&relation);
  return r;
}

void WindowManager::Ask() {
  if (Dead || !window_.isOpen()) return;
  while (window_.accept()) {
    if (TakeEvent() == Level_Fatal) break;
  }
}

int WindowManager::Run(int /*number*/, int /*request*/) { return RequestCancelled; }

int WindowManager::TakeEvent() {
  int r = TakeComponentEvents();
  if (r != Level_Benign) return r;
  return rt::field() == 0 ? TakeWindowEvent() : TakeFieldEvent();
}

int WindowManager::TakeComponentEvents() {
  // A component may end the window (Kill empties the list): iterate over a copy.
  std::vector<WindowComponent*> components = components_;
  for (WindowComponent* c : components) {
    int r = c->TakeEvent();
    if (r != Level_Benign) return r;
  }
  return Level_Benign;
}

int WindowManager::TakeWindowEvent() {
  switch (rt::event()) {
    case rt::EVENT_OpenWindow:
      Reset(true);
      SelectFirstField();
      return Level_Benign;
    case rt::EVENT_CloseWindow: return TakeCloseEvent();
    case rt::EVENT_CloseDown: return TakeCloseDown();
    case rt::EVENT_Completed: return TakeCompleted();
    case kAcceptAllStep: return accept_pass_.empty() ? Level_Benign : TakeAcceptAllStep();
    default: return Level_Benign;
  }
}

int WindowManager::TakeFieldEvent() {
  switch (rt::event()) {
    case rt::EVENT_Accepted: return TakeAccepted();
    case rt::EVENT_Selected: return TakeSelected();
    case rt::EVENT_NewSelection: return TakeNewSelection();
    case rt::EVENT_Rejected: return TakeRejected();
    case rt::EVENT_AlertKey: return TakeHistoryKey();
    default: return Level_Benign;
  }
}

int WindowManager::TakeAccepted() {
  const int feq = rt::field();
  if (int response = ResponseOf(feq); response != 0) {
    SetResponse(response);
    return Level_Benign;
  }
  if (OKControl != 0 && feq == OKControl) return TakeOK();
  return Level_Benign;
}

int WindowManager::TakeSelected() { return Level_Benign; }

int WindowManager::TakeRejected() {
  ShowRejected(window_, rt::field(), rt::refusal());
  return Level_Benign;
}

int WindowManager::TakeNewSelection() {
  // Another tab of a sheet: the components re-sort or reload as the tab asks.
  if (window_.type(rt::field()) == rt::CONTROL_Sheet) Reset(false);
  return Level_Benign;
}

int WindowManager::TakeCloseEvent() {
  if (endAsCancelled()) return Level_Fatal;
  SelectFirstField();
  return Level_Handled;
}

int WindowManager::TakeCloseDown() {
  // The program's end closes a form as its cancel does. Kept open, the form goes on as it was
  // (the focus stays where it is); the runtime delivers the close-down once per window, so the
  // program ends once this window has been completed or cancelled and the ones below it, then
  // taking input again, receive theirs.
  return endAsCancelled() ? Level_Fatal : Level_Handled;
}

bool WindowManager::endAsCancelled() {
  if (Response == RequestCompleted) return true;
  if (ConfirmCancel() != Level_Benign) {
    Response = 0;
    return false;
  }
  Response = RequestCancelled;
  return true;
}

void WindowManager::SetResponse(int response) {
  Response = response;
  rt::post(rt::EVENT_CloseWindow);
}

void WindowManager::SetAlerts() {
  for (WindowComponent* c : components_) c->SetAlerts();
  SetHistoryAlerts();
}

void WindowManager::Reset(bool force) {
  for (WindowComponent* c : components_) c->Reset(force);
  window_.display();
}

void WindowManager::Update() {
  (void)window_.update();
  for (WindowComponent* c : components_) c->Update();
}

int WindowManager::TakeOK() {
  // The accept-all pass: every enabled, visible edit control is accepted in turn, in control
  // order, whether the user touched it or not, and its accepted handlers run before the next one
  // is taken (a value computed there counts for the controls after it). A required control that
  // is empty when the pass reaches it (blank, or zero under a numeric picture) ends the pass and
  // gets the focus. After the last one the window receives EVENT_Completed.
  rt::UpdateResult u = window_.update();
  if (!u.ok) {
    window_.select(u.refused_feq);
    return Level_Handled;
  }
  accept_pass_.clear();
  for (int feq : window_.controls())
    if (rt::isEditType(window_.type(feq))) accept_pass_.push_back(feq);
  accept_next_ = 0;
  return TakeAcceptAllStep();
}

int WindowManager::TakeAcceptAllStep() {
  while (accept_next_ < accept_pass_.size()) {
    const int feq = accept_pass_[accept_next_++];
    if (!window_.isOpen() || window_.type(feq) == 0) continue;
    if (window_.flag(feq, rt::ControlFlag::Hidden) || window_.flag(feq, rt::ControlFlag::Disabled))
      continue;
    if (window_.flag(feq, rt::ControlFlag::Required) &&
        looksEmpty(window_.text(feq), window_.picture(feq))) {
      accept_pass_.clear();
      window_.select(feq);
      return Level_Handled;
    }
    // The pass goes on once this control's EVENT_Accepted has been handled.
    rt::post(rt::EVENT_Accepted, feq);
    rt::post(kAcceptAllStep);
    return Level_Benign;
  }
  accept_pass_.clear();
  rt::post(rt::EVENT_Completed);
  return Level_Benign;
}

void WindowManager::AddItem(WindowComponent& component) {
  if (std::find(components_.begin(), components_.end(), &component) != components_.end()) return;
  components_.push_back(&component);
  component.Attached(*this);
}

void WindowManager::AddItem(ToolbarClass& toolbar) {
  toolbar_ = &toolbar;
  AddItem(static_cast<WindowComponent&>(toolbar));
}

bool WindowManager::AddItem(int feq, int response) {
  if (feq == 0 || (response != RequestCompleted && response != RequestCancelled)) return false;
  responses_[feq] = response;
  return true;
}

int WindowManager::ResponseOf(int feq) const {
  auto it = responses_.find(feq);
  return it == responses_.end() ? 0 : it->second;
}

void WindowManager::SelectFirstField() {
  if (FirstField != 0) window_.select(FirstField);
}

}  // namespace fw
