// Reads a fuzzer's bytes from the front; past the end every read is zero,
// so every byte string decodes to some call.
#ifndef FUZZ_BYTE_READER_H
#define FUZZ_BYTE_READER_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

class ByteReader {
 public:
  ByteReader(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}

  uint8_t Byte() { return offset_ < size_ ? bytes_[offset_++] : 0; }

  template <typename T>
  T Read() {
    uint8_t raw[sizeof(T)] = {};
    for (size_t k = 0; k < sizeof(T); ++k) raw[k] = Byte();
    T value;
    memcpy(&value, raw, sizeof(T));
    return value;
  }

 private:
  const uint8_t* bytes_;
  size_t size_;
  size_t offset_ = 0;
};

#endif  // FUZZ_BYTE_READER_H
