#include "pagekit/CommonFormView.h"

#include "pagekit/FormViewCtrl.h"
#include "pagekit/LangNotices.h"
#include "pagekit/OwnerThreadBox.h"
#include "utility/include/HostMessages.h"
#include "utility/include/ILocalizeManager.h"
#include "utility/include/IMessageBox.h"
#include "utility/include/IRequestApp.h"
#include "utility/include/SharedAppInfo.h"
#include "utility/include/IPortLibrary.h"

#include "platform/base/Clock.h"
#include "platform/window/Window.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CCommonFormView, CPageView)

CCommonFormView::CCommonFormView(UINT templateId, std::u16string pageSection, RunnerCopy copy)
    : CPageView(templateId), m_runner(copy), m_pageSection(std::move(pageSection))
{
    Construct();
}

CCommonFormView::CCommonFormView(const plat::ui::DialogTemplate& dialog, std::u16string pageSection,
                                 RunnerCopy copy)
    : CPageView(dialog), m_runner(copy), m_pageSection(std::move(pageSection))
{
    Construct();
}

void CCommonFormView::Construct()
{
    m_runner.m_pStepCallback = &CEngineCommCtrl::OnCommStep;
    pagekit::AnswerBoxRequests(*this);
}

SharedAppInfo* CCommonFormView::SharedInfo() const
{
    return m_pController ? m_pController->GetSharedInfo() : nullptr;
}

HWND CCommonFormView::HostWindow() const
{
    CWnd* host = m_pController ? m_pController->GetHostWnd() : nullptr;
    return host ? host->m_hWnd : nullptr;
}

int CCommonFormView::ShowBox(HWND owner, unsigned kind, const std::u16string& text)
{
    return pagekit::ShowBoxOnOwnerThread(m_hWnd, GetMessageBox(), owner, kind, text);
}

void CCommonFormView::Step(CEngineCommCtrl::StepCallback callback, int position)
{
    if (callback) callback(position, &m_runner);
}

// ---- texts and host interfaces ----

void CCommonFormView::OnInitialUpdate()
{
    if (m_bInitialized) return;
    CPageView::OnInitialUpdate();
    if (HWND host = HostWindow()) {
        ::SendMessageW(host, WM_REQUEST_INTERFACE, reqif::MessageBox,
                       reinterpret_cast<LPARAM>(&m_pMessageBox));
        ::SendMessageW(host, WM_REQUEST_INTERFACE, reqif::CommandLine,
                       reinterpret_cast<LPARAM>(&m_pCommandLine));
        ::SendMessageW(host, WM_REQUEST_INTERFACE, reqif::AppInfo, reinterpret_cast<LPARAM>(&m_pAppInfo));
        ::SendMessageW(host, WM_REQUEST_INTERFACE, reqif::ModelInfoAlias,
                       reinterpret_cast<LPARAM>(&m_pModelInfo));
    }
    SharedAppInfo* block = SharedInfo();
    if (block) {
        m_pPort = block->pPortLibrary;
        if (m_hostTexts.Open(std::u16string(block->szLangFolder), block->nLangId, kEnglishLangId) != -1)
            m_hostTexts.LoadSection(u"QV_UTILITY_APP");
    }
    if (LoadPageTexts() != -1) m_bInitialized = true;
}

int CCommonFormView::LoadPageTexts()
{
    SharedAppInfo* block = SharedInfo();
    const std::u16string folder = block ? std::u16string(block->szLangFolder) : std::u16string();
    const int r = m_pageTexts.Open(folder, block ? block->nLangId : kEnglishLangId, kEnglishLangId);
    if (r == -1) {
        ShowBox(m_hWnd, msgbox::kWarning, std::u16string(kLangNoticeClosing));
        CloseApplication();
        return r;
    }
    if (r == 1) {
        if (!m_bEnglishShown) {
            ShowBox(m_hWnd, msgbox::kWarning, std::u16string(kLangNoticeEnglish));
            m_bEnglishShown = true;
        }
        // Later readers open the English file directly.
        if (block) {
            block->nLangId = kEnglishLangId;
            std::memset(block->szLangId, 0, sizeof block->szLangId);
            std::memcpy(block->szLangId, u"0409", 4 * sizeof(char16_t));
        }
    }
    m_pageTexts.LoadSection(m_pageSection);
    return r;
}

void CCommonFormView::CloseApplication()
{
    if (HWND host = HostWindow()) ::PostMessageW(host, WM_CLOSE, 0, 0);
}

// ---- the page's data ----

int CCommonFormView::SetPluginDataOf(DWORD id0, BYTE* data, DWORD size)
{
    IPluginDataMgr* store = m_pController ? m_pController->GetPluginDataMgr() : nullptr;
    return store ? store->SetData(id0, data, size) : -1;
}

int CCommonFormView::SetPluginData(BYTE* data, DWORD size)
{
    return SetPluginDataOf(m_pController ? m_pController->PluginId() : 0, data, size);
}

int CCommonFormView::GetPluginDataOf(DWORD id0, BYTE* buffer, DWORD size)
{
    IPluginDataMgr* store = m_pController ? m_pController->GetPluginDataMgr() : nullptr;
    return store ? store->GetData(id0, buffer, size) : -1;
}

int CCommonFormView::GetPluginData(BYTE* buffer, DWORD size)
{
    return GetPluginDataOf(m_pController ? m_pController->PluginId() : 0, buffer, size);
}

void CCommonFormView::SetReconnectParameters(int tries1, int interval1, int tries2, int interval2)
{
    m_reconnect[0] = tries1;
    m_reconnect[1] = interval1;
    m_reconnect[2] = tries2;
    m_reconnect[3] = interval2;
}

// ---- sizing ----

void CCommonFormView::OnSize(UINT type, int cx, int cy) { OnSizeFit(type, cx, cy); }

void CCommonFormView::OnSizeFit(UINT type, int cx, int cy)
{
    CPageView::OnSize(type, cx, cy);
    CWnd* parent = GetParent();
    if (!IsWindowVisible() || !parent) return;
    RECT mine{}, area{};
    GetClientRect(&mine);
    parent->GetClientRect(&area);
    if (mine.right < area.right || mine.bottom < area.bottom)
        MoveWindow(area.left, area.top, area.right - area.left, area.bottom - area.top, FALSE);
    else
        MoveWindow(area.left, area.top, mine.right, mine.bottom, FALSE);
}

// ---- timings ----

namespace {
bool unitNameContains(const SharedAppInfo* block, std::u16string_view part)
{
    if (!block) return false;
    return std::u16string_view(block->portEntry.szInterfaceUnit).find(part) != std::u16string_view::npos;
}
}   // namespace

int CCommonFormView::GetApplyTiming(PageTiming* timing)
{
    if (!timing) return 0;
    const SharedAppInfo* block = SharedInfo();
    const bool slowNetwork = block && block->nInterfaceType == iftype::Net &&
        (unitNameContains(block, u"YQ-Z") || unitNameContains(block, u"Wi-Fi"));
    *timing = {slowNetwork ? 15000 : 1000, 30, 1000};
    return 1;
}

int CCommonFormView::GetWriteTiming(PageTiming* timing)
{
    if (!timing) return 0;
    *timing = {15000, 30, 2000};
    return 1;
}

// ---- the port object ----

bool CCommonFormView::PortLoaded() { return m_pPort && m_pPort->IsLoaded(); }
DWORD CCommonFormView::PortClose() { return m_pPort ? m_pPort->Close() : QVC_NOT_BOUND; }
DWORD CCommonFormView::PortOpen(DWORD mode) { return m_pPort ? m_pPort->Open(mode) : QVC_NOT_BOUND; }
DWORD CCommonFormView::PortInitialize()
{
    return m_pPort ? m_pPort->Initialize() : QVC_NOT_BOUND;
}
DWORD CCommonFormView::PortStatus(DWORD* status)
{
    return m_pPort ? m_pPort->GetStatus(status) : QVC_NOT_BOUND;
}

DWORD CCommonFormView::PortBind(const PortEntry& entry)
{
    if (!m_pPort) return QVC_NOT_BOUND;
    if (DWORD r = m_pPort->SetPort(&entry); r != 0) return r;
    PortEntry back{};
    return m_pPort->GetPort(&back);
}

DWORD CCommonFormView::PortCommunicationTest(PortEntry& entry)
{
    return m_pPort ? m_pPort->CommunicationTest(&entry) : QVC_NOT_BOUND;
}

DWORD CCommonFormView::ReopenPortMode(DWORD mode)
{
    PortClose();
    DWORD r = QVC_NOT_BOUND;
    for (DWORD i = 0; i < pageview::kReopenTries; ++i)
        if ((r = PortOpen(mode)) == 0) break;
    return r;
}

// ---- reconnecting after a restart ----

int CCommonFormView::ReopenPort()
{
    if (!m_pController) return pageview::NoController;
    SharedAppInfo* block = SharedInfo();
    PortClose();
    if (!block || !PortLoaded() || PortBind(block->portEntry) != 0) return pageview::PortNotBound;
    for (DWORD t = 0; t < pageview::kReopenTries; ++t) {
        if (t > 0) plat::sleepMs(pageview::kReopenPauseMs);
        if (PortOpen(1) == 0) return PortInitialize() == 0 ? 0 : pageview::PortNotBound;
    }
    std::u16string text;
    if (LookupLangText(m_hostTexts.m_mapMsg, pageview::kHostTextCommError, &text) != 0 || text.empty())
        text = pageview::kCommErrorText;
    CWnd* parent = GetParent();
    ShowBox(parent ? parent->m_hWnd : nullptr, msgbox::kWarning, text);
    return pageview::PortNotOpened;
}

int CCommonFormView::PollReady()
{
    const std::uint64_t start = plat::clock().nowMs();
    for (;;) {
        DWORD status = 0;
        if (PortStatus(&status) != 0) return pageview::NotReady;
        int state = -1;
        bool usable = false;
        if (HWND host = HostWindow())
            ::SendMessageW(host, WM_STATUS_READY, reinterpret_cast<WPARAM>(&state),
                           reinterpret_cast<LPARAM>(&usable));
        if (usable) return 1;
        if (plat::clock().nowMs() - start >= pageview::kPollReadyLimitMs) return pageview::NotReady;
        plat::sleepMs(pageview::kPollReadyEveryMs);
    }
}

int CCommonFormView::WaitForPrinterReturn()
{
    SharedAppInfo* block = SharedInfo();
    if (!block || !PortLoaded()) return pageview::PortNotBound;
    PortEntry entry = block->portEntry;
    PortClose();
    const std::uint64_t start = plat::clock().nowMs();
    auto answers = [&] { return PortCommunicationTest(entry) == 0; };
    auto waited = [&] { return plat::clock().nowMs() - start; };
    // The restart begins a moment after the command: first the printer goes away ...
    while (answers() && waited() < pageview::kGoneWaitMs) plat::sleepMs(pageview::kReturnPollMs);
    // ... then it answers again.
    int r = 1;
    while (!answers()) {
        if (waited() >= pageview::kReturnLimitMs) {
            r = pageview::NoAnswer;
            break;
        }
        plat::sleepMs(pageview::kReturnPollMs);
    }
    // Connected again as the host connects (bound, opened, initialised), in the mode its reading
    // holds the port: 1 for a port reached by its path, else 0.
    DWORD opened = PortBind(entry);
    if (opened == 0) opened = ReopenPortMode(entry.bUsePortPath == 1 ? 1 : 0);
    if (opened == 0) opened = PortInitialize();
    return r == 1 && opened != 0 ? pageview::PortNotOpened : r;
}

int CCommonFormView::WaitAndReconnect(CEngineCommCtrl::StepCallback callback, int from, int to)
{
    if (!m_pController) return pageview::NoRunner;
    PortClose();
    PageTiming timing{};
    if (!GetWriteTiming(&timing)) timing = {15000, 30, 2000};
    const int half = (to - from) / 2;
    const int rounds = timing.nWaitMs / static_cast<int>(pageview::kRestartRoundMs);
    for (int r = 0; r < rounds; ++r) {
        Step(callback, from + r * half / rounds);
        plat::sleepMs(pageview::kRestartRoundMs);
    }

    SharedAppInfo* block = SharedInfo();
    PortEntry entry{};
    if (block) entry = block->portEntry;
    const bool second = entry.bUsePortPath == 1;
    int tries = m_reconnect[second ? 2 : 0];
    int interval = m_reconnect[second ? 3 : 1];
    if (tries <= 0) tries = pageview::kDefaultReconnectTries;
    if (interval <= 0) interval = timing.nIntervalMs;
    const int steps = timing.nSteps > 0 ? timing.nSteps : 1;

    for (int t = 0; t < tries; ++t) {
        if (PortLoaded() && PortCommunicationTest(entry) == 0) {
            const int r = ReopenPort();
            if (r == pageview::PortNotOpened) return r;
            return PollReady();
        }
        Step(callback, from + half + t * half / steps);
        plat::sleepMs(static_cast<std::uint32_t>(interval));
    }
    return pageview::NoAnswer;
}
