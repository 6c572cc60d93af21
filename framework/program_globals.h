#pragma once
// The program's globals as the framework sees them.
//
// Every program keeps one error manager for the process (`GlobalErrors`) and, per thread, the
// request passed to the next window procedure (`GlobalRequest`), the outcome of the last one
// (`GlobalResponse`) and the row-navigation request (`VCRRequest`). They are the program's own
// variables; the program hands them to the framework once, at start-up, before any window
// procedure runs:
//
//   fw::SetProgramGlobals({.errors = &GlobalErrors,
//                          .request = [] { return &GlobalRequest; },
//                          .response = [] { return &GlobalResponse; },
//                          .vcr_request = [] { return &VCRRequest; }});
//
// The accessors return the calling thread's variable (they are called on the thread that uses
// it). SetProgramGlobals also makes `errors` the table managers' error manager (SetTableErrors).
// With that, a window procedure's Init opens with WindowManager::InitProcedure (the manager's
// Kill undoes it), a browse calls its update procedure with CallProcedure and a procedure runs
// its window with RunProcedure (window_manager.h).
//
// Threads: SetProgramGlobals on the first program thread at start-up; ProgramGlobals() from any
// thread. Before the program has set them, every member is null and the helpers leave those
// parts out.

#include <cstdint>

#include "runtime/program.h"

namespace fw {

class ErrorClass;
class INIClass;

struct ProgramGlobalsDecl {
  ErrorClass* errors = nullptr;              // GlobalErrors
  std::uint8_t* (*request)() = nullptr;      // the calling thread's GlobalRequest
  std::uint8_t* (*response)() = nullptr;     // the calling thread's GlobalResponse
  std::int32_t* (*vcr_request)() = nullptr;  // the calling thread's VCRRequest
  INIClass* ini = nullptr;                   // INIMgr: the program's settings (lists read them)
};

void SetProgramGlobals(const ProgramGlobalsDecl& globals);
ProgramGlobalsDecl ProgramGlobals();

// The calling thread's GlobalRequest and GlobalResponse (0 when the program has set none).
int GlobalRequestValue();
void SetGlobalRequest(int request);
int GlobalResponseValue();
void SetGlobalResponse(int response);

// Calls window procedure `procedure` on this thread with `request` in GlobalRequest; returns its
// GlobalResponse.
int CallProcedure(rt::Procedure procedure, int request);

}  // namespace fw
