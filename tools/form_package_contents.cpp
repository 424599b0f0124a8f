#include "tools/form_package_contents.h"

#include <cstring>

namespace fiscora::pak {

namespace {

// The mark that opens the block. It is not a text and holds bytes that
// program code and texts rarely hold, so the first match is most often the
// block itself; a match that is not is passed over by the header check.
constexpr std::array<unsigned char, 8> kMark{0x89, 'F', 'P', 'A', 'K', 0x0d, 0x1a, 0x92};
constexpr std::size_t kCheckedHeaderBytes = 88;  // the header before its own check
constexpr std::size_t kHeaderCheckDigits = 16;
constexpr std::size_t kBodyCheckDigits = 64;
constexpr std::size_t kPasswordAt = 24;
constexpr std::uint32_t kMostFileBytes = 64u << 20;

std::uint32_t read_u32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint64_t read_u64(const unsigned char* p) {
  return static_cast<std::uint64_t>(read_u32(p)) | static_cast<std::uint64_t>(read_u32(p + 4)) << 32;
}

void put_u32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void put_u64(std::string& out, std::uint64_t v) {
  put_u32(out, static_cast<std::uint32_t>(v & 0xffffffffu));
  put_u32(out, static_cast<std::uint32_t>(v >> 32));
}

const unsigned char* bytes_of(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

bool is_hex_digest(std::string_view text) {
  if (text.size() != 64) return false;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// Whether `digits` hex digits at `check` are the start of the SHA-256 of
// `size` bytes at `data`. The fuzz build takes every check as passed, so
// that changed inputs reach the reading behind the checks.
bool checksum_matches(const unsigned char* data, std::size_t size, const unsigned char* check, std::size_t digits) {
#ifdef FISCORA_FUZZ_WITHOUT_CHECKSUMS
  (void)data;
  (void)size;
  (void)check;
  (void)digits;
  return true;
#else
  char digest[65];
  sha256_hex(data, size, digest);
  return std::memcmp(digest, check, digits) == 0;
#endif
}

// Whether the header at `header` (kHeaderBytes of them) checks.
bool header_checks(const unsigned char* header) {
  return checksum_matches(header, kCheckedHeaderBytes, header + kCheckedHeaderBytes, kHeaderCheckDigits);
}

// The files of the body (its check already matched).
bool read_entries(std::string_view body, std::uint32_t count, PackageContents& contents) {
  std::size_t at = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (body.size() - at < 1) return false;
    const std::size_t name_length = static_cast<unsigned char>(body[at++]);
    if (body.size() - at < name_length + 4) return false;
    const std::string_view name = body.substr(at, name_length);
    at += name_length;
    const std::uint32_t size = read_u32(bytes_of(body.substr(at, 4)));
    at += 4;
    if (body.size() - at < size) return false;
    // A name must be a plain one and not seen before; name_ok needs a
    // terminated text, so a NUL inside the name must not end it early.
    std::array<char, kMaxNameLength + 1> terminated{};
    if (name_length > kMaxNameLength || name.find('\0') != std::string_view::npos) return false;
    std::memcpy(terminated.data(), name.data(), name_length);
    if (!name_ok(terminated.data())) return false;
    for (std::uint32_t j = 0; j < i; ++j) {
      if (contents.files[j].name == name) return false;
    }
    contents.files[i] = {name, body.substr(at, size)};
    at += size;
  }
  return at == body.size();
}

// The block whose header is at `at` in `image` (the header checks).
ReadOutcome read_block(std::string_view image, std::size_t at, PackageContents& contents) {
  const unsigned char* header = bytes_of(image) + at;
  const std::uint32_t version = read_u32(header + 8);
  const std::uint32_t count = read_u32(header + 12);
  const std::uint64_t body_size = read_u64(header + 16);
  if (version != kFormatVersion || count > static_cast<std::uint32_t>(kMaxFiles)) return ReadOutcome::kDamaged;
  const std::size_t room = image.size() - at - kHeaderBytes;
  if (body_size < kBodyCheckDigits || body_size > room) return ReadOutcome::kDamaged;
  const std::string_view body = image.substr(at + kHeaderBytes, static_cast<std::size_t>(body_size) - kBodyCheckDigits);
  if (!checksum_matches(bytes_of(body), body.size(), bytes_of(body) + body.size(), kBodyCheckDigits)) {
    return ReadOutcome::kDamaged;
  }

  const std::string_view password(reinterpret_cast<const char*>(header + kPasswordAt), 64);
  if (!is_hex_digest(password) && password.find_first_not_of('\0') != std::string_view::npos) {
    return ReadOutcome::kDamaged;
  }
  if (!read_entries(body, count, contents)) return ReadOutcome::kDamaged;
  if (password[0] != '\0') std::memcpy(contents.password_sha256.data(), password.data(), 64);
  contents.count = static_cast<int>(count);
  return ReadOutcome::kOk;
}

}  // namespace

ReadOutcome read_package(std::string_view image, PackageContents& contents) {
  contents = PackageContents{};
  const std::string_view mark(reinterpret_cast<const char*>(kMark.data()), kMark.size());
  for (std::size_t at = image.find(mark); at != std::string_view::npos; at = image.find(mark, at + 1)) {
    if (image.size() - at < kHeaderBytes) break;
    if (!header_checks(bytes_of(image) + at)) continue;
    const ReadOutcome outcome = read_block(image, at, contents);
    if (outcome != ReadOutcome::kOk) contents = PackageContents{};
    return outcome;
  }
  return ReadOutcome::kNoPackage;
}

const char* describe(ReadOutcome outcome) {
  switch (outcome) {
    case ReadOutcome::kOk:
      return "a form package";
    case ReadOutcome::kNoPackage:
      return "not a form package";
    case ReadOutcome::kDamaged:
      break;
  }
  return "the form package is damaged";
}

bool password_opens(const PackageContents& contents, std::string_view password) {
  if (contents.password_sha256[0] == '\0') return false;
  char digest[65];
  sha256_hex(bytes_of(password), password.size(), digest);
  return std::memcmp(digest, contents.password_sha256.data(), 64) == 0;
}

const PackageEntry* find_entry(const PackageContents& contents, std::string_view name) {
  for (int i = 0; i < contents.count; ++i) {
    if (contents.files[static_cast<std::size_t>(i)].name == name) return &contents.files[static_cast<std::size_t>(i)];
  }
  return nullptr;
}

bool build_package(const PackedFile* files, int count, std::string_view password_sha256, std::string& out) {
  out.clear();
  if (count < 0 || count > kMaxFiles || (count > 0 && files == nullptr)) return false;
  std::string body;
  for (int i = 0; i < count; ++i) {
    const PackedFile& file = files[i];
    if (!name_ok(file.name) || file.size > kMostFileBytes || (file.bytes == nullptr && file.size > 0)) return false;
    for (int j = 0; j < i; ++j) {
      if (std::strcmp(files[j].name, file.name) == 0) return false;
    }
    const std::size_t name_length = std::strlen(file.name);
    body.push_back(static_cast<char>(name_length));
    body.append(file.name, name_length);
    put_u32(body, static_cast<std::uint32_t>(file.size));
    if (file.size > 0) body.append(reinterpret_cast<const char*>(file.bytes), file.size);
  }
  char digest[65];
  sha256_hex(bytes_of(body), body.size(), digest);
  body.append(digest, kBodyCheckDigits);

  out.append(reinterpret_cast<const char*>(kMark.data()), kMark.size());
  put_u32(out, kFormatVersion);
  put_u32(out, static_cast<std::uint32_t>(count));
  put_u64(out, body.size());
  if (is_hex_digest(password_sha256)) {
    out.append(password_sha256);
  } else {
    out.append(64, '\0');
  }
  sha256_hex(bytes_of(out), out.size(), digest);
  out.append(digest, kHeaderCheckDigits);
  out += body;
  return true;
}

}  // namespace fiscora::pak
