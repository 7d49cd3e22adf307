#include "drawer/CallbackHandler.h"

#include "platform/base/Strings.h"
#include "platform/base/Sync.h"

namespace drawer {

namespace {

constexpr const char* kNamedEventTexts[] = {
    "On",
    "Offline",
    "Off",
    "Off/Offline",
    "Drawer A Low",
    "Drawer A High",
    "Drawer B Low",
    "Drawer B High",
    "DrawerOpen_A_LOW",
    "DrawerOpen_A_HIGH",
    "DrawerOpen_B_LOW",
    "DrawerOpen_B_HIGH",
    "Realtime Command Response",
};
static_assert(std::size(kNamedEventTexts) == static_cast<size_t>(NamedEvent::Count));

// Piece kinds of the classifier.
constexpr BYTE kKindAsb = 1, kKindExtended = 3, kKindPower = 5, kKindHeader = 6, kKindUnplaced = 255;
// Status byte 2 bits that mean an error the printer must recover from.
constexpr BYTE kErrorBits = 0x6C;
// The fixed bits of a real-time status answer.
constexpr BYTE kRealtimeMask = 0x93, kRealtimeBits = 0x12;

HANDLE namedEvent(const std::string& prefix, const char* name, bool initial)
{
    return CreateEventW(nullptr, TRUE, initial ? TRUE : FALSE, plat::toUtf16(prefix + name).c_str());
}

}   // namespace

const char* namedEventText(NamedEvent e) { return kNamedEventTexts[static_cast<size_t>(e)]; }

CCallbackHandler::~CCallbackHandler() { closeAll(); }

void CCallbackHandler::closeAll()
{
    for (HANDLE& h : m_named) {
        if (h) CloseHandle(h);
        h = nullptr;
    }
    for (HANDLE* h : {&m_newResult, &m_listMutex, &m_recoveryNeeded, &m_asbReceived}) {
        if (*h) CloseHandle(*h);
        *h = nullptr;
    }
}

int CCallbackHandler::Init(const std::string& prefix, CPtrCommonState* state)
{
    closeAll();
    for (size_t i = 0; i < m_named.size(); ++i) m_named[i] = namedEvent(prefix, kNamedEventTexts[i], false);
    m_newResult = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_listMutex = CreateMutexW(nullptr, FALSE, nullptr);
    m_recoveryNeeded = namedEvent(prefix, "Recovery Needed", true);
    m_asbReceived = namedEvent(prefix, "ASB Received", false);
    // Every handle the callbacks use must exist: a callback has no way to report a missing one.
    for (HANDLE h : m_named)
        if (!h) return 0;
    if (!m_newResult || !m_listMutex || !m_recoveryNeeded || !m_asbReceived || !state) return 0;
    m_state = state;
    m_state->SetState(CPtrCommonState::KindAsb, CoreBytes("\x14\x00\x00\x0F", 4));
    return 1;
}

void CCallbackHandler::SendEvent(LONG result, LONG, LONG outputId, LONG extended)
{
    if (!m_listMutex) return;
    WaitForSingleObject(m_listMutex, INFINITE);
    if (m_results.size() >= kMaxResults) m_results.pop_front();
    m_results.push_back({result, outputId, extended});
    SetEvent(m_newResult);
    ReleaseMutex(m_listMutex);
}

size_t CCallbackHandler::QueuedResults()
{
    if (!m_listMutex) return 0;
    WaitForSingleObject(m_listMutex, INFINITE);
    size_t n = m_results.size();
    ReleaseMutex(m_listMutex);
    return n;
}

int CCallbackHandler::WaitSendResult(LONG outputId, DWORD timeoutMs, LONG& result, LONG& extended)
{
    result = 100;
    extended = -1;
    if (!m_listMutex) return 0;
    for (;;) {
        WaitForSingleObject(m_listMutex, INFINITE);
        bool found = false;
        for (auto it = m_results.begin(); it != m_results.end(); ++it) {
            if (it->outputId != outputId) continue;
            result = it->result;
            extended = it->extended;
            m_results.erase(it);
            found = true;
            break;
        }
        ResetEvent(m_newResult);
        ReleaseMutex(m_listMutex);
        if (found) return 1;
        if (WaitForSingleObject(m_newResult, timeoutMs) != WAIT_OBJECT_0) return 0;
    }
}

LONG CCallbackHandler::PowerCondition(LONG powerIndex)
{
    switch (powerIndex) {
    case 0: return CPtrCommonState::PowerOnline;
    case 1: return CPtrCommonState::PowerOffline;
    case 2: return CPtrCommonState::PowerOff;
    case 3: return CPtrCommonState::PowerOffOffline;
    default: return CPtrCommonState::PowerNormal;
    }
}

void CCallbackHandler::PowerEvent(LONG state)
{
    if (state < 0 || state > 3 || !m_named[0]) return;
    for (int i = 0; i < 4; ++i) ResetEvent(m_named[static_cast<size_t>(i)]);
    SetEvent(m_named[static_cast<size_t>(state)]);
    if (m_state) m_state->SetState(CPtrCommonState::KindPower, PowerCondition(state));
    if (state == 2) SetEvent(m_recoveryNeeded);
}

void CCallbackHandler::automaticStatus(const CoreBytes& bytes)
{
    if (bytes.size() < 4) return;
    const auto b = [&](size_t i) { return static_cast<BYTE>(bytes[i]); };
    for (NamedEvent e :
         {NamedEvent::DrawerALow, NamedEvent::DrawerAHigh, NamedEvent::DrawerBLow, NamedEvent::DrawerBHigh})
        ResetEvent(event(e));
    if (b(0) & 0x04) {
        SetEvent(event(NamedEvent::DrawerAHigh));
        SetEvent(event(NamedEvent::DrawerOpenAHigh));
    } else {
        SetEvent(event(NamedEvent::DrawerALow));
        SetEvent(event(NamedEvent::DrawerOpenALow));
    }
    if (b(3) & 0x40) {
        SetEvent(event(NamedEvent::DrawerBHigh));
        SetEvent(event(NamedEvent::DrawerOpenBHigh));
    } else {
        SetEvent(event(NamedEvent::DrawerBLow));
        SetEvent(event(NamedEvent::DrawerOpenBLow));
    }
    m_state->SetState(CPtrCommonState::KindAsb, bytes);
    if (b(1) & kErrorBits)
        SetEvent(m_recoveryNeeded);
    else if (!(b(0) & 0x08) && !m_state->IsOfflineExecution())
        SetEvent(m_asbReceived);
}

void CCallbackHandler::DataEvent(const BYTE* data, LONG length)
{
    if (!m_state || !data || length <= 0) return;
    std::vector<CoreBytes> pieces;
    m_classifier.ClassifyData(data, length, pieces);
    for (const CoreBytes& piece : pieces) {
        if (piece.empty()) continue;
        const CoreBytes body = piece.substr(1);
        switch (static_cast<BYTE>(piece[0])) {
        case kKindAsb: automaticStatus(body); break;
        case kKindExtended:
            m_state->SetState(CPtrCommonState::KindExtended, body);
            if (m_state->IsOfflineExecution() && m_state->IsOfflineExecutionCommand(body))
                SetEvent(m_asbReceived);
            break;
        case kKindPower:
            m_state->SetState(CPtrCommonState::KindPower, body);
            SetEvent(m_recoveryNeeded);
            break;
        case kKindHeader: m_state->SetState(CPtrCommonState::KindHeader, body); break;
        case kKindUnplaced:
            for (size_t i = body.size(); i-- > 0;)
                if ((static_cast<BYTE>(body[i]) & kRealtimeMask) == kRealtimeBits) {
                    SetEvent(event(NamedEvent::RealtimeResponse));
                    break;
                }
            break;
        default: break;
        }
    }
}

}   // namespace drawer
