#include "utility/frame/BaseFormView.h"

#include "utility/include/HostMessages.h"
#include "utility/include/IEngineManagerFaces.h"
#include "utility/include/IRequestApp.h"
#include "utility/include/SharedAppInfo.h"

#include "platform/base/Clock.h"
#include "platform/window/Window.h"

#include <cstring>

namespace basewait {

DWORD RestartWaitMs(int interfaceType, bool quick)
{
    if (quick) return kQuickRestartMs;
    return interfaceType >= iftype::Com && interfaceType <= iftype::Bt ? 20000 : 10000;
}

DWORD PortWaitMs(int interfaceType, bool quick)
{
    if (quick) return kQuickPortMs;
    switch (interfaceType) {
    case iftype::Com:
    case iftype::Lpt:
    case iftype::Usb: return kPortBaseMs + 13000;
    case iftype::Net: return kPortBaseMs + 90000;
    case iftype::Bt: return kPortBaseMs + 20000;
    default: return kPortBaseMs + 10000;
    }
}

}   // namespace basewait

CBaseFormView::CBaseFormView(const plat::ui::DialogTemplate& dialog, std::u16string pageSection)
    : CCommonFormView(dialog, std::move(pageSection), RunnerCopy::Host)
{}

CBaseFormView::~CBaseFormView() { ReleaseManagers(); }

void CBaseFormView::OnInitialUpdate()
{
    CCommonFormView::OnInitialUpdate();
    m_pBlock = SharedInfo();
    m_hFrame = HostWindow();
    AcquireManagers();
}

int CBaseFormView::AcquireManagers()
{
    IEngineManager* engines = nullptr;
    if (m_hFrame)
        ::SendMessageW(m_hFrame, WM_REQUEST_INTERFACE, reqif::EngineManager,
                       reinterpret_cast<LPARAM>(&engines));
    if (!engines) return basewait::NoManager;
    void* face = nullptr;
    if (!m_pDeviceInfo) {
        if (engines->GetManager(enginetype::DeviceInfo, &face) != 0 || !face) return basewait::NoManager;
        m_pDeviceInfo = static_cast<IDeviceInfoManager*>(face);
    }
    if (!m_pCustomizeValue) {
        face = nullptr;
        if (engines->GetManager(enginetype::CustomizeValue, &face) != 0 || !face) return basewait::NoManager;
        m_pCustomizeValue = static_cast<ICustomizeValueManager*>(face);
    }
    return 1;
}

void CBaseFormView::ReleaseManagers()
{
    if (!m_pDeviceInfo && !m_pCustomizeValue) return;
    IEngineManager* engines = nullptr;
    if (m_hFrame && IsWindow(m_hFrame))
        ::SendMessageW(m_hFrame, WM_REQUEST_INTERFACE, reqif::EngineManager,
                       reinterpret_cast<LPARAM>(&engines));
    if (engines) {
        if (m_pDeviceInfo) engines->ReleaseManager(enginetype::DeviceInfo);
        if (m_pCustomizeValue) engines->ReleaseManager(enginetype::CustomizeValue);
    }
    m_pDeviceInfo = nullptr;
    m_pCustomizeValue = nullptr;
}

int CBaseFormView::SendRequest(void* context, HWND owner)
{
    int r = BeforeSend();
    if (r == 1) {
        ReopenPort();
        r = runner::NotAvailable;
        if (context && owner && m_pRoutine) {
            m_runner.m_pThreadProc = m_pRoutine;
            r = m_runner.Execute(CommRequest{
                this, reinterpret_cast<WPARAM>(owner), reinterpret_cast<LPARAM>(context), 1, {0, 0}});
        }
    }
    const int after = AfterSend(r);
    return r == 1 ? after : r;
}

void CBaseFormView::WaitForRestart(CEngineCommCtrl::StepCallback callback, bool quick)
{
    PortClose();
    const int total =
        static_cast<int>(basewait::RestartWaitMs(m_pBlock ? m_pBlock->nInterfaceType : 0, quick));
    const int rounds = total / static_cast<int>(basewait::kRoundMs);
    for (int k = 0; k < rounds; ++k) {
        Step(callback, 50 + k * 10 / rounds);
        plat::sleepMs(basewait::kRoundMs);
    }
}

int CBaseFormView::WaitForPort(CEngineCommCtrl::StepCallback callback, bool quick)
{
    const DWORD limit = basewait::PortWaitMs(m_pBlock ? m_pBlock->nInterfaceType : 0, quick);
    const int tries = static_cast<int>(limit / basewait::kRoundMs);
    const std::uint64_t start = plat::clock().nowMs();
    for (int k = 1;; ++k) {
        PortEntry entry{};
        if (m_pBlock) entry = m_pBlock->portEntry;
        if (PortLoaded() && PortCommunicationTest(entry) == 0) {
            const int r = ReopenAfterRestart();
            return r != 1 ? r : PollReady();
        }
        Step(callback, 60 + k * 15 / tries);
        if (plat::clock().nowMs() - start >= limit) return pageview::NoAnswer;
        plat::sleepMs(basewait::kRoundMs);
    }
}

int CBaseFormView::WaitForFormatDone(CEngineCommCtrl::StepCallback callback)
{
    const std::uint64_t start = plat::clock().nowMs();
    int last = basewait::NoManager;
    for (int k = 1; m_pDeviceInfo; ++k) {
        last = m_pDeviceInfo->Load();
        if (last == 1) {
            char type[256] = {};
            if (m_pDeviceInfo->GetValue("FormatInfo/Type", type, sizeof type) != 1 ||
                std::strcmp(type, "Past") != 0)
                return last;
        } else if (last == pageview::NotReady) {
            ReopenAfterRestart();
        }
        Step(callback, 75 + k / 8);
        if (plat::clock().nowMs() - start >= basewait::kFormatLimitMs) return last;
        plat::sleepMs(basewait::kRoundMs);
    }
    return last;
}

int CBaseFormView::ReopenAfterRestart()
{
    if (!PortLoaded()) return basewait::NoPortLibrary;
    PortClose();
    if (!m_pBlock || PortBind(m_pBlock->portEntry) != 0) return pageview::PortNotBound;
    for (DWORD t = 0; t < pageview::kReopenTries; ++t) {
        if (t > 0) plat::sleepMs(pageview::kReopenPauseMs);
        if (PortOpen(1) == 0) return PortInitialize() == 0 ? 1 : pageview::PortNotBound;
    }
    return pageview::PortNotOpened;
}
