/*
 * Keeps one copy of the program's globals behind a mutex and reaches the calling thread's request
 * and response through the accessor functions stored in it. Each helper works on a copy from
 * ProgramGlobals, so no lock is held while an accessor or procedure runs; a null accessor gives 0
 * or writes nothing.
 */
#include "framework/program_globals.h"

#include <mutex>

#include "framework/table_managers.h"

namespace fw {
namespace {

std::mutex globals_mu;
ProgramGlobalsDecl& globals() {
  static ProgramGlobalsDecl g;
  return g;
}

}  // namespace

void SetProgramGlobals(const ProgramGlobalsDecl& g) {
  {
    std::lock_guard lock(globals_mu);
    globals() = g;
  }
  SetTableErrors(g.errors);
}

ProgramGlobalsDecl ProgramGlobals() {
  std::lock_guard lock(globals_mu);
  return globals();
}

int GlobalRequestValue() {
  const ProgramGlobalsDecl g = ProgramGlobals();
  return g.request ? *g.request() : 0;
}

void SetGlobalRequest(int request) {
  const ProgramGlobalsDecl g = ProgramGlobals();
  // The value is narrowed to uint8_t, so a request of 256 is stored as 0.
  if (g.request) *g.request() = static_cast<std::uint8_t>(request);
}

int GlobalResponseValue() {
  const ProgramGlobalsDecl g = ProgramGlobals();
  return g.response ? *g.response() : 0;
}

void SetGlobalResponse(int response) {
  const ProgramGlobalsDecl g = ProgramGlobals();
  if (g.response) *g.response() = static_cast<std::uint8_t>(response);
}

int CallProcedure(rt::Procedure procedure, int request) {
  SetGlobalRequest(request);
  procedure();
  return GlobalResponseValue();
}

}  // namespace fw
