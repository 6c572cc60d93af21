/*
 * Builds the framework's program shell from Brassol's INI path and dictionary hooks, and runs it
 * around a frame procedure, which is Main unless a caller passes another.
 */
#include "brassol/app/startup.h"

#include "brassol/app/main_frame.h"
#include "brassol/tables/dictionary.h"
#include "framework/program_shell.h"

namespace brassol {
namespace {

// Declared once at namespace scope, so every run of the shell gets the same INI path and the same
// three dictionary functions.
const fw::ProgramShellDecl kShell{
    .ini_file = ".\\Brassol.INI",
    .dictionary = {.dct_init = DctInit,
                   .dct_kill = DctKill,
                   .release_thread_tables = ReleaseThreadTables},
};

}  // namespace

void StartupWith(rt::Procedure frame_procedure) { fw::RunProgramShell(kShell, frame_procedure); }

void Startup() { StartupWith(Main); }

rt::ProgramDecl BrassolProgram() { return fw::ShellProgram(Startup); }

}  // namespace brassol
