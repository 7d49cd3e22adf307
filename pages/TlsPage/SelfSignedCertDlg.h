// The self-signed certificate dialog (2000): whether the printer is to make a new self-signed
// certificate, and with which key, common names, start and validity. It edits the page's record
// in place at OK only; Cancel leaves it. Its texts come from the SSL/TLS page's section.
#pragma once

#include "pages/TlsPage/EditCommonName.h"
#include "pages/TlsPage/SelfSignedCertSettings.h"

#include "pagekit/ExComboBox.h"
#include "pagekit/LangResMgr.h"
#include "platform/ui/Afx.h"
#include "platform/ui/Resources.h"
#include "utility/include/IEngineManagerFaces.h"
#include "utility/include/IMessageBox.h"

namespace tlspage {

constexpr UINT IDD_SELF_SIGNED_CERT = 2000;

enum : int {
    IDC_SSC_UPDATE = 2001,
    IDC_SSC_KEY_LABEL = 2002,
    IDC_SSC_KEY = 2003,
    IDC_SSC_NAME_LABEL = 2004,
    IDC_SSC_NAME = 2005,
    IDC_SSC_ORG_LABEL = 2006,
    IDC_SSC_ORG = 2007,
    IDC_SSC_DATE_LABEL = 2008,
    IDC_SSC_DATE = 2009,
    IDC_SSC_VALIDITY_LABEL = 2010,
    IDC_SSC_VALIDITY = 2011,
    IDC_SSC_VALIDITY_SPIN = 2012,
    IDC_SSC_YEARS = 2013,
};

constexpr int kSelfSignedTitleText = 1002;    // the page's text: the dialog's title
constexpr int kSelfSignedNoticeText = 2200;   // shown when the renewal box is checked

plat::ui::DialogTemplate SelfSignedCertTemplate();
CivilDate TodayUtc();

}   // namespace tlspage

class CSelfSignedCertificateDlg : public CDialog {
public:
    // settings: the printer's data as read (kind 0), for the default common names; box: the
    // host's message box. Neither is owned; either may be null.
    CSelfSignedCertificateDlg(tlspage::SelfSignedCertSettings& record, const CLangResMgr& texts,
                              IDeviceJsonParser* settings, IMessageBox* box, CWnd* parent);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnClickedUpdate();
    void OnChangeCommonName();
    // Whether the record asks for a renewal (after OK: whether the user asked for one).
    bool RenewalRequested() const { return m_record.renewalRequested; }

    tlspage::CivilDate today = tlspage::TodayUtc();   // the picker's date when none is stored

    CButton m_update;
    CExComboBox m_keySize;
    CEditCommonName m_commonName;
    CExEdit m_organization;
    CDateTimeCtrl m_notBefore;
    CExEdit m_validity;
    CSpinButtonCtrl m_validitySpin;

private:
    void applyCheckRule();
    void enableOk();

    tlspage::SelfSignedCertSettings& m_record;
    const CLangResMgr& m_texts;
    IDeviceJsonParser* m_settings;
    IMessageBox* m_box;
};
