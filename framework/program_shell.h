#pragma once
// The program shell: what every program of this framework has around its frame, once.
//
// Program-wide (one object each for the process, shared by every thread; each guards its own
// use): the error manager GlobalErrors, the INI manager INIMgr and the approximate-text matcher
// FuzzyMatcher. Per thread (thread_local, zero or empty until the thread-start hook sets them
// up): the request passed to the next window procedure (GlobalRequest), the outcome of the last
// one (GlobalResponse), the row-navigation request of the thread's windows (VCRRequest), the
// thread's error state attached to GlobalErrors (GlobalErrorStatus) and the thread's Dictionary,
// which builds and removes its table managers.
//
// A program hands its own parts over as data (ProgramShellDecl) and keeps a start-up procedure
// of one line:
//
//   void StartupWith(rt::Procedure frame) { fw::RunProgramShell(QuilletShell(), frame); }
//   rt::ProgramDecl QuilletProgram() { return fw::ShellProgram(Startup); }  // Startup: Main
//
// RunProgramShell, on the program's first thread:
//   1. hands the globals to the framework (SetProgramGlobals); GlobalErrors initialises with the
//      thread's GlobalErrorStatus and the framework's English messages, then takes the program's
//      message table over them (when it has one), then the program's words run (when it has some);
//   2. FuzzyMatcher initialises, ignoring case, not limited to whole words;
//   3. INIMgr binds to the program's INI file (INI file storage); when it cannot, INI reads give
//      their defaults and writes fail, which the programs live with;
//   4. the dictionary builds the first thread's table managers (no table file is touched);
//   5. the program's frame scope begins (when it has one);
//   6. the frame procedure runs until the frame closes.
// Then the shut-down sequence: INIMgr.Update(); the frame scope ends; INIMgr.Kill() (writes its
// section list back); FuzzyMatcher.Kill(). The first thread's end hook then removes its table
// managers. If the program halts instead (after a fatal message), the frame scope still ends, so
// a failure never leaves what it changed outside the program changed. A later run of a program in
// the same process initialises everything again.
//
// The thread hooks (ShellThreadStart, ShellThreadEnd), run by the runtime on every program thread,
// the first included:
//   start: constructs the thread's GlobalErrorStatus and attaches it to GlobalErrors, sets
//          GlobalRequest, GlobalResponse and VCRRequest to 0, constructs the thread's Dictionary
//          (which builds the table managers, except on the first thread: RunProgramShell does
//          that once the error manager and the INI manager exist);
//   end:   destroys the Dictionary (removing the managers), destroys GlobalErrorStatus, releases
//          the thread's table instances, in this order.
//
// Threads: RunProgramShell on the program's first thread only; the hooks on the thread they serve.
// The program's shell declaration is the process's one program at a time: RunProgramShell makes it
// current, and the hooks of later threads use it.

#include <cstdint>
#include <memory>
#include <optional>

#include "framework/error_catalogue.h"
#include "framework/error_class.h"
#include "framework/fuzzy_class.h"
#include "framework/ini_class.h"
#include "runtime/program.h"

namespace fw {

// A program's per-thread table managers (its tables/dictionary.h).
struct ShellDictionaryDecl {
  void (*dct_init)() = nullptr;               // builds the calling thread's managers
  void (*dct_kill)() = nullptr;               // removes them
  void (*release_thread_tables)() = nullptr;  // releases the thread's table instances
};

// Something a program changes outside itself for as long as its frame runs; its destruction puts
// it back (also when the program halts).
class FrameScope {
 public:
  virtual ~FrameScope() = default;
};

// What a program hands to the shell.
struct ProgramShellDecl {
  const char* ini_file = "";                  // the INI manager's file, e.g. "Quillet.INI"
  const ErrorBlock& (*messages)() = nullptr;  // a message table over the English one, or none
  void (*words)() = nullptr;                  // the program's words for other framework texts
  ShellDictionaryDecl dictionary;             // the program's tables
  std::unique_ptr<FrameScope> (*frame_scope)() = nullptr;  // begun before the frame, or none
};

extern ErrorClass GlobalErrors;
extern INIClass INIMgr;
extern FuzzyClass FuzzyMatcher;

extern thread_local std::uint8_t GlobalRequest;
extern thread_local std::uint8_t GlobalResponse;
extern thread_local std::int32_t VCRRequest;
extern thread_local std::optional<ErrorStatusClass> GlobalErrorStatus;

// The per-thread object that builds and removes the thread's table managers through the current
// program's dictionary: its construction builds them on every thread but the first, its
// destruction removes them. Only its own thread constructs and destroys it.
class DictionaryClass {
 public:
  DictionaryClass();
  ~DictionaryClass();
  DictionaryClass(const DictionaryClass&) = delete;
  DictionaryClass& operator=(const DictionaryClass&) = delete;
};
extern thread_local std::optional<DictionaryClass> Dictionary;

// Runs the start-up sequence, `frame`, and the shut-down sequence for `program` (which must
// outlive the program's run).
void RunProgramShell(const ProgramShellDecl& program, rt::Procedure frame);

void ShellThreadStart();
void ShellThreadEnd();

// The program for rt::runProgram and the front ends: `startup` (which calls RunProgramShell)
// with the shell's thread hooks.
rt::ProgramDecl ShellProgram(rt::Procedure startup);

}  // namespace fw
