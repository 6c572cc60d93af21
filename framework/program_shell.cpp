#include "framework/program_shell.h"

#include <atomic>

#include "framework/program_globals.h"
#include "runtime/threads.h"

namespace fw {
namespace {

// The program running in the process (set by its start-up, read by its threads' hooks).
std::atomic<const ProgramShellDecl*> current_program{nullptr};

const ShellDictionaryDecl* currentDictionary() {
  const ProgramShellDecl* program = current_program.load();
  return program ? &program->dictionary : nullptr;
}

// The number of the program's first thread, whose managers the start-up builds itself.
constexpr int kFirstThread = 1;

}  // namespace

// Constructed in this order when the process starts (and destroyed in the reverse order).
FuzzyClass FuzzyMatcher;
ErrorClass GlobalErrors;
INIClass INIMgr;

thread_local std::uint8_t GlobalRequest = 0;
thread_local std::uint8_t GlobalResponse = 0;
thread_local std::int32_t VCRRequest = 0;
thread_local std::optional<ErrorStatusClass> GlobalErrorStatus;
thread_local std::optional<DictionaryClass> Dictionary;

DictionaryClass::DictionaryClass() {
  // The first thread's managers are built by the start-up, once the INI manager exists.
  if (rt::threadNumber() == kFirstThread) return;
  if (const ShellDictionaryDecl* d = currentDictionary(); d && d->dct_init) d->dct_init();
}

DictionaryClass::~DictionaryClass() {
  if (const ShellDictionaryDecl* d = currentDictionary(); d && d->dct_kill) d->dct_kill();
}

void RunProgramShell(const ProgramShellDecl& program, rt::Procedure frame) {
  current_program.store(&program);
  SetProgramGlobals({.errors = &GlobalErrors,
                     .request = [] { return &GlobalRequest; },
                     .response = [] { return &GlobalResponse; },
                     .vcr_request = [] { return &VCRRequest; },
                     .ini = &INIMgr});
  // 1. The error manager, with the program's messages and words over the framework's own.
  if (!GlobalErrorStatus) GlobalErrorStatus.emplace();
  GlobalErrors.Init(*GlobalErrorStatus);
  if (program.messages && !GlobalErrors.AddErrors(program.messages())) {
    // The program's block is malformed: the framework's English texts stay in use, which still
    // lets every message be shown.
  }
  if (program.words) program.words();
  // 2. The approximate-text matcher.
  FuzzyMatcher.Init();
  (void)FuzzyMatcher.SetOption(FuzzyClass::Option_IgnoreCase, true);
  (void)FuzzyMatcher.SetOption(FuzzyClass::Option_WholeWords, false);
  // 3. The INI manager.
  (void)INIMgr.Init(program.ini_file, INIClass::Storage_IniFile);
  // 4. The first thread's table managers (they report to GlobalErrors).
  if (program.dictionary.dct_init) program.dictionary.dct_init();
  // 5. What the program changes outside itself while its frame runs.
  std::unique_ptr<FrameScope> scope = program.frame_scope ? program.frame_scope() : nullptr;
  // 6. The frame.
  frame();

  INIMgr.Update();
  scope.reset();
  (void)INIMgr.Kill();
  FuzzyMatcher.Kill();
}

void ShellThreadStart() {
  GlobalErrorStatus.emplace();
  GlobalErrors.AttachThreadStatus(*GlobalErrorStatus);
  GlobalRequest = 0;
  GlobalResponse = 0;
  VCRRequest = 0;
  Dictionary.emplace();
}

void ShellThreadEnd() {
  Dictionary.reset();
  GlobalErrorStatus.reset();
  if (const ShellDictionaryDecl* d = currentDictionary(); d && d->release_thread_tables)
    d->release_thread_tables();
}

rt::ProgramDecl ShellProgram(rt::Procedure startup) {
  rt::ProgramDecl decl;
  decl.startup = startup;
  decl.thread_start = ShellThreadStart;
  decl.thread_end = ShellThreadEnd;
  return decl;
}

}  // namespace fw
