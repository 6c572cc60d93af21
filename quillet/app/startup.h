#pragma once
// Quillet's start-up: the framework's program shell (framework/program_shell.h) with Quillet's
// parts, and the program as the runtime runs it.
//
// What Quillet hands to the shell: the INI file "Quillet.INI" (no directory part), the Spanish
// messages over the framework's own, its words for the framework's other texts (the list's
// context menu, the calendar, the refusal of a typed value), its table dictionary (CABECERA,
// ITEMS, ARTICULO), and one step of its own around the frame: the system's drag-full-windows
// setting is read once the first thread's table managers exist and switched off (written to the
// user's profile and broadcast) when it was on; after the frame has closed and the INI manager
// has been updated it is switched on again (a setting that was off is left untouched), and so it
// is when the program halts instead, so a failure never leaves the user's desktop changed.
//
// Startup runs the shell around Main; StartupWith runs it around another frame procedure (tests
// use a frame of their own). QuilletProgram is the program for rt::runProgram / the front ends:
// Startup with the shell's thread hooks. Threads: Startup and StartupWith run on the first
// program thread only.

#include "runtime/program.h"

namespace quillet {

void Startup();
void StartupWith(rt::Procedure frame_procedure);
rt::ProgramDecl QuilletProgram();

}  // namespace quillet
