#include "brassol/app/dictionary.h"

#include "brassol/tables/dictionary.h"
#include "runtime/threads.h"

namespace brassol {

thread_local std::optional<DictionaryClass> Dictionary;

DictionaryClass::DictionaryClass() {
  // The first thread's managers are built by the start-up procedure, once the INI manager exists.
  if (rt::threadNumber() != 1) DctInit();
}

DictionaryClass::~DictionaryClass() { DctKill(); }

}  // namespace brassol
