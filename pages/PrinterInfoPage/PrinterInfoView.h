// The printer-information page: the printer's name (with its model name), font, serial number and
// firmware from the printer-information block of the host store, and the button that opens the
// maintenance counters. The page writes back only the model name it reads from the printer.
#pragma once

#include "pages/PrinterInfoPage/DetailDlg.h"

#include "pagekit/CommonFormView.h"
#include "pagekit/LaterPageCtrl.h"
#include "utility/include/IEngineManagerFaces.h"

namespace printerinfopage {

constexpr UINT IDD_PRINTER_INFO = 1;
constexpr int IDC_INFO_GROUP = 1000;
constexpr int IDC_NAME_LABEL = 1001;
constexpr int IDC_NAME = 1002;
constexpr int IDC_FONT_LABEL = 1003;
constexpr int IDC_FONT = 1004;
constexpr int IDC_SERIAL_LABEL = 1005;
constexpr int IDC_SERIAL = 1006;
constexpr int IDC_FIRMWARE_LABEL = 1007;
constexpr int IDC_FIRMWARE = 1008;
constexpr int IDC_MAINTENANCE = 1011;
constexpr int IDC_DIP_SWITCH = 1012;
constexpr int IDC_INK = 1013;
constexpr const char16_t* kSection = u"PRINTERINFOPAGE_DLL";
constexpr int kMsgNotUsable = 1;
inline constexpr char kModelNameKey[] = "Setting/Product/ModelName";
inline constexpr char kAutoCutterKey[] = "PrinterSpec/Device/AutoCutter";

// The printer-information library: its file, the entries the framework makes and releases the
// handle with, and the counter entries the page adds.
inline constexpr char kInfoLibrary[] = "PrinterInfoLib.so";
inline constexpr char kCreateHandle[] = "CreateInfoHandle";
inline constexpr char kReleaseHandle[] = "ReleaseInfoHandle";
inline constexpr char kGetCounter[] = "GetMaintenanceCounter";
inline constexpr char kResetCounter[] = "ResetMaintenanceCounter";

plat::ui::DialogTemplate Template();

}   // namespace printerinfopage

class PrinterInformationView : public CCommonFormView {
public:
    PrinterInformationView();
    ~PrinterInformationView() override;

    void OnInitialUpdate() override;
    void OnActivatePage() override;
    void FillInformation(IPluginDataMgr* store);
    void OnMaintenanceCounter();

    // The counter entries of the controller's library.
    void SetCounterFunctions(const printerinfopage::CounterFunctions& f) { m_functions = f; }

private:
    bool m_bReady = false;
    IEngineManager* m_pEngines = nullptr;
    IDeviceInfoManager* m_pDeviceInfo = nullptr;
    printerinfopage::CounterFunctions m_functions;
};

class CPrinterInformationViewCtrl : public pagekit::CLaterPageCtrl {
public:
    static constexpr const pagekit::LaterPage& kPage = pagekit::laterPage("PrinterInfoPage");
    CPrinterInformationViewCtrl();
    ~CPrinterInformationViewCtrl() override;

    int OnInitializePlugin() override;
    void CreateViews() override;
    void OnPageShown() override;
    int SetDefaltDataToPluginDataMgr(DWORD id0) override;
    int CallFunction(int code, INT_PTR data) override;

private:
    PrinterInformationView* View() const;

    HMODULE m_hCounterLib = nullptr;
    printerinfopage::CounterFunctions m_functions;
};
