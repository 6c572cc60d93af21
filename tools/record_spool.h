// Records read from an import, kept in an anonymous temporary file until they are all read and
// checked, so that the table is locked only for the short transaction that adds them and memory
// stays bounded however long the input is. Each record is kept with the input line it came
// from, for the messages of the adds. Used by one thread.
#pragma once

#include <cstdio>
#include <string>

namespace tpstool {

class RecordSpool {
 public:
  explicit RecordSpool(int record_size);
  ~RecordSpool();
  RecordSpool(const RecordSpool&) = delete;
  RecordSpool& operator=(const RecordSpool&) = delete;

  // False when no temporary file could be made (error() says why).
  bool ready() const { return file_ != nullptr; }
  // Keeps a record of record_size bytes; false when the temporary file cannot take it.
  bool append(const unsigned char* record, int line);
  // Starts reading the kept records from the first; false on a failure of the temporary file.
  bool rewind();
  // The next kept record into `record` and its line; false at the end or on a failure (then
  // error() is not empty).
  bool next(unsigned char* record, int& line);
  long long count() const { return count_; }
  const std::string& error() const { return error_; }

 private:
  int record_size_;
  std::FILE* file_;
  long long count_ = 0;
  std::string error_;
};

}  // namespace tpstool
