#include "engines/ImmediateCmdEngine/ImmediateCmdEngine.h"

#include "platform/base/Clock.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace engines {

namespace {

const Bytes kRequestTail{0x01, 0x03, 0x14, 0x01, 0x06, 0x02, 0x08};

struct ReplyForm {
    BYTE type;
    Bytes identifier;
};
const std::array<ReplyForm, 3> kReplyForms{{
    {0x06, {0x5C}},
    {0x08, {0x25}},
    {0x66, {0x4D, 0x43}},
}};

// DLE EOT n and its parameter byte for each status kind. Kinds 10 and 11 name DLE EOT 0x12, whose
// parameter byte no caller gives: they are refused rather than sent incomplete, since the printer
// would take the next bytes it receives as the missing parameter.
struct StatusKind {
    int kind;
    BYTE n;
    int parameter;   // -1: none
};
constexpr std::array<StatusKind, 12> kStatusKinds{{
    {1, 0x00, 0x01},
    {2, 0x01, -1},
    {3, 0x02, -1},
    {4, 0x03, -1},
    {5, 0x04, -1},
    {6, 0x05, -1},
    {7, 0x07, 0x01},
    {8, 0x07, 0x02},
    {9, 0x08, 0x01},
    {10, 0x12, -2},
    {11, 0x12, -2},
    {12, 0x06, -1},
}};
constexpr int kRefused = -2;

}   // namespace

int CRealTimeCommand::Create(BYTE n, BYTE, const Bytes* data)
{
    m_command = {0x10, 0x14, n};
    if (data) m_command.insert(m_command.end(), data->begin(), data->end());
    if (n == 6 || n == 8) m_command.insert(m_command.end(), kRequestTail.begin(), kRequestTail.end());
    return result::Ok;
}

int CRealTimeParser::Parse(const Bytes& reply)
{
    m_data.clear();
    if (reply.empty()) return result::EmptyData;
    const auto form = std::find_if(kReplyForms.begin(), kReplyForms.end(),
                                   [this](const ReplyForm& f) { return f.type == m_type; });
    if (form == kReplyForms.end()) return result::Unsupported;
    const auto start = std::find(reply.begin(), reply.end(), BYTE{0x37});
    if (start == reply.end()) return result::NotAccepted;
    const size_t at = size_t(start - reply.begin()) + 1;
    if (reply.size() < at + form->identifier.size() ||
        !std::equal(form->identifier.begin(), form->identifier.end(), reply.begin() + std::ptrdiff_t(at)))
        return result::NotAccepted;
    return ExtractToNul(reply, at + form->identifier.size());
}

int CImmediateCmdEngine::SendRealTimeRequest(int)
{
    if (!GetContext()) return result::NoEngine;
    // DLE DC4 1 alone is the start of the real-time pulse, which the printer would complete with
    // whatever it receives next; no caller needs it.
    return result::Unsupported;
}

int CImmediateCmdEngine::RequestAndWait(int type, DWORD waitMs)
{
    if (!GetContext()) return result::NoEngine;
    Bytes data;
    if (type == 1)
        data = {0x01, 0x01};
    else if (type == 2)
        data = {0x01, 0x03};
    else
        return result::InvalidArgument;
    CRealTimeCommand command;
    command.Create(0x06, 0, &data);
    CRealTimeParser parser;
    parser.SetType(0x06);
    const std::uint64_t start = plat::clock().nowMs();
    const DWORD perTry = waitMs != 0 ? kTryWhileWaitingMs : kDefaultTimeoutMs;
    for (;;) {
        const int exchanged = SendAndParse(&command, &parser, perTry, nullptr);
        if (exchanged == result::Ok) break;
        if (plat::clock().nowMs() - start >= waitMs) return waitMs == 0 ? exchanged : result::TimedOut;
    }
    Bytes kept;
    const int got = parser.GetData(kept);
    if (got != result::Ok) return got;
    return kept[0] == 0x30 ? result::Ok : result::PrinterFailure;
}

int CImmediateCmdEngine::RequestStatus(DWORD timeoutMs)
{
    if (!GetContext()) return result::NoEngine;
    CRealTimeCommand command;
    command.Create(0x08, 0, nullptr);
    CRealTimeParser parser;
    parser.SetType(0x08);
    return SendAndParse(&command, &parser, timeoutMs ? timeoutMs : kDefaultTimeoutMs, nullptr);
}

int CImmediateCmdEngine::QueryByKind(int kind, char* buffer, DWORD size)
{
    if (!GetContext()) return result::NoEngine;
    if (!buffer || size == 0) return result::InvalidArgument;
    const Bytes data = kind == 0x66 ? Bytes{0x00, 0x03} : Bytes{0xFF, 0xFF};
    CRealTimeCommand command;
    command.Create(0x12, 0, &data);
    CRealTimeParser parser;
    parser.SetType(BYTE(kind));
    const int exchanged = SendAndParse(&command, &parser, kDefaultTimeoutMs, nullptr);
    if (exchanged != result::Ok) return exchanged;
    Bytes kept;
    if (parser.GetData(kept) != result::Ok) return result::EmptyData;
    if (kept.size() > size) return result::BufferTooSmall;
    std::memcpy(buffer, kept.data(), kept.size());
    return result::Ok;
}

int CImmediateCmdEngine::GetRealTimeStatus(int kind, DWORD* out, DWORD timeoutMs)
{
    if (!GetContext()) return result::NoEngine;
    if (!out) return result::InvalidArgument;
    *out = 0;
    const auto row = std::find_if(kStatusKinds.begin(), kStatusKinds.end(),
                                  [kind](const StatusKind& k) { return k.kind == kind; });
    BYTE n = 0xFF;
    Bytes parameter;
    if (row != kStatusKinds.end()) {
        if (row->parameter == kRefused) return result::Unsupported;
        n = row->n;
        if (row->parameter >= 0) parameter.push_back(BYTE(row->parameter));
    }
    CRealTimeStatusCommand command;
    command.CreateRealTime(n, parameter);
    CRealTimeStatusParser parser;
    const int exchanged = SendAndParse(&command, &parser, timeoutMs ? timeoutMs : kDefaultTimeoutMs, nullptr);
    if (exchanged != result::Ok) return exchanged;
    Bytes kept;
    if (parser.GetData(kept) != result::Ok) return result::EmptyData;
    *out = kept[0];
    return result::Ok;
}

}   // namespace engines
