#include "outside/FirmwareLib2/FirmwareFile.h"

#include <array>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace firmwarelib {

namespace {

std::uint32_t le32(const char* p)
{
    auto b = [&](int i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(p[i])); };
    return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
}

std::uint16_t le16(const char* p)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(p[0]) |
                                      static_cast<unsigned char>(p[1]) << 8);
}

void put16(std::string& s, size_t v)
{
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void put32(std::string& s, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

bool printable(std::string_view t)
{
    for (char c : t)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

std::optional<FirmwareFile> fail(std::string* why, const char* text)
{
    if (why) *why = text;
    return std::nullopt;
}

}   // namespace

std::uint32_t crc32(std::string_view bytes, std::uint32_t crc)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (char ch : bytes) crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::optional<FirmwareFile> parseFirmwareFile(std::string_view bytes, std::string* why)
{
    if (bytes.size() > kMaxFileBytes) return fail(why, "larger than 16 MiB");
    if (bytes.size() < kHeaderBytes + 4) return fail(why, "shorter than a header");
    if (bytes.substr(0, kMagic.size()) != kMagic) return fail(why, "not a firmware file");
    const size_t modelBytes = le16(bytes.data() + 8), firmwareBytes = le16(bytes.data() + 10);
    const size_t imageBytes = le32(bytes.data() + 12);
    if (modelBytes == 0 || modelBytes > kMaxTextBytes || firmwareBytes == 0 || firmwareBytes > kMaxTextBytes)
        return fail(why, "a text length out of range");
    // Each part is checked against what is left, so no sum can wrap.
    size_t left = bytes.size() - kHeaderBytes - 4;
    if (modelBytes + firmwareBytes > left) return fail(why, "texts beyond the end");
    left -= modelBytes + firmwareBytes;
    if (imageBytes == 0 || imageBytes != left) return fail(why, "the image length does not match the file");
    const size_t body = bytes.size() - 4;
    if (crc32(bytes.substr(0, body)) != le32(bytes.data() + body)) return fail(why, "checksum mismatch");
    FirmwareFile f;
    f.model = std::string(bytes.substr(kHeaderBytes, modelBytes));
    f.firmware = std::string(bytes.substr(kHeaderBytes + modelBytes, firmwareBytes));
    if (!printable(f.model) || !printable(f.firmware)) return fail(why, "a text with unprintable characters");
    f.image = std::string(bytes.substr(kHeaderBytes + modelBytes + firmwareBytes, imageBytes));
    return f;
}

std::optional<FirmwareFile> readFirmwareFile(const std::string& path, std::string* why)
{
    // Not blocking on the open: a named pipe or device is refused, not waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(why, "cannot be opened");
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(why, "not a regular file");
    }
    if (static_cast<unsigned long long>(st.st_size) > kMaxFileBytes) {
        ::close(fd);
        return fail(why, "larger than 16 MiB");
    }
    // One byte more than allowed tells a file that grew while being read.
    std::string bytes(kMaxFileBytes + 1, '\0');
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return fail(why, "cannot be read");
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    return parseFirmwareFile(bytes, why);
}

std::string buildFirmwareFile(const FirmwareFile& file)
{
    std::string s(kMagic);
    put16(s, file.model.size());
    put16(s, file.firmware.size());
    put32(s, static_cast<std::uint32_t>(file.image.size()));
    s += file.model;
    s += file.firmware;
    s += file.image;
    put32(s, crc32(s));
    return s;
}

std::optional<long> firmwareVersionNumber(std::string_view text)
{
    long major = 0, minor = 0;
    size_t i = 0, digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 6)
        major = major * 10 + (text[i++] - '0'), ++digits;
    if (digits == 0 || i >= text.size() || text[i] != '.') return std::nullopt;
    ++i;
    digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 3)
        minor = minor * 10 + (text[i++] - '0'), ++digits;
    if (digits == 0 || (i < text.size() && text[i] >= '0' && text[i] <= '9')) return std::nullopt;
    return major * 1000 + minor;
}

}   // namespace firmwarelib
