// The administrator-password dialog of the network pages (template 8000, registered by every
// module that carries it). The entered text is wiped when the dialog goes.
#pragma once

#include "pagekit/ExEdit.h"
#include "pagekit/LangResMgr.h"
#include "platform/ui/Afx.h"

#include <string>

namespace authdlg {
constexpr UINT IDD_AUTHENTICATION = 8000;
constexpr int IDC_AUTH_LABEL = 8001;
constexpr int IDC_AUTH_PASSWORD = 8002;
constexpr const char16_t* kSection = u"QVNETWORK_AUTHENTICATION_DLG";
plat::ui::DialogTemplate Template();
}   // namespace authdlg

class CAuthenticationDlg : public CDialog {
public:
    explicit CAuthenticationDlg(CWnd* parent);
    ~CAuthenticationDlg() override;

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    virtual void OnChangePassword();
    virtual void OnClickedOk();

    std::u16string GetPassword() const { return m_password; }
    // Clears the entered text (the caller has taken its copy).
    void WipePassword();

    CExEdit m_edtPassword;
    CButton m_btnOk;
    CLangResMgr m_lang;

private:
    std::u16string m_password;
};
