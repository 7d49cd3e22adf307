// The fiscal export dialog (template 2100): the administrator's PIN and secret key, the kind of
// export and its filter; the export runs on the page's request runner while the host's
// communication dialog shows its progress, and ends in one message. A blocked PIN offers the
// unblock dialog (template 2200), which sets a new PIN with the PUK.
#pragma once

#include "pages/FiscalDePage/ExportRules.h"
#include "pages/FiscalDePage/TSEManager.h"

#include "pagekit/ExEdit.h"
#include "pagekit/LangResMgr.h"

#include "platform/base/Sync.h"
#include "platform/ui/Afx.h"

#include <string>

class CCommonFormView;
class IMessageBox;

namespace fiscaldepage {

constexpr UINT IDD_EXPORT = 2100;
constexpr int IDC_ACCOUNT_GROUP = 2101;
constexpr int IDC_USER_LABEL = 2102;
constexpr int IDC_USER = 2103;
constexpr int IDC_PIN_LABEL = 2104;
constexpr int IDC_PIN = 2105;
constexpr int IDC_KEY_LABEL = 2106;
constexpr int IDC_KEY = 2107;
constexpr int IDC_FILTER_GROUP = 2109;
constexpr int IDC_KIND = 2110;
constexpr int IDC_CLIENT_LABEL = 2111;
constexpr int IDC_CLIENT = 2112;
constexpr int IDC_START_NUMBER = 2113;
constexpr int IDC_START_SPIN = 2114;
constexpr int IDC_END_NUMBER = 2115;
constexpr int IDC_END_SPIN = 2116;
constexpr int IDC_RANGE_SEPARATOR = 2117;
constexpr int IDC_START_DAY = 2118;
constexpr int IDC_END_DAY = 2119;
constexpr int IDC_EXPORT = 2121;
constexpr int IDC_CLOSE = 2122;
constexpr int IDC_OPEN_UNBLOCK = 2123;

constexpr UINT IDD_UNBLOCK = 2200;
constexpr int IDC_UNBLOCK_USER_LABEL = 2201;
constexpr int IDC_UNBLOCK_USER = 2202;
constexpr int IDC_PUK_LABEL = 2203;
constexpr int IDC_PUK = 2204;
constexpr int IDC_NEW_PIN_LABEL = 2205;
constexpr int IDC_NEW_PIN = 2206;
constexpr int IDC_UNBLOCK = 2207;
constexpr int IDC_UNBLOCK_CANCEL = 2208;

constexpr int kPinLength = 5;
constexpr int kKeyLength = 8;
constexpr int kPukLength = 6;
constexpr int kUserMaxLength = 30;
constexpr int kClientMaxLength = 30;
inline constexpr char16_t kAdministrator[] = u"Administrator";

plat::ui::DialogTemplate ExportTemplate();
plat::ui::DialogTemplate UnblockTemplate();

}   // namespace fiscaldepage

// The client id: the characters of the ASN.1 PrintableString only; backspace always passes.
class CEditClientId : public CExEdit {
public:
    BOOL IsCharRejected(UINT ch, UINT repeat, UINT flags) override;
};

class CUnblockDlg : public CDialog {
public:
    CUnblockDlg(CWnd* parent, const CLangResMgr& texts, fiscaldepage::ITSEManager* tse, IMessageBox* box,
                CRITICAL_SECTION* commLock, const std::string& userId, const std::string& secretKey);
    ~CUnblockDlg() override;

    int Result() const { return m_result; }
    void OnUnblock();

protected:
    BOOL OnInitDialog() override;
    // The PUK and the new PIN leave with the dialog.
    void OnDestroy() override;

private:
    void UpdateUnblockButton();

    const CLangResMgr& m_texts;
    fiscaldepage::ITSEManager* m_tse;
    IMessageBox* m_box;
    CRITICAL_SECTION* m_commLock;
    std::string m_userId;
    std::string m_secretKey;
    int m_result = -1;
    std::int32_t m_retries = 0;
    CExEdit m_puk;
    CExEdit m_newPin;
};

class CExportLogDlg : public CDialog {
public:
    // view: the page whose request runner carries the export and whose block gives the lock.
    CExportLogDlg(CCommonFormView* view, const CLangResMgr& texts, fiscaldepage::ITSEManager* tse,
                  IMessageBox* box);
    ~CExportLogDlg() override;

    bool UnblockUsedUp() const { return m_unblockUsedUp; }

    void UpdateFilterVisibility();
    void UpdateExportButton();
    void EnableInputs(bool on);
    void OnExport();
    void OnUnblock();
    // The worker on the request runner's thread: reads the dialog through its controls' messages.
    int RunExport();
    static DWORD ExportProc(void* dialog);

protected:
    BOOL OnInitDialog() override;
    // The PIN and the secret key leave with the dialog.
    void OnDestroy() override;

private:
    int SelectedKind() const;
    fiscaldepage::TSEExportRequest ReadExportRequest() const;
    void OnNumberChange(int editId);
    void OnSpin(int editId, NMHDR* header, LRESULT* result);
    void Step(int percent);
    std::string ControlTextUtf8(int id) const;

    CCommonFormView* m_view;
    const CLangResMgr& m_texts;
    fiscaldepage::ITSEManager* m_tse;
    IMessageBox* m_box;
    std::u16string m_path;
    std::uint32_t m_start = 0;
    std::uint32_t m_end = 0;
    std::int32_t m_retries = 0;
    bool m_unblockUsedUp = false;

    CExEdit m_user;
    CExEdit m_pin;
    CExEdit m_key;
    CExEdit m_startNumber;
    CExEdit m_endNumber;
    CEditClientId m_client;
    CComboBox m_kind;
    CDateTimeCtrl m_startDay;
    CDateTimeCtrl m_endDay;
};
