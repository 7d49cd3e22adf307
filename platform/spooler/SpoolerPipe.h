// The spooler service's pipe: what spoolhost serves and its clients (the CUPS backend,
// `spoolhost --ports`, `spoolhost --xcv`) send. Every message is a frame: kind, payload size,
// payload. Texts are UTF-8; fields inside a payload are separated by NUL bytes.
#pragma once

#include "platform/base/Types.h"
#include "platform/ipc/Pipe.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace plat::spooler::pipe {

inline constexpr char16_t kName[] = u"\\\\.\\pipe\\possuite-spooler";
inline constexpr std::uint32_t kMaxPayload = 1u << 20;

enum class Kind : std::uint32_t {
    Ports = 1,   // -> Reply: the port names, one a line
    Xcv = 2,     // "COMMAND\0ARG" -> Reply: the monitor's status and its text output
    Job = 3,     // "printer\0port\0job id\0title", then Data frames and End -> JobReply
    Data = 4,
    End = 5,
    Reply = 100,      // status (4 bytes, little-endian) then text
    JobReply = 101,   // JobReplyHead then text
};

// The answer to a job: its status and how much of it the port took, which the backend needs to
// tell a job that never reached the printer from one cut off part way.
struct JobReplyHead {
    std::uint32_t status;     // 0: the monitor's result
    std::uint32_t reserved;   // 4: 0
    std::uint64_t written;    // 8: bytes the port took
};
static_assert(offsetof(JobReplyHead, status) == 0);
static_assert(offsetof(JobReplyHead, written) == 8);
static_assert(sizeof(JobReplyHead) == 16);

struct Frame {
    Kind kind = Kind::Reply;
    std::string payload;
};

inline DWORD send(plat::ipc::PipeConnection& c, Kind kind, std::string_view payload, DWORD timeoutMs)
{
    std::uint32_t head[2] = {static_cast<std::uint32_t>(kind), static_cast<std::uint32_t>(payload.size())};
    if (payload.size() > kMaxPayload) return ERROR_INVALID_PARAMETER;
    if (DWORD rc = c.write(head, sizeof(head), timeoutMs); rc != ERROR_SUCCESS) return rc;
    return payload.empty() ? ERROR_SUCCESS : c.write(payload.data(), payload.size(), timeoutMs);
}

inline DWORD receive(plat::ipc::PipeConnection& c, Frame* frame, DWORD timeoutMs)
{
    std::uint32_t head[2] = {};
    if (DWORD rc = c.readAll(head, sizeof(head), timeoutMs); rc != ERROR_SUCCESS) return rc;
    if (head[1] > kMaxPayload) return ERROR_INVALID_DATA;
    frame->kind = static_cast<Kind>(head[0]);
    frame->payload.assign(head[1], '\0');
    return head[1] ? c.readAll(frame->payload.data(), head[1], timeoutMs) : ERROR_SUCCESS;
}

inline std::string reply(DWORD status, std::string_view text)
{
    std::string out(4, '\0');
    std::memcpy(out.data(), &status, 4);
    out.append(text);
    return out;
}

inline bool parseReply(const Frame& f, DWORD* status, std::string* text)
{
    if (f.kind != Kind::Reply || f.payload.size() < 4) return false;
    std::memcpy(status, f.payload.data(), 4);
    *text = f.payload.substr(4);
    return true;
}

inline std::string jobReply(DWORD status, std::uint64_t written, std::string_view text)
{
    const JobReplyHead head{status, 0, written};
    std::string out(sizeof head, '\0');
    std::memcpy(out.data(), &head, sizeof head);
    out.append(text);
    return out;
}

inline bool parseJobReply(const Frame& f, DWORD* status, std::uint64_t* written, std::string* text)
{
    JobReplyHead head{};
    if (f.kind != Kind::JobReply || f.payload.size() < sizeof head) return false;
    std::memcpy(&head, f.payload.data(), sizeof head);
    *status = head.status;
    *written = head.written;
    *text = f.payload.substr(sizeof head);
    return true;
}

inline std::vector<std::string> fields(const std::string& payload)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t end = payload.find('\0', start);
        out.push_back(payload.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return out;
        start = end + 1;
    }
}

}   // namespace plat::spooler::pipe
