/*
 * Provides the common course of a settings page that works through two engine managers, one for
 * device information and one for customize values. The managers are borrowed from the host by
 * window message and given back by ReleaseEngineManagers. Reading goes from ReadFromPrinter to
 * LoadSettings and ShowSettings. Writing starts in ApplySettings, which hands the work to the
 * runner; WriteSettings then builds the request, sends it, waits for the restart and loads the
 * data again. StoreSettings builds the request without sending it to the printer.
 */
#include "pagekit/QVJSONFormView.h"

#include "pagekit/FormViewCtrl.h"
#include "utility/include/HostMessages.h"
#include "utility/include/ICommandLineInfo.h"
#include "utility/include/IEngineManagerFaces.h"
#include "utility/include/ILocalizeManager.h"
#include "utility/include/IMessageBox.h"
#include "utility/include/IRequestApp.h"
#include "utility/include/PageContract.h"
#include "utility/include/SharedAppInfo.h"

#include "platform/base/Clock.h"
#include "platform/window/Window.h"

IMPLEMENT_DYNAMIC(CQVJSONFormView, CCommonFormView)

CQVJSONFormView::CQVJSONFormView(UINT templateId, std::u16string pageSection)
    : CCommonFormView(templateId, std::move(pageSection))
{}

CQVJSONFormView::CQVJSONFormView(const plat::ui::DialogTemplate& dialog, std::u16string pageSection)
    : CCommonFormView(dialog, std::move(pageSection))
{}

CQVJSONFormView::~CQVJSONFormView()
{
    // The host is asked again only while an interface is still held.
    if (m_pDeviceInfo || m_pCustomizeValue) ReleaseEngineManagers();
}

// ---- the host's managers ----

IEngineManager* CQVJSONFormView::RequestEngineManager(LRESULT* result)
{
    // The host writes the pointer through lParam while SendMessageW waits, so a local variable is
    // enough. Without a host window the manager is null and the result 0.
    IEngineManager* manager = nullptr;
    HWND host = HostWindow();
    const LRESULT r = host
        ? ::SendMessageW(host, WM_REQUEST_INTERFACE, reqif::EngineManager, reinterpret_cast<LPARAM>(&manager))
        : 0;
    if (result) *result = r;
    return manager;
}

// Can be called repeatedly: it fetches just the interfaces that are still null. If the second one
// fails, the first is kept and the next call tries only the missing one.
int CQVJSONFormView::AcquireEngineManagers()
{
    IEngineManager* engines = RequestEngineManager();
    if (!engines) return jsonview::NoManager;
    if (!m_pDeviceInfo) {
        void* face = nullptr;
        if (engines->GetManager(enginetype::DeviceInfo, &face) != 0 || !face) return jsonview::NoManager;
        m_pDeviceInfo = static_cast<IDeviceInfoManager*>(face);
    }
    if (!m_pCustomizeValue) {
        void* face = nullptr;
        if (engines->GetManager(enginetype::CustomizeValue, &face) != 0 || !face) return jsonview::NoManager;
        m_pCustomizeValue = static_cast<ICustomizeValueManager*>(face);
    }
    return 1;
}

int CQVJSONFormView::ReleaseEngineManagers()
{
    LRESULT asked = 0;
    IEngineManager* engines = RequestEngineManager(&asked);
    // Without the engine manager nothing is released and both pointers stay set, so a later call
    // can try again. The host's own answer is returned.
    if (!engines) return static_cast<int>(asked);
    int r = 0;
    if (m_pDeviceInfo) {
        r = engines->ReleaseManager(enginetype::DeviceInfo);
        m_pDeviceInfo = nullptr;
    }
    if (m_pCustomizeValue) {
        r = engines->ReleaseManager(enginetype::CustomizeValue);
        m_pCustomizeValue = nullptr;
    }
    return r;
}

int CQVJSONFormView::GetHostStatus(int* state)
{
    // Without a host window the state is left as it was, so the caller must set it beforehand.
    if (HWND host = HostWindow()) ::SendMessageW(host, WM_STATUS_QUERY, reinterpret_cast<WPARAM>(state), 0);
    return 1;
}

bool CQVJSONFormView::IsPrinterUnusable()
{
    // Starting from -1 makes a host that is gone or does not fill in the state count as an
    // unusable printer.
    int state = -1;
    GetHostStatus(&state);
    return state == 1 || state == 16 || state == -1;
}

void CQVJSONFormView::MarkHostModified()
{
    if (HWND host = HostWindow()) ::SendMessageW(host, WM_BATCH_SET_MODIFIED, 0, 0);
}

// ---- reading ----

void CQVJSONFormView::OnInitialUpdate()
{
    CCommonFormView::OnInitialUpdate();
    m_pSharedInfo = SharedInfo();
    // The result is not needed here, because ReadPrinterSettings and BackupSettings ask again for
    // whatever is missing.
    AcquireEngineManagers();
    if (m_pSharedInfo &&
        m_commonTexts.Open(std::u16string(m_pSharedInfo->szLangFolder), m_pSharedInfo->nLangId,
                           kEnglishLangId) != -1)
        m_commonTexts.LoadSection(u"QV_COMMON_STRING");
}

// A result of 1 does not prove that data was read: it is also given when the data is already
// loaded and when the printer is unusable.
int CQVJSONFormView::ReadFromPrinter()
{
    if (!m_pDeviceInfo) return jsonview::NoManager;
    if (m_pDeviceInfo->IsLoad()) return 1;
    if (IsPrinterUnusable()) return 1;
    // The flag becomes 1 for USB, Bluetooth and a network printer whose interface unit is not
    // YQ-Z96; other types, and a missing shared block, leave it 0. It must be set before Load.
    BYTE option = 0;
    if (m_pSharedInfo) {
        const int type = m_pSharedInfo->nInterfaceType;
        if (type == iftype::Usb || type == iftype::Bt) option = 1;
        if (type == iftype::Net && std::u16string_view(m_pSharedInfo->portEntry.szInterfaceUnit) != u"YQ-Z96")
            option = 1;
    }
    m_pDeviceInfo->SetLoadFlag(option);
    return m_pDeviceInfo->Load();
}

int CQVJSONFormView::ReadPrinterSettings()
{
    m_pSharedInfo = SharedInfo();
    AcquireEngineManagers();
    const int r = ReadFromPrinter();
    // The page loads its settings even when the read failed; the caller still gets the result of
    // the read.
    BeforeLoad();
    LoadSettings();
    return r;
}

int CQVJSONFormView::HasChanges()
{
    // Collecting comes first so that IsModified judges the current settings. The call therefore
    // changes the page's collected data and is not a mere query.
    CollectSettings();
    return IsModified();
}

void CQVJSONFormView::OnActivatePage()
{
    CCommonFormView::OnActivatePage();
    const int mode = m_pCommandLine ? m_pCommandLine->GetMode() : cmdline::kModeNormal;
    // Reads only when the data is not loaded yet, the printer is usable and the run mode is
    // neither of the two excluded ones. The port mode is switched on just around that read, while
    // loading and showing follow in every case.
    if (mode != runmode::Reserved4 && mode != runmode::FileCert && m_pDeviceInfo &&
        !m_pDeviceInfo->IsLoad() && !IsPrinterUnusable()) {
        ReopenPortMode(1);
        ReadFromPrinter();
        ReopenPortMode(0);
    }
    LoadSettings();
    ShowSettings();
}

// ---- writing ----

int CQVJSONFormView::StoreSettings()
{
    if (int r = CheckAccess(); r != 1) return r;
    CollectSettings();
    // The argument 0 marks a request that is stored, against the 1 in WriteSettings. The settings
    // are committed and the host is marked whatever the build returned; its result goes to the
    // caller.
    const int s = BuildRequest(0);
    CommitSettings();
    MarkHostModified();
    return s;
}

int CQVJSONFormView::ApplySettings()
{
    int r = CheckAccess();
    // Nothing to write counts as success here, whereas StoreSettings passes that code on
    // unchanged.
    if (r == jsonview::NothingToWrite) return 1;
    if (r != 1) return r;
    PrepareWrite();
    ReopenPortMode(1);
    if (m_runner.m_pThreadProc)
        r = m_runner.Execute(CommRequest{
            this, reinterpret_cast<WPARAM>(&m_runner), reinterpret_cast<LPARAM>(this), 0, {0, 0}});
    else
        r = runner::NotAvailable;
    // The port mode goes back before the error box opens, on success and failure alike, so it is
    // not held while the box waits for an answer.
    ReopenPortMode(0);
    ReportWriteError(r);
    // Only a successful write reloads the page and makes the loaded values the new committed
    // state; after a failure the page keeps what it shows.
    if (r == 1) {
        LoadSettings();
        ShowSettings();
        CommitSettings();
    }
    return r;
}

// Gives 1 without a box for success and for nothing to write; otherwise the return value is the
// user's answer to the warning.
int CQVJSONFormView::ReportWriteError(int result)
{
    if (result == 1 || result == jsonview::NothingToWrite) return 1;
    std::u16string text;
    LookupLangText(m_commonTexts.m_mapMsg, jsonview::kCommonTextWriteError, &text);
    return ShowBox(m_hWnd, msgbox::kWarning, text);
}

int CQVJSONFormView::GetWriteTiming(PageTiming* timing)
{
    if (!timing) return 0;
    const int type = m_pSharedInfo ? m_pSharedInfo->nInterfaceType : 0;
    if (type >= iftype::Com && type <= iftype::Bt)
        *timing = {20000, type == iftype::Net ? 40 : 35, 500};
    else
        *timing = {10000, 30, 500};
    return 1;
}

// Progress moves from one bound to the other. For 30 to 40 the steps are 30, 33, 35, 38 and 40;
// multiplying before dividing keeps small spans from rounding to zero.
int CQVJSONFormView::SendRequest(CEngineCommCtrl::StepCallback callback, int from, int to)
{
    const int span = to - from;
    Step(callback, from);
    if (!m_pDeviceInfo || !m_pCustomizeValue) return jsonview::NoManager;
    int r = m_pDeviceInfo->ModeIn();
    // The printer has one setting mode: entered by the first ModeIn, ended by one ModeOut. A
    // ModeOut without it would restart the printer for nothing.
    const bool entered = r == 1;
    if (entered) {
        Step(callback, from + span * 3 / 10);
        r = m_pCustomizeValue->ModeIn();
        if (r == 1) {
            Step(callback, from + span * 5 / 10);
            r = m_pDeviceInfo->SetDeviceInfo(1);
        }
    }
    Step(callback, from + span * 8 / 10);
    // Runs even when the customize manager's own ModeIn or SetDeviceInfo failed, because the
    // device manager has already entered the mode. r keeps the earlier result.
    if (entered) m_pCustomizeValue->ModeOut();
    Step(callback, to);
    return r;
}

int CQVJSONFormView::WaitForRestart(CEngineCommCtrl::StepCallback callback, int from, int to)
{
    const int r = WaitAndReconnect(callback, from, to);
    if (r != 1) return r;
    Step(callback, to);
    return 1;
}

// Shares out the progress bar: up to 30 for building, 30 to 40 for sending, 40 to 80 for the
// restart and 80 to 100 for loading again. A failed stage skips the later ones, and its code is
// returned.
int CQVJSONFormView::WriteSettings(CEngineCommCtrl::StepCallback callback)
{
    Step(callback, 10);
    CollectSettings();
    int r = BuildRequest(1);
    if (r == 1) {
        Step(callback, 30);
        const int s = SendRequest(callback, 30, 40);
        // A request that did not reach the printer made it restart for nothing: no wait.
        r = s == 1 ? WaitForRestart(callback, 40, 80) : s;
        if (r == 1) {
            PageTiming timing{};
            if (!GetApplyTiming(&timing)) timing = {1000, 30, 1000};
            // At least one step, so that the division below is never by zero and one load is
            // tried.
            const int steps = timing.nSteps > 0 ? timing.nSteps : 1;
            const std::uint64_t start = plat::clock().nowMs();
            r = s;
            for (int n = 1; n <= steps; ++n) {
                if (m_pDeviceInfo && m_pDeviceInfo->Load() == 1) {
                    r = s == 1 ? AfterWrite() : s;
                    break;
                }
                // With 30 steps the 15th failed load shows 80 + 300 / 30 = 90.
                Step(callback, 80 + 20 * n / steps);
                // The time is checked after a failed load, so a load that succeeds late still
                // counts.
                if (plat::clock().nowMs() - start > jsonview::kReloadLimitMs) {
                    r = pageview::NotReady;
                    break;
                }
                plat::sleepMs(static_cast<std::uint32_t>(timing.nIntervalMs));
            }
        }
    }
    Step(callback, 100);
    // The host's modified mark, set by MarkHostModified, is cleared only after a successful write.
    if (r == 1)
        if (HWND host = HostWindow()) ::SendMessageW(host, WM_BATCH_CLEAR_MODIFIED, 0, 0);
    return r;
}

// ---- backup and batch save ----

int CQVJSONFormView::BackupSettings(INT_PTR)
{
    AcquireEngineManagers();
    return 1;
}

// Invalid input is refused before anything is collected, and an unchanged page gives 1 without
// building a request.
int CQVJSONFormView::CheckAndStore()
{
    if (!IsValid()) return jsonview::NotValid;
    return HasChanges() ? StoreSettings() : 1;
}

int CQVJSONFormView::FinishBatchSave(INT_PTR)
{
    LoadSettings();
    return 1;
}

// Returns whether the code was handled; the page's result goes into answer. A null view, a view of
// another class or an unknown code gives false and leaves answer untouched, so the caller can try
// elsewhere.
bool CQVJSONFormView::AnswerBatchCode(CPageView* view, int code, int* answer)
{
    auto* settings = dynamic_cast<CQVJSONFormView*>(view);
    if (!settings || !answer) return false;
    switch (code) {
    case pagefn::BatchBuild: *answer = settings->BuildBatchRequest(); return true;
    case pagefn::TakesPartInBatch: *answer = 1; return true;
    case pagefn::BatchRefresh: *answer = settings->FinishBatchSave(0); return true;
    case pagefn::SaveIfChanged: *answer = settings->CheckAndStore(); return true;
    default: return false;
    }
}
