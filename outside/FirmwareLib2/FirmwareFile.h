// The firmware file: a header with the model it is for and the firmware text the printer reports
// after loading it, the image, and a CRC-32 of everything before it. The layout is in README.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace firmwarelib {

struct FirmwareFile {
    std::string model;      // the GS I 0x43 model name it is for
    std::string firmware;   // the GS I 0x41 text after loading it
    std::string image;      // the bytes sent to the printer
};

inline constexpr std::string_view kMagic{"TLVFWIMG", 8};
inline constexpr size_t kHeaderBytes = 16;   // magic, model length, firmware length, image length
inline constexpr size_t kMaxFileBytes = 16u << 20;
inline constexpr size_t kMaxTextBytes = 64;

// The CRC-32 (reflected, polynomial 0xEDB88320) of the bytes.
std::uint32_t crc32(std::string_view bytes, std::uint32_t crc = 0);

// The file's parts, or nothing with *why saying what is wrong.
std::optional<FirmwareFile> parseFirmwareFile(std::string_view bytes, std::string* why = nullptr);
// Reads a file of at most kMaxFileBytes and parses it.
std::optional<FirmwareFile> readFirmwareFile(const std::string& path, std::string* why = nullptr);
// The bytes of a file with these parts (texts and image as given; tests make bad ones from them).
std::string buildFirmwareFile(const FirmwareFile& file);

// The leading "major.minor" of a firmware text as major * 1000 + minor, or nothing.
std::optional<long> firmwareVersionNumber(std::string_view text);

}   // namespace firmwarelib
