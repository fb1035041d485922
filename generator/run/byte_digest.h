#pragma once
// SHA-256 of bytes given in parts: the same value for any split of the same
// bytes. What tells the record of a run whether an input is the one it was
// made from, also against an input made on purpose to look the same.

#include <array>
#include <string>
#include <string_view>

#include <nettle/sha2.h>

namespace generator {

using Digest = std::array<unsigned char, SHA256_DIGEST_SIZE>;

class ByteDigest {
 public:
  ByteDigest();
  void add(std::string_view bytes);
  // The digest of every byte added so far; more may be added after.
  Digest value() const;

 private:
  sha256_ctx context_;
};

Digest digest_of(std::string_view bytes);

// The digest as 64 lower-case hexadecimal digits.
std::string digest_text(const Digest& digest);

}  // namespace generator
