// The CA certificate page: the printer's list of trusted CA certificates (CaCertList.h), one row
// per slot with its state, Import of a PEM/DER file into the selected slot, Delete marking or
// unmarking it, and the subject, issuer and validity of a registered one below the list. The page
// writes no settings keys; the host's certificate codes store, delete and export the slots.
#pragma once

#include "pages/CaCertPage/CaCertList.h"
#include "pages/common/NetworkPageView.h"

#include "pagekit/LaterPageCtrl.h"

#include <functional>
#include <optional>
#include <string>

namespace cacertpage {
constexpr UINT IDD_CA_CERTIFICATE = 101;
enum : int {
    IDC_HEADING = 1000,
    IDC_LIST = 1001,
    IDC_IMPORT = 1002,
    IDC_DELETE = 1003,
    IDC_DETAILS = 3000,
    IDC_SUBJECT_LABEL = 3001,
    IDC_ISSUER_LABEL = 3002,
    IDC_FROM_LABEL = 3003,
    IDC_TO_LABEL = 3004,
    IDC_SUBJECT = 2085,
    IDC_ISSUER = 2086,
    IDC_FROM = 2087,
    IDC_TO = 2088,
};
// Page texts: 1000 a slot's name with its number in place of "%s", 2000 + state the state texts,
// 3000 to 3003 the detail labels, 4000 a file that was not taken ("%s": why).
constexpr int kSlotNameText = 1000;
constexpr int kStateText = 2000;
constexpr int kDetailLabelText = 3000;
constexpr int kRefusedFileText = 4000;
inline constexpr char16_t kCaFilter[] =
    u"CA Certificate Files PEM/DER(*.pem,*.der,*.crt,*.cer)|*.pem;*.der;*.crt;*.cer|all(*.*)|*.*||";
inline constexpr pagekit::LaterPage kPage{"CaCertPage",
                                          "CCertificate12View",
                                          0x100D3,
                                          IDD_CA_CERTIFICATE,
                                          u"QVN_CA_CERTIFICATE",
                                          LeaveForm::RefusalQuestion,
                                          pagekit::PageFlavour::Network};
plat::ui::DialogTemplate Template();
}   // namespace cacertpage

class CCertificate12View : public netpages::CNetworkPageView {
public:
    CCertificate12View();

    void OnInitialUpdate() override;
    void OnActivatePage() override;
    int LoadSettings() override;
    int BuildRequest(int kind) override;
    void CollectSettings() override;
    int CommitSettings() override;
    int IsModified() override;
    int FinishBatchSave(INT_PTR result) override;

    virtual int CheckPageData();
    void OnClickList(int row);
    void OnClickedImport();
    void OnClickedDelete();
    void RefreshRow(int row);

    cacertpage::CCaCertList& List() { return m_list; }
    int SelectedRow() const { return m_selected; }
    std::u16string SlotName(int row) const;
    std::u16string StateText(int state) const;
    // How the file to import is chosen (tests answer it); by default the file-open dialog.
    std::function<std::optional<std::u16string>()> chooseFile;
    CListCtrl m_rows;

private:
    void FillRows();
    void ShowDetails(int row);

    cacertpage::CCaCertList m_list;
    int m_selected = -1;
    bool m_bReady = false;
};

class CCertificate12ViewCtrl : public pagekit::CLaterPageCtrl {
public:
    CCertificate12ViewCtrl() : CLaterPageCtrl(cacertpage::kPage) {}
    CCertificate12View* GetView() const { return dynamic_cast<CCertificate12View*>(ActiveView()); }
    void CreateViews() override { AddView(new CCertificate12View); }
    void OnPageShown() override
    {
        if (CCertificate12View* v = GetView()) v->OnActivatePage();
    }
    int CallFunction(int code, INT_PTR data) override;
};
