/*
 * Sets up and tears down one program thread's Brassol state: its error status, request codes and
 * dictionary.
 */
#include "brassol/app/thread_hooks.h"

#include "brassol/app/dictionary.h"
#include "brassol/app/globals.h"
#include "brassol/tables/dictionary.h"

namespace brassol {

void ThreadStart() {
  GlobalErrorStatus.emplace();
  GlobalErrors.AttachThreadStatus(*GlobalErrorStatus);
  GlobalRequest = 0;
  GlobalResponse = 0;
  VCRRequest = 0;
  Dictionary.emplace();
}

void ThreadEnd() {
  // Teardown runs in the reverse order of ThreadStart: the dictionary first, then the error
  // status.
  Dictionary.reset();
  GlobalErrorStatus.reset();
  ReleaseThreadTables();
}

}  // namespace brassol
