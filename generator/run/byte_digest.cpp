/*
 * Wraps nettle's SHA-256 so that bytes can be added in parts and the digest read at any point,
 * with a one-call form and a hexadecimal form beside it.
 */
#include "generator/run/byte_digest.h"

namespace generator {

ByteDigest::ByteDigest() { sha256_init(&context_); }

void ByteDigest::add(std::string_view bytes) {
  sha256_update(&context_, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
}

Digest ByteDigest::value() const {
  // Taking the digest resets the context: it is taken from a copy.
  sha256_ctx copy = context_;
  Digest digest{};
  sha256_digest(&copy, digest.size(), digest.data());
  return digest;
}

Digest digest_of(std::string_view bytes) {
  ByteDigest digest;
  digest.add(bytes);
  return digest.value();
}

std::string digest_text(const Digest& digest) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string text;
  text.reserve(2 * digest.size());
  for (const unsigned char byte : digest) {
    // The high half comes first: 0xA3 gives "a3".
    text += hex[byte >> 4];
    text += hex[byte & 0xF];
  }
  return text;
}

}  // namespace generator
