// The printer driver's log service, as the suite's stand-in: it reports the service
// TALVO_ZRW_Log_Service running, keeps the event "Global\ZRWLogService.StateEvent" existing and
// not set while it accepts, and reads one message per connection of \\.\pipe\ZRWLogService.pipe
// (a 48-byte header, the tag, the text, the data). It can pause (the event set, the pipe gone).
#pragma once

#include "platform/base/Types.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace driverlogservice {

inline constexpr char16_t kServiceName[] = u"TALVO_ZRW_Log_Service";
inline constexpr char16_t kPipeName[] = u"\\\\.\\pipe\\ZRWLogService.pipe";
inline constexpr char16_t kStateEventName[] = u"Global\\ZRWLogService.StateEvent";

struct Message {
    std::vector<std::uint8_t> header;   // the 48 bytes as they came
    std::uint32_t kind = 0;
    std::u16string tag;
    std::u16string text;
    std::string data;
};

class LogServiceFake {
public:
    // nullptr with *why when the pipe or the event cannot be made.
    static std::unique_ptr<LogServiceFake> start(std::string* why);
    ~LogServiceFake();
    LogServiceFake(const LogServiceFake&) = delete;
    LogServiceFake& operator=(const LogServiceFake&) = delete;

    std::vector<Message> messages() const;
    // Waits (really, up to realMs) until at least n messages came.
    bool waitForMessages(size_t n, int realMs = 10000) const;
    void pause();
    bool resume(std::string* why = nullptr);

    struct Impl;

private:
    explicit LogServiceFake(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

}   // namespace driverlogservice
