// The fiscal information page: the TSE's health, read once when the host reads the printer's
// settings, in two lists, and the button that opens the export dialog. The page changes no
// printer setting and takes part in no batch save.
#pragma once

#include "pages/FiscalDePage/TSEManager.h"

#include "pagekit/CommonFormView.h"
#include "pagekit/LaterPageCtrl.h"

class IEngineManager;
class IRealTimeCmdManager;
class IPeripheralEquipmentManager;

namespace fiscaldepage {

constexpr UINT IDD_FISCAL_INFORMATION = 101;
constexpr int IDC_INFO_GROUP = 2001;
constexpr int IDC_INFO_LIST = 2002;
constexpr int IDC_DETAILS_LABEL = 2003;
constexpr int IDC_DETAILS_LIST = 2004;
constexpr int IDC_EXPORT_GROUP = 2005;
constexpr int IDC_OPEN_EXPORT = 2006;

plat::ui::DialogTemplate PageTemplate();

}   // namespace fiscaldepage

class CFiscalDeView : public CCommonFormView {
public:
    CFiscalDeView();
    ~CFiscalDeView() override;

    void OnInitialUpdate() override;
    int ReadPrinterSettings() override;
    void OnActivatePage() override;
    virtual int CheckPageAvailable();
    virtual void OpenExportDialog();

    int AcquireManagers();
    void ReleaseManagers();
    void FillInformationList();
    void FillDetailsList();

    bool InformationRead() const { return m_bInfoRead; }
    fiscaldepage::ITSEManager& Tse() { return m_tse; }

private:
    IEngineManager* EngineManager();

    SharedAppInfo* m_pShared = nullptr;
    IEngineManager* m_pEngines = nullptr;
    IRealTimeCmdManager* m_pRealTime = nullptr;
    IPeripheralEquipmentManager* m_pPeripheral = nullptr;
    fiscaldepage::CTSEManager m_tse{nullptr, nullptr, 1};
    fiscaldepage::TSEStorageInfo m_info;
    bool m_bInfoRead = false;
};

class CFiscalDeViewCtrl : public pagekit::CLaterPageCtrl {
public:
    static constexpr const pagekit::LaterPage& kPage = pagekit::laterPage("FiscalDePage");
    CFiscalDeViewCtrl() : CLaterPageCtrl(kPage) {}

    void CreateViews() override;
    void OnPageShown() override;
    int CallFunction(int code, INT_PTR data) override;

private:
    CFiscalDeView* View() const;
};
