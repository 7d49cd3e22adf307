// The operation-check page: rows of print-test and device-test buttons, each run by a tester on the
// request runner's worker while the host shows its communication dialog.
#pragma once

#include "pages/OpCheckPage/DeviceTesters.h"
#include "pages/OpCheckPage/PrintTesters.h"

#include "pagekit/CommonFormView.h"
#include "pagekit/LaterPageCtrl.h"

#include <memory>
#include <vector>

class IEngineManager;

namespace opcheck {

constexpr UINT IDD_OPERATION_CHECK = 8;
constexpr int IDC_PRINT_FRAME = 10001;
constexpr int IDC_OUTPUT_LABEL = 6000;
constexpr int IDC_OUTPUT = 6001;
constexpr int IDC_PRINT_TEST_FIRST = 6101;
constexpr int kPrintButtons = 3;
constexpr int IDC_DRIVER_FRAME = 10002;
constexpr int IDC_DRIVER_LABEL = 10003;
constexpr int IDC_DRIVER = 5001;
constexpr int IDC_DRIVER_TEST = 5011;
constexpr int IDC_DEVICE_FRAME = 10019;
constexpr int IDC_DEVICE_TEST_FIRST = 6201;
constexpr int kDeviceButtons = 6;   // one per device tester kind
// Language combos of the page section: the print tests and the device tests.
constexpr int kPrintTestList = 100;
constexpr int kDeviceTestList = 200;
// Page messages (section QVURUNTST_DLL, MSG).
constexpr int kMsgFirstTestDone = 0, kMsgFirstTestFailed = 1, kMsgFailed = 2, kMsgPrinted = 4,
              kMsgOtherModel = 6, kMsgDeviceTestDone = 13, kMsgPrinterStopped = 102, kMsgNotReady = 103;
constexpr DWORD kPaperBlockId = 0x10005;
constexpr DWORD kPaperBlockSize = 360;
constexpr DWORD kAfterDeviceTestMs = 2000;

plat::ui::DialogTemplate PageTemplate();

// The list of (kind, button text) of the device tests: the model's "OperationTest/DeviceTest"
// numbers with the texts of combo 200 at those positions, else combo 200's items and their data.
std::vector<std::pair<int, std::u16string>> DeviceTestList(IModelInfoManager* model,
                                                           const CLangResMgr& texts);

class COperationCheckView : public CCommonFormView {
public:
    COperationCheckView();
    ~COperationCheckView() override;

    void OnInitialUpdate() override;
    void OnActivatePage() override;
    void OnPrintTest(int controlId);
    void OnDeviceTest(int controlId);
    void OnFirstDeviceTest();
    void OnOutputChange() {}
    void EnableControls(bool on);
    bool IsUnitSupported(int unit);

    int RunPrintTester(IPrintTester* tester);
    int RunDeviceTester(IDeviceTester* tester);

    const std::vector<std::unique_ptr<IPrintTester>>& PrintTesters() const { return m_printTesters; }
    const std::vector<std::unique_ptr<IDeviceTester>>& DeviceTesters() const { return m_deviceTesters; }
    IDeviceInfoManager* DeviceInfo() const { return m_pDeviceInfo; }

protected:
    int AcquireManagers();
    void ReleaseManagers();
    void SetupPrintTests();
    void SetupDeviceTests();
    void ShowInformation(int id);
    void ShowWarning(int id);
    IEngineManager* EngineManager();
    void ReadPaper(int& paper, int& emulation);

private:
    std::vector<std::unique_ptr<IPrintTester>> m_printTesters;
    std::vector<std::unique_ptr<IDeviceTester>> m_deviceTesters;
    IDeviceInfoManager* m_pDeviceInfo = nullptr;
    IPrinterTestManager* m_pPrinterTest = nullptr;
    SharedAppInfo* m_pShared = nullptr;
    bool m_bBuilt = false;
};

class COperationCheckViewCtrl : public pagekit::CLaterPageCtrl {
public:
    COperationCheckViewCtrl() : CLaterPageCtrl(pagekit::laterPage("OpCheckPage")) {}
    COperationCheckView* GetView() const { return dynamic_cast<COperationCheckView*>(ActiveView()); }
    void CreateViews() override { AddView(new COperationCheckView); }
    void OnPageShown() override
    {
        if (COperationCheckView* v = GetView()) v->OnActivatePage();
    }
};

}   // namespace opcheck
