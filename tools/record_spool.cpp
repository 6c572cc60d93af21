/*
 * Keeps records in a std::tmpfile as pairs, each the int line number and then record_size_ bytes.
 * append writes the pairs in order, rewind flushes and seeks to the start, and next reads them
 * back in the same order. A failure leaves its reason in error_. Every method returns false when
 * no file was made.
 */
#include "tools/record_spool.h"

#include <cerrno>
#include <cstring>

namespace tpstool {

RecordSpool::RecordSpool(int record_size) : record_size_(record_size), file_(std::tmpfile()) {
  if (!file_) error_ = std::string("no temporary file: ") + std::strerror(errno);
}

RecordSpool::~RecordSpool() {
  if (file_) std::fclose(file_);
}

bool RecordSpool::append(const unsigned char* record, int line) {
  if (!file_) return false;
  if (std::fwrite(&line, sizeof line, 1, file_) != 1 ||
      std::fwrite(record, static_cast<size_t>(record_size_), 1, file_) != 1) {
    error_ = std::string("the temporary file cannot be written: ") + std::strerror(errno);
    return false;
  }
  ++count_;
  return true;
}

bool RecordSpool::rewind() {
  if (!file_) return false;
  // The flush pushes the last appended bytes out of the stream's buffer before the stream turns
  // from writing to reading.
  if (std::fflush(file_) != 0 || std::fseek(file_, 0, SEEK_SET) != 0) {
    error_ = std::string("the temporary file cannot be read: ") + std::strerror(errno);
    return false;
  }
  return true;
}

bool RecordSpool::next(unsigned char* record, int& line) {
  if (!file_) return false;
  if (std::fread(&line, sizeof line, 1, file_) == 1 &&
      std::fread(record, static_cast<size_t>(record_size_), 1, file_) == 1)
    return true;
  if (std::ferror(file_)) error_ = "the temporary file cannot be read";
  return false;
}

}  // namespace tpstool
