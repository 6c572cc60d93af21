/*
 * Builds Status values for the store. errorText() maps the runtime's error numbers to their
 * English texts, and every factory starts from error(), which sets the code and that text.
 * fileSystem(), textNotStorable() and driver() then add the store's own code and text for their
 * kind of failure.
 */
#include "store/status.h"

#include <cstring>

namespace store {

const char* errorText(int code) {
  switch (code) {
    case NoError: return "";
    case FileNotFound: return "File not found";
    case AccessDenied: return "Access denied";
    case RecordNotAvailable: return "Record not available";
    case RecordNotFound: return "Record not found";
    case FileNotOpen: return "File not open";
    case DuplicateKey: return "Creates duplicate key";
    case RecordHeld: return "Record held by another station";
    case InvalidDeclaration: return "Invalid record declaration";
    case TransactionNotBegun: return "Transaction could not begin";
    case FileAlreadyOpen: return "File already open";
    case TransactionActive: return "Transaction already active";
    case InvalidDataFile: return "Invalid data file";
    case InvalidKey: return "Invalid key";
    case RecordChanged: return "Record changed by another station";
    case FileSystemError: return "File system error";
    case TextNotStorable: return "Text cannot be stored";
    case DriverError: return "Driver error";
    default: return "Unknown error";
  }
}

Status Status::error(int code, const std::string& detail) {
  Status s;
  s.code = code;
  s.text = errorText(code);
  // For error(RecordHeld, "ARTICULO") the text becomes "Record held by another station: ARTICULO",
  // while an empty detail leaves the bare standard text.
  if (!detail.empty()) s.text += ": " + detail;
  return s;
}

Status Status::fileSystem(int err, const std::string& what) {
  Status s = error(FileSystemError, what);
  s.store_code = err;
  // The errno value's system text goes to store_text, and the caller's `what` is appended to the
  // English text.
  s.store_text = std::strerror(err);
  return s;
}

Status Status::textNotStorable(const std::string& what) {
  Status s = error(TextNotStorable, what);
  // Unlike the other factories, store_code here is the error number 91 itself and not a SQLite or
  // errno value, and store_text repeats `what`.
  s.store_code = TextNotStorable;
  s.store_text = what;
  return s;
}

Status Status::driver(int sqlite_code, const std::string& message) {
  // No detail is passed, so text stays the plain "Driver error" and SQLite's message appears only
  // in store_text.
  Status s = error(DriverError);
  s.store_code = sqlite_code;
  s.store_text = message;
  return s;
}

}  // namespace store
