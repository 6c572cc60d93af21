#include "brassol/app/globals.h"

namespace brassol {

// Constructed in this order when the process starts (and destroyed in the reverse order).
fw::FuzzyClass FuzzyMatcher;
fw::ErrorClass GlobalErrors;
fw::INIClass INIMgr;

thread_local std::uint8_t GlobalRequest = 0;
thread_local std::uint8_t GlobalResponse = 0;
thread_local std::int32_t VCRRequest = 0;
thread_local std::optional<fw::ErrorStatusClass> GlobalErrorStatus;

}  // namespace brassol
