#pragma once
// Brassol's start-up procedure and the program as the runtime runs it.
//
// Startup, run once on the program's first thread:
//   1. GlobalErrors initialises with the thread's GlobalErrorStatus and the framework's English
//      messages (Brassol adds no messages of its own);
//   2. FuzzyMatcher initialises, ignoring case, not limited to whole words;
//   3. INIMgr binds to "Brassol.INI" in the current directory (INI file storage);
//   4. DctInit builds the first thread's table managers (no table file is touched);
//   5. Main runs the frame until it closes.
// Then the shut-down sequence: INIMgr.Update(); INIMgr.Kill() (writes its section list back);
// FuzzyMatcher.Kill(). The first thread's end hook then removes its table managers.
//
// StartupWith runs the same sequences around another frame procedure (tests use a frame of their
// own). BrassolProgram is the program for rt::runProgram / the front ends: Startup with the
// thread hooks. Threads: Startup and StartupWith run on the first program thread only.

#include "runtime/program.h"

namespace brassol {

void Startup();
void StartupWith(rt::Procedure frame_procedure);
rt::ProgramDecl BrassolProgram();

}  // namespace brassol
