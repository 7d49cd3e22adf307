// The built-in page that owns the printer-information block (0x10001), and its worker routine
// that reads the printer: first its information, then every bound page's settings, with progress.
#pragma once

#include "utility/frame/MenuDLLProc.h"

#include "pagekit/CommonFormView.h"
#include "pagekit/FormViewCtrl.h"

#include "outside/PrinterInfoLib/PrinterInfoLib.h"

#include <functional>
#include <string>

class IConnectionManager;
class IDeviceInfoManager;

namespace printerinfo {
constexpr int NotBound = -24;   // PrinterInfoLib (or GetPrinterInformation) missing
constexpr DWORD kCapabilityDeviceInfo = 0x300;
constexpr DWORD kDeviceInfoWaitMs = 120000;
constexpr DWORD kDeviceInfoRetryMs = 1000;
// The routing flag at offset 972: whether printing goes through the command emulator. The seam
// answers 0 until a caller sets it (PosUtility sets the command emulator's settings).
void setRoutingCheck(std::function<bool(const PortEntry& entry)> check);
}   // namespace printerinfo

class CPrinterSettingView : public CCommonFormView {
public:
    CPrinterSettingView();
    ~CPrinterSettingView() override;

    void OnInitialUpdate() override;
    int GetApplyTiming(PageTiming* timing) override;

    // The reading of every page, on the runner's worker; progress through callback.
    int ReadAllPrinterSettings(CEngineCommCtrl::StepCallback callback);
    int ReadPrinterInfo(const std::u16string& typeName);
    void SetItems(const MenuItemList* items) { m_pItems = items; }
    bool InfoLibBound() const { return m_hInfo != nullptr; }

    // The runner's thread procedure: the view is the job parameter.
    static DWORD ReadAllJob(void* view);

private:
    int BindInfoLib();
    void AcquireManagers();
    void ReleaseManagers();
    void Warn(int message);

    HMODULE m_hInfoLib = nullptr;
    void* (*m_pInitialize)(void*) = nullptr;
    void (*m_pFinalize)(void*) = nullptr;
    int (*m_pGetPrinterInformation)(void*, PrinterInformation*, int) = nullptr;
    void* m_hInfo = nullptr;
    IDeviceInfoManager* m_pDeviceInfo = nullptr;
    void* m_pCustomizeValue = nullptr;
    void* m_pRealTime = nullptr;
    IConnectionManager* m_pConnection = nullptr;
    bool m_bDeviceInfoWaited = false;
    const MenuItemList* m_pItems = nullptr;
};

class CPrinterSettingViewCtrl : public CFormViewCtrl {
public:
    CPrinterSettingViewCtrl() : CFormViewCtrl(kPrinterInfoBlockId) {}
    int SetDefaltDataToPluginDataMgr(DWORD id0) override;
    void CreateViews() override { AddView(new CPrinterSettingView); }
    CPrinterSettingView* View() const;
};
