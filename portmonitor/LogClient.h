// The log-service client: lines become messages in a bounded queue that one sender thread per
// process delivers to the driver's log service, one pipe connection per message, retrying while
// the service is away. What is still queued when the client stops goes to the event log.
#pragma once

#include "portmonitor/CLockerObjectCS.h"

#include "platform/base/Types.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace portmonitor {

inline constexpr size_t kLogHeaderBytes = 48;
inline constexpr size_t kLogQueueBound = 4000;
inline constexpr size_t kLogTagChars = 6;
inline constexpr DWORD kLogStartFailed = 0x80000001u;
// A start that failed is tried again by a line at least this long after it.
inline constexpr DWORD kLogStartRetryMs = 10000;

#pragma pack(push, 1)
struct LogMessageHeader {
    std::uint32_t headerLength;     //  0: 48
    std::uint32_t commonLength;     //  4: 12
    std::uint32_t kind;             //  8: 1 text, 2 text with data
    std::uint32_t specificLength;   // 12: 36
    std::uint64_t timeStamp;        // 16: FILETIME (UTC) when queued
    std::uint32_t processId;        // 24
    std::uint32_t threadId;         // 28
    std::uint32_t tagBytes;         // 32
    std::uint32_t textBytes;        // 36
    std::uint32_t dataBytes;        // 40
    std::uint32_t dataBytesAgain;   // 44
};
#pragma pack(pop)
static_assert(sizeof(LogMessageHeader) == kLogHeaderBytes);
static_assert(offsetof(LogMessageHeader, timeStamp) == 16);
static_assert(offsetof(LogMessageHeader, tagBytes) == 32);
static_assert(offsetof(LogMessageHeader, dataBytesAgain) == 44);

DWORD LogClientStart();
DWORD LogClientStop();
void LogClientPost(const char16_t* tag, const char16_t* text);
void LogClientPostData(const char16_t* tag, const char16_t* text, DWORD dataBytes, const void* data);
// Whether the service reads as ready (its state event exists and is not set).
bool LogServiceReady();
// The tag of a category in the service table ("ZRW" for any category it does not list).
const char16_t* ServiceCategoryTag(DWORD category);

class CLogLib {
public:
    CLogLib() = default;
    virtual ~CLogLib() = default;
    void Start();
    void Stop();
    void Log(DWORD category, const char16_t* format, ...);
    void VLog(DWORD category, const char16_t* format, va_list args);
    virtual DWORD LogDataOnce(DWORD category, DWORD dataBytes, const void* data, const char16_t* text);
    virtual DWORD LogOnce(DWORD category, const char16_t* text);

private:
    CLockerObjectCS m_lock;
    bool m_started = false;
    bool m_failed = false;
    DWORD m_failedAt = 0;
};

}   // namespace portmonitor
