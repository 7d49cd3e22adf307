#include "engines/common/EngineComm.h"

#include "platform/base/Clock.h"

#include <algorithm>
#include <array>
#include <mutex>

namespace engines {

namespace {

constexpr DWORD kWriteBusy = 0x80000007u;
constexpr DWORD kWriteRefused = 0x8000000Bu;
constexpr DWORD kReadTimedOut = 0x80000003u;
constexpr DWORD kReadPartial = 0x8000000Du;

struct PortResultRow {
    DWORD first, last;
    int engine;
};
constexpr std::array<PortResultRow, 9> kPortResults{{
    {0x00000000u, 0x00000000u, 1},
    {0x80000000u, 0x80000000u, -9999},
    {0x80000001u, 0x80000002u, -60},
    {0x80000003u, 0x80000003u, -64},
    {0x80000004u, 0x80000004u, -45},
    {0x80000005u, 0x8000000Au, -50},
    {0x8000000Bu, 0x8000000Bu, -71},
    {0x8000000Cu, 0x8000000Cu, -5000},
    {0x8000000Du, 0x8000000Du, -6000},
}};

std::uint64_t now() { return plat::clock().nowMs(); }

}   // namespace

int MapPortResult(DWORD portResult)
{
    for (const auto& row : kPortResults) {
        if (portResult >= row.first && portResult <= row.last) return row.engine;
    }
    return result::NotImplemented;
}

CEngineBase::CEngineBase(IQVCommEx* context) : m_context(context) {}

CEngineBase::~CEngineBase() = default;

int CEngineBase::StoreCallback(EngineCallback callback, void* context)
{
    if (!callback || !context) return result::NoObject;
    std::lock_guard guard(m_lock);
    m_callback = callback;
    m_callbackContext = context;
    return result::Ok;
}

int CEngineBase::ClearCallback()
{
    std::lock_guard guard(m_lock);
    m_callback = nullptr;
    m_callbackContext = nullptr;
    return result::Ok;
}

void CEngineBase::sleepOutRemainder(std::uint64_t startMs, DWORD timeoutMs) const
{
    const std::uint64_t used = now() - startMs;
    if (used < timeoutMs) plat::sleepMs(std::uint32_t(timeoutMs - used));
}

int CEngineBase::WriteAll(Bytes data, DWORD* written, DWORD timeoutMs)
{
    if (!m_context || data.empty() || !written) return result::NoObject;
    DWORD port = m_context->Purge();
    if (port != 0) return MapPortResult(port);
    m_received.clear();
    std::uint64_t start = now();
    size_t count = 0;
    for (;;) {
        const DWORD chunk = DWORD(std::min<size_t>(data.size() - count, kWriteChunk));
        DWORD n = 0;
        port = m_context->Write(data.data() + count, chunk, &n, kPortCallMs);
        count += std::min<DWORD>(n, chunk);
        if (port == 0 && n > 0) {
            if (count >= data.size()) {
                *written = DWORD(count);
                return result::Ok;
            }
            start = now();
            continue;
        }
        // A call that took nothing is a stall, whatever the port said.
        const DWORD stall = port == 0 ? kWriteBusy : port;
        if (stall != kWriteBusy && stall != kWriteRefused) break;
        if (now() - start > timeoutMs) {
            port = kReadTimedOut;
            break;
        }
        if (stall == kWriteRefused) {
            port = stall;
            break;
        }
        plat::sleepMs(kRetryPauseMs);
    }
    *written = DWORD(count);
    return MapPortResult(port);
}

int CEngineBase::ReadReply(DWORD timeoutMs)
{
    if (!m_context) return result::NoObject;
    m_received.clear();
    const std::uint64_t start = now();
    Bytes buffer(kReadBuffer);
    DWORD port = 0;
    for (;;) {
        DWORD n = 0;
        port = m_context->Read(buffer.data(), kReadBuffer, &n, kPortCallMs);
        if (port != 0 && port != kReadTimedOut && port != kReadPartial) return MapPortResult(port);
        n = std::min(n, kReadBuffer);
        m_received.insert(m_received.end(), buffer.begin(), buffer.begin() + n);
        if (port == 0) break;
        if (timeoutMs == 0 || now() - start > timeoutMs) break;
        plat::sleepMs(kRetryPauseMs);
    }
    if (m_received.empty()) return result::TimedOut;
    return MapPortResult(port);
}

int CEngineBase::SendAck()
{
    DWORD written = 0;
    return WriteAll(Bytes{0x06}, &written, kAckTimeoutMs);
}

int CEngineBase::Exchange(const std::vector<ICommander*>& commands, const std::vector<IParser*>& parsers,
                          DWORD timeoutMs, int* detail)
{
    if (!m_context) return result::NoObject;
    const std::uint64_t start = now();
    if (!commands.empty()) {
        Bytes all, one;
        for (ICommander* command : commands) {
            if (!command) continue;
            if (command->GetCommand(one) != result::Ok) break;
            all.insert(all.end(), one.begin(), one.end());
        }
        DWORD written = 0;
        const int sent = WriteAll(std::move(all), &written, timeoutMs);
        if (sent != result::Ok) {
            sleepOutRemainder(start, timeoutMs);
            return sent;
        }
        if (parsers.empty()) return result::Ok;
        plat::sleepMs(kReadPauseMs);
    }
    for (int block = 0; block < kMaxAckedBlocks; ++block) {
        const int read = ReadReply(timeoutMs);
        if (read != result::Ok) {
            if (detail) *detail = read;
            sleepOutRemainder(start, timeoutMs);
            return read;
        }
        int last = result::NotAccepted;
        bool acknowledged = false;
        for (IParser* parser : parsers) {
            if (!parser) continue;
            last = parser->Parse(m_received);
            if (last == result::Ok) return result::Ok;
            if (last == result::AckWanted) {
                const int ack = SendAck();
                if (ack != result::Ok) {
                    sleepOutRemainder(start, timeoutMs);
                    return ack;
                }
                acknowledged = true;
                break;
            }
        }
        if (!acknowledged) {
            sleepOutRemainder(start, timeoutMs);
            return last;
        }
    }
    sleepOutRemainder(start, timeoutMs);
    return result::NotAccepted;
}

int CEngineBase::Send(const Bytes& data, DWORD timeoutMs)
{
    DWORD written = 0;
    return WriteAll(data, &written, timeoutMs);
}

int CEngineBase::Receive(Bytes& out, DWORD timeoutMs)
{
    out.clear();
    const int read = ReadReply(timeoutMs);
    if (read == result::Ok) out = m_received;
    return read;
}

int CEngineBase::SendAndParse(ICommander* command, IParser* parser, DWORD timeoutMs, int* detail)
{
    std::vector<ICommander*> commands;
    std::vector<IParser*> parsers;
    if (command) commands.push_back(command);
    if (parser) parsers.push_back(parser);
    return Exchange(commands, parsers, timeoutMs, detail);
}

int CEngineBase::SendAndParseProbed(ICommander* command, IParser* parser)
{
    if (!command || !parser) return result::InvalidArgument;
    CTransmitStatusCommand probe;
    probe.Create(1, 0, nullptr);
    CTransmitStatusParser probeParser;
    probeParser.SetType(1);
    for (int i = 0; i < kMaxDrainReads && ReadReply(0) == result::Ok; ++i) {}
    int outcome = Exchange({command, &probe}, {&probeParser, parser}, kProbeTimeoutMs, nullptr);
    if (outcome == result::Ok) {
        Bytes kept;
        outcome = parser->GetData(kept) == result::Ok ? result::Ok : result::Unsupported;
    }
    ReadReply(0);
    return outcome;
}

}   // namespace engines
