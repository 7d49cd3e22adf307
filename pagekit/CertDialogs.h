// The certificate fragment's modal dialogs: the import dialog (6000) over CCertImportChoice, which
// takes only files that pass for their role and marks the slots at OK, and the detail dialog
// (2049) of a registered certificate.
#pragma once

#include "pagekit/CertImportChoice.h"
#include "pagekit/ExComboBox.h"
#include "pagekit/ExEdit.h"
#include "pagekit/LangResMgr.h"
#include "platform/ui/Afx.h"

#include <string>
#include <vector>

namespace certui {
constexpr UINT IDD_IMPORT = 6000;
constexpr UINT IDD_CERT_INFO = 2049;
enum : int {
    IDC_IMPORT_OK = 6001,
    IDC_IMPORT_GROUP = 6100,
    IDC_IMPORT_KIND = 6101,
    IDC_IMPORT_CERT = 6102,
    IDC_IMPORT_CERT_BROWSE = 6103,
    IDC_IMPORT_CERT_CLEAR = 6104,
    IDC_IMPORT_KEY_LABEL = 6105,
    IDC_IMPORT_KEY = 6106,
    IDC_IMPORT_KEY_BROWSE = 6107,
    IDC_IMPORT_KEY_CLEAR = 6108,
    IDC_IMPORT_PASSWORD_LABEL = 6109,
    IDC_IMPORT_PASSWORD = 6110,
    IDC_IMPORT_CA1_GROUP = 6200,
    IDC_IMPORT_CA1 = 6201,
    IDC_IMPORT_CA1_BROWSE = 6202,
    IDC_IMPORT_CA1_CLEAR = 6203,
    IDC_IMPORT_CA2_GROUP = 6300,
    IDC_IMPORT_CA2 = 6301,
    IDC_IMPORT_CA2_BROWSE = 6302,
    IDC_IMPORT_CA2_CLEAR = 6303,
    IDC_INFO_GROUP = 3000,
    IDC_INFO_LABEL1 = 3001,   // to 3004
    IDC_INFO_SUBJECT = 2085,
    IDC_INFO_ISSUER = 2086,
    IDC_INFO_NOT_BEFORE = 2087,
    IDC_INFO_NOT_AFTER = 2088,
};
inline constexpr char16_t kImportSection[] = u"IMPORT_SERVER_CERT_DLG";
plat::ui::DialogTemplate ImportTemplate();
plat::ui::DialogTemplate InfoTemplate();
}   // namespace certui

class CImportCASignedCertDlg : public CDialog {
public:
    // fragmentTexts: the fragment's section (the warning of a refused file).
    CImportCASignedCertDlg(std::vector<pagekit::CertEntry>& slots, const std::u16string& title,
                           const std::u16string& langFolder, int langId, const CLangResMgr& fragmentTexts,
                           CWnd* parent);
    ~CImportCASignedCertDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    void OnSelchangeKind();
    void OnBrowse(pagekit::CertField field);
    void OnClear(pagekit::CertField field);
    void OnChangePassword();
    const pagekit::CCertImportChoice& Choice() const { return m_choice; }

    CExComboBox m_kind;
    CExEdit m_password;

private:
    void ApplyRules();
    void ShowPaths();
    void Warn(plat::crypto::CertError why);
    void EmptyPassword();

    std::vector<pagekit::CertEntry>& m_slots;
    pagekit::CCertImportChoice m_choice;
    std::u16string m_title;
    CLangResMgr m_texts;
    const CLangResMgr& m_fragmentTexts;
};

struct CertInfoTexts {
    std::u16string title, group;
    std::u16string labels[4];
    std::string values[4];   // subject, issuer, not before, not after (UTF-8)
};

class CCertInfoDlg : public CDialog {
public:
    CCertInfoDlg(CertInfoTexts texts, CWnd* parent);
    BOOL OnInitDialog() override;

private:
    CertInfoTexts m_info;
};
