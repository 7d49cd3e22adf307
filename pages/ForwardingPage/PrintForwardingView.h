// The print-forwarding page: whether the printer passes its jobs to the other printers of its
// printer list when it cannot print them (with or without a paper cut), the retries, the alert
// message printed with a forwarded job (its attributes and position), and the candidate list: for
// each printer of the list, a secondary and a tertiary printer among the others. Every value is a
// key of "Setting/PrintForwarding/"; the page has no data block of its own. While the print web
// service is on, forwarding depends on it: the store asks before it, and every build with
// forwarding on switches it on.
#pragma once

#include "pages/ForwardingPage/ForwardingListCtrl.h"
#include "pages/ForwardingPage/ForwardingMessage.h"
#include "pages/common/NetworkPageView.h"
#include "pages/common/OneViewPageCtrl.h"

#include "pagekit/ExEdit.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace forwardingpage {
constexpr UINT IDD_PRINT_FORWARDING = 101;
enum : int {
    IDC_FORWARDING = 2001,
    IDC_RETRY_FRAME = 2002,
    IDC_RETRY_COUNT_LABEL = 2003,
    IDC_RETRY_COUNT = 2004,
    IDC_RETRY_COUNT_SPIN = 2005,
    IDC_RETRY_INTERVAL_LABEL = 2006,
    IDC_RETRY_INTERVAL = 2007,
    IDC_RETRY_INTERVAL_SPIN = 2008,
    IDC_SECONDS = 2009,
    IDC_PRINT_MESSAGE = 2010,
    IDC_MESSAGE = 2011,
    IDC_OPTION = 2012,
    IDC_CANDIDATES_LABEL = 2013,
    IDC_CANDIDATES = 2014,
    IDC_PAPER_CUT_LABEL = 2015,
    IDC_PAPER_CUT = 2016,
};
constexpr int kCandidates = 21;
constexpr int kMaxDeviceIdBytes = 30;
constexpr int kFirstBoxId = 5001;   // the boxes of the device ID at index i: 5001 + 50 i and 5002 + 50 i
constexpr int kNoPrinterText = 1;   // page STR: the no-printer choice
constexpr int kJapaneseNoteText = 1002;
constexpr int kJapaneseLangId = 1041;
inline constexpr char kLocalPrinter[] = "local_printer";

inline constexpr char kForwardingKey[] = "Setting/PrintForwarding/PrintForwarding";
inline constexpr char kRetryCountKey[] = "Setting/PrintForwarding/RetryCount";
inline constexpr char kRetryIntervalKey[] = "Setting/PrintForwarding/RetryInterval";
inline constexpr char kPrintMessageKey[] = "Setting/PrintForwarding/PrintMessage";
inline constexpr char kAlertMessageKey[] = "Setting/PrintForwarding/AlertMessage";
inline constexpr char kMessageAttrsKey[] = "Setting/PrintForwarding/MessageAttrs";
inline constexpr char kMessagePositionKey[] = "Setting/PrintForwarding/MessagePosition";
inline constexpr char kJpnOnlyModelKey[] = "QV-z/Spooler/JpnOnly";
inline constexpr char kDestinationKey[] = "PrinterSpec/Spec/Destination";

// "Setting/PrintForwarding/CandidateList/Candidate<n>/<field>", n clamped to 0 to 21.
std::string CandidateKey(int n, const char* field);
// "Setting/PrinterList/Printer<n>/DeviceID".
std::string PrinterListKey(int n);
plat::ui::DialogTemplate Template();
}   // namespace forwardingpage

struct ForwardingCandidate {
    std::string primary;   // empty: an empty slot
    std::string secondary;
    std::string tertiary;
    bool operator==(const ForwardingCandidate&) const = default;
};

struct ForwardingSettings {
    int forwardingOn = 0;
    int retryCount = 0;
    int retryInterval = 0;
    int printMessageOn = 0;
    std::string alertMessage;   // UTF-8, at most 255 bytes
    int paperCut = 0;           // 1 with a cut, 0 without
    DWORD messageAttributes = 0;
    int messagePosition = 0;   // 0 top, 1 bottom
    std::array<ForwardingCandidate, forwardingpage::kCandidates> candidates{};
};

// The texts of the keys and back.
namespace forwardingpage {
const char* ForwardingText(int on, int paperCut);
void ForwardingFromText(const std::string& text, int& on, int& paperCut);
const char* PositionText(int position);
std::string AttributesText(DWORD attributes);
DWORD AttributesFromText(const std::string& text);
int DecimalFromText(const std::string& text);
}   // namespace forwardingpage

class CPrintForwardingView : public netpages::CNetworkPageView {
public:
    CPrintForwardingView();
    ~CPrintForwardingView() override;

    void OnInitialUpdate() override;
    void OnActivatePage() override;
    int LoadSettings() override;
    int BuildRequest(int kind) override;
    void ShowSettings() override;
    void CollectSettings() override;
    int CheckAccess() override;
    int CommitSettings() override;
    int IsModified() override;
    bool IsValid() override;

    // Code 6: -8000 when the forwarding key cannot be read, or on a model for Japan only when the
    // printer's destination reads other than "JPN"; else 1.
    virtual int CheckPageData();
    virtual void OnForwardingClicked();
    virtual void OnPrintMessageClicked();
    virtual void OnOptionClicked();

    void EnableControls();
    void LoadDeviceIdList();
    void FillCandidateList();

    const ForwardingSettings& Current() const { return m_current; }
    ForwardingSettings& Current() { return m_current; }
    ForwardingSettings& Saved() { return m_saved; }
    const std::vector<std::string>& DeviceIds() const { return m_deviceIds; }
    std::vector<ForwardingRow>& Rows() { return m_rows; }
    CForwardingListCtrl& List() { return m_list; }
    CEditForwardingMessage& MessageEdit() { return m_message; }

    // Runs the attribute dialog (the tests' seam).
    std::function<INT_PTR(CMessageAttributeDlg&)> runAttributeDialog = [](CMessageAttributeDlg& dlg) {
        return dlg.DoModal();
    };

private:
    void ClearRows();

    ForwardingSettings m_current;
    ForwardingSettings m_saved;
    std::vector<std::string> m_deviceIds;
    std::vector<ForwardingRow> m_rows;
    CForwardingListCtrl m_list;
    CEditForwardingMessage m_message;
    CExEdit m_retryCount;
    CExEdit m_retryInterval;
    bool m_bReady = false;
};

class CPrintForwardingViewCtrl : public netpages::COneViewPageCtrl<CPrintForwardingView> {
public:
    CPrintForwardingViewCtrl() : COneViewPageCtrl(pagekit::laterPage("ForwardingPage")) {}
};
