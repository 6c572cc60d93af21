#include "quillet/app/startup.h"

#include <memory>

#include "framework/browse_popup_texts.h"
#include "framework/program_shell.h"
#include "framework/rejected_message.h"
#include "quillet/app/calendar_texts_es.h"
#include "quillet/app/main_frame.h"
#include "quillet/app/messages.h"
#include "quillet/app/platform.h"
#include "quillet/tables/dictionary.h"
#include "quillet/windows/refusal_text.h"

namespace quillet {
namespace {

// Switches drag-full-windows off for the frame's life when it was on, and back on when it ends.
class DragFullWindowsOff : public fw::FrameScope {
 public:
  DragFullWindowsOff() {
    int value = 0;
    if (platform().SystemParametersInfo(SPI_GETDRAGFULLWINDOWS, 0, &value, 0)) saved_ = value;
    if (saved_ == 1) {
      (void)platform().SystemParametersInfo(SPI_SETDRAGFULLWINDOWS, 0, nullptr,
                                            SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
    }
  }
  ~DragFullWindowsOff() override {
    if (saved_ != 1) return;
    (void)platform().SystemParametersInfo(SPI_SETDRAGFULLWINDOWS, 1, nullptr,
                                          SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
  }
  DragFullWindowsOff(const DragFullWindowsOff&) = delete;
  DragFullWindowsOff& operator=(const DragFullWindowsOff&) = delete;

 private:
  int saved_ = 0;
};

// The framework's other words in Quillet's windows: the list's context menu, the calendar and
// the refusal of a typed value.
void spanishWords() {
  fw::SetBrowsePopupTexts({"&Agregar", "&Cambiar", "&Borrar", "&Ver", "&Elegir"});
  UseSpanishCalendarTexts();
  fw::SetRejectedWording(RejectedWords);
}

const fw::ProgramShellDecl kShell{
    .ini_file = "Quillet.INI",
    .messages = DefaultErrors,
    .words = spanishWords,
    .dictionary = {.dct_init = DctInit,
                   .dct_kill = DctKill,
                   .release_thread_tables = ReleaseThreadTables},
    .frame_scope = []() -> std::unique_ptr<fw::FrameScope> {
      return std::make_unique<DragFullWindowsOff>();
    },
};

}  // namespace

void StartupWith(rt::Procedure frame_procedure) { fw::RunProgramShell(kShell, frame_procedure); }

void Startup() { StartupWith(Main); }

rt::ProgramDecl QuilletProgram() { return fw::ShellProgram(Startup); }

}  // namespace quillet
