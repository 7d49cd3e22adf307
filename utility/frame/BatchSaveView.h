// The hidden page that writes the pending settings of every page plug-in in one request: it drives
// the pages through their batch function codes, puts the printer into its setting mode, sends the
// request and waits for the restart where the model asks for one.
#pragma once

#include "utility/frame/BaseFormView.h"
#include "utility/frame/MenuDLLProc.h"

#include "pagekit/FormViewCtrl.h"

#include <atomic>

constexpr UINT IDD_BATCH_SAVE = 7010;
constexpr UINT IDC_BATCH_SAVE_BUTTON = 1026;

namespace batchsave {
constexpr int NotReady = -6001;   // the port did not open again, or the printer is busy
constexpr int SettingModeFailed = -6500;
constexpr int Reconnect = -73;   // the request changed the printer's network identity
constexpr int NoPrinter = -64;   // the printer did not answer
constexpr int NoAnswer = -66;
constexpr int FormatFailed = -72;   // the printer did not come back from formatting
constexpr DWORD kModeInLimitMs = 19999;
constexpr DWORD kModeInPauseMs = 1000;
constexpr int kCustomizeTries = 5;
constexpr int kRestartSteps = 45;   // one-second steps from 50 to 94
constexpr char16_t kCertRenewLibrary[] = u"CertRenewPage.dll";

// The batch-save band's and the hidden page's dialog.
const plat::ui::DialogTemplate& Template();

// Every taking-part entry in list order with (code, argument): the first answer other than 1 and
// -9995 is returned, else 1.
int CallAll(const MenuItemList* items, int code, INT_PTR argument);
}   // namespace batchsave

class CBatchSaveView : public CBaseFormView {
public:
    CBatchSaveView();

    // -5000 for a null list; else the request's result.
    virtual int BatchSave(const MenuItemList* items);
    // On the runner's worker; progress through callback.
    virtual int RunBatchSave(CEngineCommCtrl::StepCallback callback);
    int CertRenewFlag() const { return m_nCertRenew.load(); }

    // The runner's thread procedure: the view is the job parameter.
    static DWORD BatchJob(void* view);

protected:
    // The setting mode's engine calls, one place each (a test view scripts them). 0 without the
    // manager.
    virtual int DeviceModeIn();
    virtual int DeviceModeOut();
    virtual int DeviceSetInfo(int value);
    virtual int CustomizeModeIn();
    virtual int CustomizeModeOut();
    virtual bool HasRebootCheck();
    // The pages' calls, the port's and the waits after the request (a test view replaces them).
    virtual int CallAll(int code, INT_PTR argument) { return batchsave::CallAll(m_pItems, code, argument); }
    virtual int Reopen() { return ReopenAfterRestart(); }
    virtual int WaitAfterRestart(CEngineCommCtrl::StepCallback callback);

    const MenuItemList* m_pItems = nullptr;
    std::atomic<int> m_nCertRenew{0};

private:
    int EnterAndSend(CEngineCommCtrl::StepCallback callback, bool* entered);
};

class CBatchSaveViewCtrl : public CFormViewCtrl {
public:
    CBatchSaveViewCtrl() : CFormViewCtrl(0) {}
    void CreateViews() override { AddView(new CBatchSaveView); }
    CBatchSaveView* View() const;
};
