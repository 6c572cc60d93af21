#pragma once
// Brassol's start-up: the framework's program shell (framework/program_shell.h) with Brassol's
// parts, and the program as the runtime runs it.
//
// What Brassol hands to the shell: the INI file "Brassol.INI" in the current directory at start-up
// (where the frame keeps its placement) and its table dictionary (PRODUCTOS, MARCAS). Its error
// manager keeps the framework's English messages; it has no step of its own around the frame.
//
// Startup runs the shell around Main; StartupWith runs it around another frame procedure (tests
// use a frame of their own). BrassolProgram is the program for rt::runProgram / the front ends:
// Startup with the shell's thread hooks. Threads: Startup and StartupWith run on the first
// program thread only.

#include "runtime/program.h"

namespace brassol {

void Startup();
void StartupWith(rt::Procedure frame_procedure);
rt::ProgramDecl BrassolProgram();

}  // namespace brassol
