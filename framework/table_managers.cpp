/*
 * Keeps the process-wide error manager for table managers, atomic so any thread can access it.
 */
#include "framework/table_managers.h"

#include <atomic>

namespace fw {
namespace {
std::atomic<ErrorClass*> table_errors{nullptr};
}

void SetTableErrors(ErrorClass* errors) { table_errors.store(errors); }

ErrorClass* TableErrors() { return table_errors.load(); }

}  // namespace fw
