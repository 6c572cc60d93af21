#pragma once
// DictionaryClass: the per-thread object that builds and removes the thread's table managers.
// Constructing it builds them (DctInit) on every thread but the first, whose start-up procedure
// does that itself once the error manager and the INI manager exist; destroying it removes them
// (DctKill) on every thread. It has no fields. Only its own thread constructs and destroys it.
//
// `Dictionary` is the calling thread's object: empty until the thread-start hook constructs it.

#include <optional>

namespace brassol {

class DictionaryClass {
 public:
  DictionaryClass();
  ~DictionaryClass();
  DictionaryClass(const DictionaryClass&) = delete;
  DictionaryClass& operator=(const DictionaryClass&) = delete;
};

extern thread_local std::optional<DictionaryClass> Dictionary;

}  // namespace brassol
