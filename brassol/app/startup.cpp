#include "brassol/app/startup.h"

#include "brassol/app/globals.h"
#include "brassol/app/main_frame.h"
#include "brassol/app/thread_hooks.h"
#include "brassol/tables/dictionary.h"
#include "framework/fuzzy_class.h"
#include "framework/ini_class.h"
#include "framework/program_globals.h"

namespace brassol {

void StartupWith(rt::Procedure frame_procedure) {
  // The program's globals for the framework's window procedures and table managers.
  fw::SetProgramGlobals({.errors = &GlobalErrors,
                         .request = [] { return &GlobalRequest; },
                         .response = [] { return &GlobalResponse; },
                         .vcr_request = [] { return &VCRRequest; },
                         .ini = &INIMgr});
  // 1. The error manager with the framework's English messages.
  if (!GlobalErrorStatus) GlobalErrorStatus.emplace();
  GlobalErrors.Init(*GlobalErrorStatus);
  // 2. The approximate-text matcher.
  FuzzyMatcher.Init();
  (void)FuzzyMatcher.SetOption(fw::FuzzyClass::Option_IgnoreCase, true);
  (void)FuzzyMatcher.SetOption(fw::FuzzyClass::Option_WholeWords, false);
  // 3. The INI manager. When it cannot bind, the frame opens at its declared place and its
  // placement is not kept; nothing else lives there.
  (void)INIMgr.Init(kIniFileName, fw::INIClass::Storage_IniFile);
  // 4. The first thread's table managers (they report to GlobalErrors).
  DctInit();
  // 5. The frame.
  frame_procedure();

  INIMgr.Update();
  (void)INIMgr.Kill();
  FuzzyMatcher.Kill();
}

void Startup() { StartupWith(Main); }

rt::ProgramDecl BrassolProgram() {
  rt::ProgramDecl decl;
  decl.startup = Startup;
  decl.thread_start = ThreadStart;
  decl.thread_end = ThreadEnd;
  return decl;
}

}  // namespace brassol
