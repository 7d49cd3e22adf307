// The base view of the pages whose settings live in the printer: read and written through the
// host's device-information manager (the settings data by slash keys) and customize-value manager
// (the printer's setting mode). The page implements IQVSetting; the controller serves the host's
// backup and batch-save codes through IBackup and IBatchSave.
#pragma once

#include "pagekit/CommonFormView.h"
#include "pagekit/QVSetting.h"

class IEngineManager;
class IDeviceInfoManager;
class ICustomizeValueManager;

namespace jsonview {
constexpr int NoManager = -5002;           // the engine manager or one of the two managers
constexpr int NotValid = -5000;            // batch save of a page whose input is not valid
constexpr int NothingToWrite = 100;        // CheckAccess: the page has nothing to write
constexpr int kCommonTextWriteError = 1;   // message of "QV_COMMON_STRING"
constexpr DWORD kReloadLimitMs = 60000;
}   // namespace jsonview

class CQVJSONFormView : public CCommonFormView, public IQVSetting, public IBackup, public IBatchSave {
    DECLARE_DYNAMIC(CQVJSONFormView)
public:
    CQVJSONFormView(UINT templateId, std::u16string pageSection);
    CQVJSONFormView(const plat::ui::DialogTemplate& dialog, std::u16string pageSection);
    ~CQVJSONFormView() override;

    // CCommonFormView
    void OnInitialUpdate() override;
    int ReadPrinterSettings() override;
    int HasChanges() override;
    bool CanLeavePage() override { return IsValid(); }
    int ApplySettings() override;
    int StoreSettings() override;
    void OnActivatePage() override;
    int GetWriteTiming(PageTiming* timing) override;

    virtual bool IsPrinterUnusable();
    virtual int AcquireEngineManagers();
    virtual int ReleaseEngineManagers();
    virtual int ReadFromPrinter();
    // The job body of a single-page write, on a runner's worker.
    virtual int WriteSettings(CEngineCommCtrl::StepCallback callback);
    virtual int SendRequest(CEngineCommCtrl::StepCallback callback, int from, int to);
    virtual int WaitForRestart(CEngineCommCtrl::StepCallback callback, int from, int to);
    virtual int GetHostStatus(int* state);
    virtual void MarkHostModified();
    virtual void PrepareWrite() {}
    virtual int ReportWriteError(int result);

    // IBackup and IBatchSave
    int BackupSettings(INT_PTR) override;
    int BuildBatchRequest() override { return BuildRequest(1); }
    int CheckAndStore() override;
    int FinishBatchSave(INT_PTR) override;

    // The answer of a page controller to the host's batch-save codes 32 (build), 35 (takes part)
    // and 48 (show again) for its shown view; false when the code is not one of them or the view
    // is not a settings view.
    static bool AnswerBatchCode(CPageView* view, int code, int* answer);

    IDeviceInfoManager* DeviceInfo() const { return m_pDeviceInfo; }
    ICustomizeValueManager* CustomizeValues() const { return m_pCustomizeValue; }
    const CLangResMgr& CommonTexts() const { return m_commonTexts; }

protected:
    IEngineManager* RequestEngineManager(LRESULT* result = nullptr);

    IDeviceInfoManager* m_pDeviceInfo = nullptr;
    ICustomizeValueManager* m_pCustomizeValue = nullptr;
    SharedAppInfo* m_pSharedInfo = nullptr;
    CLangResMgr m_commonTexts;
};
