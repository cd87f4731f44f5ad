/*
 * Wraps OpenSSL's HMAC, Base64 encoder and random generator so that they take and give strings,
 * and builds GUIDs from random bytes. Each output string gets its size before OpenSSL writes into
 * it.
 */
#include "kalvern/platform/system/Crypto.h"

#include <openssl/hmac.h>
#include <openssl/rand.h>

#include "kalvern/platform/classes/Strings.h"

namespace kalvern {
namespace {

const unsigned char* In(std::string_view bytes) { return reinterpret_cast<const unsigned char*>(bytes.data()); }
unsigned char* Out(std::string& bytes) { return reinterpret_cast<unsigned char*>(bytes.data()); }

}  // namespace

std::string HMACSha1(std::string_view data, std::string_view key) {
  std::string digest(20, '\0');
  // OpenSSL takes a null key for "the previous key".
  const char* keyBytes = key.empty() ? "" : key.data();
  if (!HMAC(EVP_sha1(), keyBytes, static_cast<int>(key.size()), In(data), data.size(), Out(digest), nullptr)) {
    throw Exception("HMAC-SHA1 is not available");
  }
  return digest;
}

std::string Base64(std::string_view bytes) {
  // EVP_EncodeBlock ends its output with a NUL, hence the extra byte: 4 bytes need room for 9, and
  // the resize leaves 8 characters.
  std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
  text.resize(EVP_EncodeBlock(Out(text), In(bytes), static_cast<int>(bytes.size())));
  return text;
}

std::string RandomBytes(std::size_t count) {
  std::string bytes(count, '\0');
  if (RAND_bytes(Out(bytes), static_cast<int>(count)) != 1) throw Exception("No random source is available");
  return bytes;
}

std::string NewGuid() {
  auto bytes = RandomBytes(16);
  bytes[6] = static_cast<char>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<char>((bytes[8] & 0x3F) | 0x80);  // the variant of RFC 4122
  auto text = Hex(bytes);
  // The positions ascend and count the hyphens already inserted, which splits the 32 digits into
  // 8-4-4-4-12.
  for (const int at : {8, 13, 18, 23}) text.insert(at, 1, '-');
  return text;
}

}  // namespace kalvern
