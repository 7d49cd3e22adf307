// The host's records of the function codes that hand a page memory of the host's to fill: the
// settings list (code 3) and the command bytes (code 21). One layout for every page.
#pragma once

#include "platform/base/Types.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace pagekit {

// Code 3: after 512 bytes the page leaves alone, the entries the host gave room for and how many.
// An entry holds its label at byte 0 and its value at byte kListValueOffset, each UTF-16 with its
// terminator, at most kListTextChars characters.
struct SettingsListRecord {
    BYTE reserved[512];
    void* entries;
    DWORD count;
};
static_assert(offsetof(SettingsListRecord, entries) == 512);
constexpr std::size_t kListEntrySize = 1024;
constexpr std::size_t kListValueOffset = 512;
constexpr std::size_t kListTextChars = 254;

// Code 21: where to copy the command bytes and how many fit.
struct CommandBytesBuffer {
    void* buffer;
    DWORD capacity;
};

// Code 21 answered: the page's command bytes copied into the host's buffer and given up (1);
// -5000 without a buffer or bytes, -5001 (bytes kept) when they do not fit.
inline int CopyCommandBytes(const CommandBytesBuffer* target, std::vector<BYTE>& bytes)
{
    if (!target || !target->buffer || bytes.empty()) return -5000;
    if (target->capacity < bytes.size()) return -5001;
    std::memcpy(target->buffer, bytes.data(), bytes.size());
    bytes.clear();
    return 1;
}

}   // namespace pagekit
