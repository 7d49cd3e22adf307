// The engine's own port: the printer-kept values are asked over a port of the statistics' own,
// beside the control's, through the legacy service base. Requests run on the caller's thread
// under the engine's lock; the port's callbacks reach them only through the three events, the
// last output result and the reply buffer.
#include "platform/base/Path.h"
#include "platform/base/Sync.h"
#include "platform/opos/OposConstants.h"
#include "posshared/COposRegistry.h"
#include "posshared/statistics/CCommonStatistics.h"
#include "posshared/statistics/CStatisticsCommand.h"
#include "posshared/statistics/CStatisticsReplies.h"
#include "posshared/statistics/StatisticsPortRecord.h"

#include <cstring>
#include <mutex>
#include <new>

namespace posshared {

using namespace plat::opos;

namespace {

constexpr DWORD kOutputWaitMs = 5000;
constexpr DWORD kReplyWaitMs = 5000;
// Output modes of the statistics request: ahead of the queue, and a reply is expected.
constexpr LONG kModeFirst = 3, kModeSecond = 4;
constexpr LONG kSendAccepted = 100;   // the base's report of an output accepted but not yet sent

// A reply taken against a request that times out at the same moment: one of the two wins.
std::mutex g_pendingLock;

const int kModuleAnchor = 0;

struct PortLibrary {
    const char* marker;
    const char* fileName;
};
constexpr PortLibrary kLibraries[] = {
    {"COM", "LegacyComIo.Dll"}, {"LPT", "LegacyLptIo.dll"}, {"USB", "LegacyUsbIo.dll"},
    {"NET", "LegacyNetIo.dll"}, {"WIR", "LegacyWlanIo.dll"},
};
constexpr DWORD kBaudRates[] = {150, 300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 56000, 57600, 115200, 128000, 256000};
constexpr BYTE kBitLengths[] = {7, 8};
constexpr BYTE kParities[] = {0, 2, 1, 3, 4};   // none, even, odd, mark, space as the system's codes
constexpr BYTE kStopBits[] = {0, 0, 2};

template <class T, size_t N> T ofIndex(const T (&table)[N], DWORD index) { return index < N ? table[index] : T{}; }

char* copyText(const std::string& text)
{
    char* copy = new (std::nothrow) char[text.size() + 1];
    if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

bool isSet(HANDLE event) { return event && WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }

}   // namespace

std::string StatisticsPortLibrary(const std::string& port)
{
    for (const PortLibrary& l : kLibraries)
        if (port.find(l.marker) != std::string::npos) return l.fileName;
    return {};
}

DWORD BaudRateOfIndex(DWORD index) { return ofIndex(kBaudRates, index); }
BYTE BitLengthOfIndex(DWORD index) { return ofIndex(kBitLengths, index); }
BYTE ParityOfIndex(DWORD index) { return ofIndex(kParities, index); }
BYTE StopBitsOfIndex(DWORD index) { return ofIndex(kStopBits, index); }

void FreePortInfo(PORT_INIT_INFO* info)
{
    if (!info) return;
    delete[] info->libraryPath;
    delete[] info->portName;
    // Every record is made as the serial one, whose first fields are the other's.
    delete reinterpret_cast<SERIAL_INIT_INFO*>(info);
}

LONG CCommonStatistics::CreatePortObjects()
{
    if (!m_port) m_port = new (std::nothrow) CSoPort;
    if (!m_replyParser) m_replyParser = new (std::nothrow) CStatisticsReplies;
    if (!m_command) m_command = new (std::nothrow) CStatisticsCommand;
    if (!m_outputComplete) m_outputComplete = plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No);
    if (!m_replyReady) m_replyReady = plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No);
    if (!m_requestPending) m_requestPending = plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No);
    return m_port && m_replyParser && m_command && m_outputComplete && m_replyReady && m_requestPending
               ? OPOS_SUCCESS
               : OPOS_E_FAILURE;
}

void CCommonStatistics::DestroyPortObjects()
{
    if (m_port) {
        m_port->Release();
        m_port->ExitPort();
        delete m_port;
        m_port = nullptr;
    }
    m_portClaimed = 0;
    delete m_replyParser;
    m_replyParser = nullptr;
    delete m_command;
    m_command = nullptr;
    for (HANDLE* h : {&m_outputComplete, &m_replyReady, &m_requestPending})
        if (*h) {
            CloseHandle(*h);
            *h = nullptr;
        }
}

// A missing value reads 0, so a missing index gives its table's first entry.
void CCommonStatistics::SetSerialInfo(SERIAL_INIT_INFO* info)
{
    COposRegistry key;
    key.OpenKey("\\ServiceOPOS", m_deviceKeyPath.c_str(), 0);
    DWORD v = 0;
    key.QueryDword("Timeout", &v), info->timeout = v;
    key.QueryDword("OutputBuf", &v), info->outputBuffer = v;
    key.QueryDword("HandShake", &v), info->handShake = v;
    key.QueryDword("BaudRate", &v), info->baudRate = BaudRateOfIndex(v);
    key.QueryDword("BitLength", &v), info->dataBits = BitLengthOfIndex(v);
    key.QueryDword("Parity", &v), info->parity = ParityOfIndex(v);
    key.QueryDword("Stop", &v), info->stopBits = StopBitsOfIndex(v);
}

void CCommonStatistics::SetOtherInfo(PORT_INIT_INFO* info)
{
    COposRegistry key;
    key.OpenKey("\\ServiceOPOS", m_deviceKeyPath.c_str(), 0);
    DWORD v = 0;
    key.QueryDword("Timeout", &v);
    info->timeout = v;
}

// The library is the one of this service module's folder; a port no library serves names the
// folder alone, which the base refuses.
PORT_INIT_INFO* CCommonStatistics::SetPortInfo(const char* port)
{
    if (!port) return nullptr;
    const std::string name = port;
    const bool serial = name.find("COM") != std::string::npos;
    auto* record = new (std::nothrow) SERIAL_INIT_INFO{};
    if (!record) return nullptr;
    auto* info = reinterpret_cast<PORT_INIT_INFO*>(record);
    info->size = serial ? sizeof(SERIAL_INIT_INFO) : sizeof(PORT_INIT_INFO);
    info->libraryPath = copyText(plat::moduleFolder(&kModuleAnchor) + "/" + StatisticsPortLibrary(name));
    info->portName = copyText(name);
    if (!info->libraryPath || !info->portName) {
        FreePortInfo(info);
        return nullptr;
    }
    if (serial)
        SetSerialInfo(record);
    else
        SetOtherInfo(info);
    return info;
}

LONG CCommonStatistics::PortSetup() { return OPOS_SUCCESS; }

LONG CCommonStatistics::Output(const CStringEx& data, LONG length, int first, int second)
{
    if (!m_port) return OPOS_E_FAILURE;
    const LONG mode = (first ? kModeFirst : 0) + (second ? kModeSecond : 0);
    SetEvent(m_requestPending);
    ResetEvent(m_outputComplete);
    const LONG rc = m_port->Output(data.data(), length, m_outputId, mode);
    if (rc != OPOS_SUCCESS) {
        ResetEvent(m_requestPending);
        return rc;
    }
    if (WaitForSingleObject(m_outputComplete, kOutputWaitMs) == WAIT_OBJECT_0 && m_lastOutputResult == 0)
        return OPOS_SUCCESS;
    // An output that never went asks for no reply: one coming later belongs to nobody.
    std::lock_guard lock(g_pendingLock);
    ResetEvent(m_requestPending);
    return OPOS_EX_OUTPUT_INCOMPLETE;
}

// The kind is the attribute's request kind, in its high byte (0x01000000) or shifted down (1).
LONG CCommonStatistics::InquireDevice(LONG kind, LONG number, CStringEx& reply, LONG& ext)
{
    ext = 0;
    if (!m_portClaimed) {
        ext = OPOS_EX_NO_REPLY;
        return OPOS_E_ILLEGAL;
    }
    reply.Clear();
    const LONG requestKind = (kind & ~0xFF) == 0 ? static_cast<LONG>(static_cast<DWORD>(kind) << 24) : kind;
    const CStringEx request = m_command ? m_command->GetCommand(requestKind, number) : CStringEx();
    if (request.empty()) return OPOS_E_FAILURE;
    // A reply left over from a request that timed out is not this request's.
    {
        std::lock_guard lock(g_pendingLock);
        ResetEvent(m_replyReady);
        m_replyBuffer.Clear();
    }
    const LONG rc = Output(request, static_cast<LONG>(request.size()), 1, 1);
    if (rc != OPOS_SUCCESS) return rc;
    if (WaitForSingleObject(m_replyReady, kReplyWaitMs) != WAIT_OBJECT_0) {
        std::lock_guard lock(g_pendingLock);
        ResetEvent(m_requestPending);
        if (!isSet(m_replyReady)) {
            ext = OPOS_EX_NO_REPLY;
            return OPOS_E_ILLEGAL;
        }
    }
    std::lock_guard lock(g_pendingLock);
    // The buffer holds the reply from its 0x5F to its NUL.
    if (m_replyBuffer.size() >= 2) reply = m_replyBuffer.Mid(1, static_cast<int>(m_replyBuffer.size()) - 2);
    ResetEvent(m_replyReady);
    m_replyBuffer.Clear();
    return OPOS_SUCCESS;
}

void CCommonStatistics::DataEvent(const BYTE* data, LONG length)
{
    if (!m_replyParser) return;
    std::vector<CStringEx> replies;
    m_replyParser->ClassifyData(data, length, replies);
    for (const CStringEx& r : replies) {
        if (r.empty() || r[0] != CStatisticsReplies::kReplyKind) continue;
        std::lock_guard lock(g_pendingLock);
        if (!isSet(m_requestPending)) continue;   // nobody asked: dropped
        m_replyBuffer = r.Mid(1);
        ResetEvent(m_requestPending);
        SetEvent(m_replyReady);
    }
}

void CCommonStatistics::SendEvent(LONG kind, LONG, LONG outputId, LONG)
{
    if (outputId != m_outputId || kind == kSendAccepted) return;
    m_lastOutputResult = kind;
    SetEvent(m_outputComplete);
}

}   // namespace posshared
