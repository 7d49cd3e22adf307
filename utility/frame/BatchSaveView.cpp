#include "utility/frame/BatchSaveView.h"

#include "utility/include/IEngineManagerFaces.h"
#include "utility/include/IModelInfo.h"
#include "utility/include/PageContract.h"

#include "platform/base/Clock.h"
#include "platform/ui/Resources.h"

namespace batchsave {

const plat::ui::DialogTemplate& Template()
{
    static const plat::ui::DialogTemplate t = [] {
        plat::ui::DialogTemplate d;
        d.id = IDD_BATCH_SAVE;
        d.cx = 460;
        d.cy = 24;
        d.style = WS_CHILD;
        d.items = {
            plat::ui::DialogItem{IDC_BATCH_SAVE_BUTTON, plat::ui::ControlKind::PushButton, u"Save All", 380,
                                 6, 72, 14},
        };
        return d;
    }();
    return t;
}

int CallAll(const MenuItemList* items, int code, INT_PTR argument)
{
    if (!items) return pageresult::Done;
    for (const auto& item : *items) {
        if (!item || !item->IsBound() || !item->m_proc.m_pCallFunction) continue;
        const int r = item->CallFunction(code, argument);
        if (classifyBatchAnswer(r) == BatchAnswer::Stop) return r;
    }
    return pageresult::Done;
}

}   // namespace batchsave

namespace {
const plat::ui::ResourceRegistration kResources(plat::ui::thisModule(), {batchsave::Template()});
}   // namespace

CBatchSaveView::CBatchSaveView() : CBaseFormView(batchsave::Template(), u"UTIL_BATCH_SAVE_VIEW") {}

int CBatchSaveView::BatchSave(const MenuItemList* items)
{
    if (!items) return pageresult::InvalidInput;
    m_pItems = items;
    SetRequestRoutine(&CBatchSaveView::BatchJob);
    const int r = SendRequest(this, m_hWnd);
    m_pItems = nullptr;
    return r;
}

DWORD CBatchSaveView::BatchJob(void* view)
{
    auto* v = static_cast<CBatchSaveView*>(view);
    return static_cast<DWORD>(v ? v->RunBatchSave(v->m_runner.m_pStepCallback) : pageresult::InvalidInput);
}

int CBatchSaveView::DeviceModeIn() { return m_pDeviceInfo ? m_pDeviceInfo->ModeIn() : 0; }
int CBatchSaveView::DeviceModeOut() { return m_pDeviceInfo ? m_pDeviceInfo->ModeOut() : 0; }
int CBatchSaveView::DeviceSetInfo(int value)
{
    return m_pDeviceInfo ? m_pDeviceInfo->SetDeviceInfo(value) : 0;
}
int CBatchSaveView::CustomizeModeIn() { return m_pCustomizeValue ? m_pCustomizeValue->ModeIn() : 0; }
int CBatchSaveView::CustomizeModeOut() { return m_pCustomizeValue ? m_pCustomizeValue->ModeOut() : 0; }
bool CBatchSaveView::HasRebootCheck() { return m_pModelInfo && m_pModelInfo->Exists("Support/RebootCheck"); }

int CBatchSaveView::RunBatchSave(CEngineCommCtrl::StepCallback callback)
{
    // The certificate-renewal page's answer decides whether the program ends after the report.
    int renew = 0;
    if (m_pItems)
        for (const auto& item : *m_pItems)
            if (item && item->IsBound() && item->GetDllName() == batchsave::kCertRenewLibrary) {
                renew = item->CallFunction(pagefn::CertRenew, 0);
                break;
            }
    m_nCertRenew = renew;

    if (Reopen() != 1) return batchsave::NotReady;
    int r = CallAll(pagefn::BatchBuild, 1);
    if (r != 1) return r;
    Step(callback, 10);

    // From here on every exit leaves the setting mode it entered and lets the pages refresh.
    bool entered = false;
    r = CallAll(pagefn::BatchStep33, 1);
    if (r == 1) r = EnterAndSend(callback, &entered);
    if (entered) CustomizeModeOut();

    if (r == 1 && m_nCertRenew.load() != 1 && HasRebootCheck()) r = WaitAfterRestart(callback);
    CallAll(pagefn::BatchRefresh, r);
    Step(callback, 100);
    return r;
}

int CBatchSaveView::EnterAndSend(CEngineCommCtrl::StepCallback callback, bool* entered)
{
    const std::uint64_t start = plat::clock().nowMs();
    for (;;) {
        const int r = DeviceModeIn();
        if (r == 1) break;
        if (r != batchsave::NotReady || plat::clock().nowMs() - start > batchsave::kModeInLimitMs)
            return batchsave::SettingModeFailed;
        plat::sleepMs(batchsave::kModeInPauseMs);
        Step(callback, 10 + static_cast<int>((plat::clock().nowMs() - start) / 1000));
    }
    int r = 0;
    for (int k = 0; k < batchsave::kCustomizeTries && r != 1; ++k) r = CustomizeModeIn();
    if (r != 1) {
        // The device-information engine entered the printer's one setting mode: one OUT ends it.
        DeviceModeOut();
        return batchsave::SettingModeFailed;
    }
    *entered = true;
    Step(callback, 30);
    r = CallAll(pagefn::BatchStep36, 1);
    if (r == 1) r = DeviceSetInfo(1);
    if (r == 1) r = CallAll(pagefn::BatchStep37, r);
    if (r == 1) {
        Step(callback, 40);
        r = CallAll(pagefn::BatchStep34, 1);
    }
    if (r == 1) Step(callback, 50);
    return r;
}

int CBatchSaveView::WaitAfterRestart(CEngineCommCtrl::StepCallback callback)
{
    for (int k = 0; k < batchsave::kRestartSteps; ++k) {
        Step(callback, 50 + k);
        plat::sleepMs(1000);
    }
    WaitForRestart(callback, true);
    int r = WaitForPort(callback, true);
    if (r == 1) r = CallAll(pagefn::BatchStep51, 1);
    if (r == 1) {
        r = WaitForFormatDone(callback);
        if (r == batchsave::NoPrinter) r = batchsave::FormatFailed;
    }
    return r;
}

CBatchSaveView* CBatchSaveViewCtrl::View() const
{
    return Views().empty() ? nullptr : static_cast<CBatchSaveView*>(Views().front());
}
