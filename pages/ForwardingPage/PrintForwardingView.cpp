#include "pages/ForwardingPage/PrintForwardingView.h"

#include "pages/common/ServiceSwitchView.h"

#include "pagekit/FrameworkUtil.h"
#include "pagekit/LangBinding.h"
#include "utility/include/IMessageBox.h"
#include "utility/include/SharedAppInfo.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace forwardingpage;

namespace forwardingpage {

std::string CandidateKey(int n, const char* field)
{
    return "Setting/PrintForwarding/CandidateList/Candidate" + std::to_string(std::clamp(n, 0, kCandidates)) +
        "/" + field;
}

std::string PrinterListKey(int n) { return "Setting/PrinterList/Printer" + std::to_string(n) + "/DeviceID"; }

plat::ui::DialogTemplate Template()
{
    using plat::ui::ControlKind;
    using plat::ui::DialogItem;
    namespace style = netpages::style;
    plat::ui::DialogTemplate t = netpages::pageTemplate(IDD_PRINT_FORWARDING, 230);
    t.items = {
        DialogItem{IDC_FORWARDING, ControlKind::CheckBox, u"PrintForwarding", 7, 7, 200, 10, WS_TABSTOP},
        DialogItem{IDC_RETRY_FRAME, ControlKind::GroupBox, u"Retry", 7, 21, 286, 32},
        DialogItem{IDC_RETRY_COUNT_LABEL, ControlKind::Static, u"RetryCount", 16, 36, 62, 8},
        DialogItem{IDC_RETRY_COUNT, ControlKind::Edit, u"", 80, 34, 30, 12, style::kNumber},
        DialogItem{IDC_RETRY_COUNT_SPIN, ControlKind::UpDown, u"", 110, 34, 10, 12, style::kSpin},
        DialogItem{IDC_RETRY_INTERVAL_LABEL, ControlKind::Static, u"RetryInterval", 140, 36, 62, 8},
        DialogItem{IDC_RETRY_INTERVAL, ControlKind::Edit, u"", 205, 34, 30, 12, style::kNumber},
        DialogItem{IDC_RETRY_INTERVAL_SPIN, ControlKind::UpDown, u"", 235, 34, 10, 12, style::kSpin},
        DialogItem{IDC_SECONDS, ControlKind::Static, u"s", 250, 36, 20, 8},
        DialogItem{IDC_PRINT_MESSAGE, ControlKind::CheckBox, u"PrintMessage", 7, 60, 200, 10, WS_TABSTOP},
        DialogItem{IDC_MESSAGE, ControlKind::Edit, u"", 16, 74, 220, 12, style::kEdit},
        DialogItem{IDC_OPTION, ControlKind::PushButton, u"Option", 243, 73, 50, 14, WS_TABSTOP},
        DialogItem{IDC_PAPER_CUT_LABEL, ControlKind::Static, u"Paper Cut", 7, 96, 70, 8},
        DialogItem{IDC_PAPER_CUT, ControlKind::ComboBox, u"", 80, 94, 120, 60, style::kCombo},
        DialogItem{IDC_CANDIDATES_LABEL, ControlKind::Static, u"CandidateList", 7, 114, 286, 8},
        DialogItem{IDC_CANDIDATES, ControlKind::ListView, u"", 7, 124, 286, 100,
                   LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER | WS_BORDER | WS_TABSTOP},
    };
    return t;
}

const char* ForwardingText(int on, int paperCut)
{
    if (on != 1) return "OFF";
    if (paperCut == 1) return "ON w/cut";
    if (paperCut == 0) return "ON w/o cut";
    return "OFF";
}

void ForwardingFromText(const std::string& text, int& on, int& paperCut)
{
    on = text == "ON w/cut" || text == "ON w/o cut" ? 1 : 0;
    paperCut = text == "ON w/cut" ? 1 : 0;
}

const char* PositionText(int position) { return position == 0 ? "Top" : position == 1 ? "Bottom" : ""; }

std::string AttributesText(DWORD attributes)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(attributes));
    return text;
}

DWORD AttributesFromText(const std::string& text)
{
    return static_cast<DWORD>(std::strtoul(text.c_str(), nullptr, 16));
}

int DecimalFromText(const std::string& text) { return std::atoi(text.c_str()); }

}   // namespace forwardingpage

namespace {

// The text of a key, or the fallback when it cannot be read.
std::string readOr(IDeviceInfoManager* info, const char* key, const char* fallback)
{
    std::string text;
    return pagekit::GetDeviceJsonText(info, key, text) == pagekit::util::Ok ? text : fallback;
}

std::string upTo(const std::string& text, size_t bytes) { return text.size() > bytes ? std::string() : text; }

}   // namespace

CPrintForwardingView::CPrintForwardingView()
    : CNetworkPageView(Template(), std::u16string(u"QVI_PRINT_FORWARDING_DLL"))
{
    onCommand(IDC_FORWARDING, [this] { OnForwardingClicked(); });
    onCommand(IDC_PRINT_MESSAGE, [this] { OnPrintMessageClicked(); });
    onCommand(IDC_OPTION, [this] { OnOptionClicked(); });
}

CPrintForwardingView::~CPrintForwardingView() { ClearRows(); }

void CPrintForwardingView::OnInitialUpdate()
{
    if (m_bReady) return;
    m_bReady = true;
    CNetworkPageView::OnInitialUpdate();
    m_retryCount.SubclassDlgItem(IDC_RETRY_COUNT, this);
    m_retryInterval.SubclassDlgItem(IDC_RETRY_INTERVAL, this);
    m_message.SubclassDlgItem(IDC_MESSAGE, this);
    m_list.SubclassDlgItem(IDC_CANDIDATES, this);
    ApplyCaptions(m_pageTexts, m_hWnd);
    SetListColumns(m_pageTexts, m_hWnd);
    FillComboBoxesOf(m_pageTexts, m_hWnd, IDC_PAPER_CUT);
    BindUpDown(IDC_RETRY_COUNT_SPIN, m_retryCount, 0, 60);
    SetUpDownPosition(IDC_RETRY_COUNT_SPIN, 5);
    BindUpDown(IDC_RETRY_INTERVAL_SPIN, m_retryInterval, 1, 60);
    SetUpDownPosition(IDC_RETRY_INTERVAL_SPIN, 1);
    m_message.SetLengthLimit(1, kMaxMessageBytes);
    m_list.Initialize();
    m_list.SetRows(&m_rows);
}

void CPrintForwardingView::OnActivatePage()
{
    CNetworkPageView::OnActivatePage();
    EnableControls();
    CommitSettings();
}

int CPrintForwardingView::CheckPageData()
{
    std::string text;
    if (!ReadHeld(kForwardingKey, text)) return pageresult::NotListed;
    if (!ModelHas(kJpnOnlyModelKey)) return pageresult::Done;
    if (ReadHeld(kDestinationKey, text) && text != "JPN") return pageresult::NotListed;
    return pageresult::Done;
}

int CPrintForwardingView::LoadSettings()
{
    m_current = ForwardingSettings{};
    ForwardingFromText(readOr(m_pDeviceInfo, kForwardingKey, "OFF"), m_current.forwardingOn,
                       m_current.paperCut);
    m_current.retryCount = DecimalFromText(readOr(m_pDeviceInfo, kRetryCountKey, "1"));
    m_current.retryInterval = DecimalFromText(readOr(m_pDeviceInfo, kRetryIntervalKey, "30"));
    m_current.printMessageOn = readOr(m_pDeviceInfo, kPrintMessageKey, "OFF") == "ON" ? 1 : 0;
    m_current.alertMessage = upTo(readOr(m_pDeviceInfo, kAlertMessageKey, ""), kMaxMessageBytes);
    m_current.messageAttributes = AttributesFromText(readOr(m_pDeviceInfo, kMessageAttrsKey, ""));
    m_current.messagePosition = readOr(m_pDeviceInfo, kMessagePositionKey, "Top") == "Bottom" ? 1 : 0;
    for (int n = 1; n <= kCandidates; ++n) {
        ForwardingCandidate& c = m_current.candidates[static_cast<size_t>(n - 1)];
        std::string* fields[] = {&c.primary, &c.secondary, &c.tertiary};
        const char* names[] = {"Primary", "Secondary", "Tertiary"};
        for (size_t f = 0; f < 3; ++f) {
            std::string text;
            if (!ReadHeld(CandidateKey(n, names[f]), text)) break;
            *fields[f] = upTo(text, kMaxDeviceIdBytes);
        }
    }
    LoadDeviceIdList();
    return 1;
}

void CPrintForwardingView::LoadDeviceIdList()
{
    m_deviceIds.clear();
    bool found = false;
    for (int n = 1; n <= kCandidates; ++n) {
        std::string text;
        if (!ReadHeld(PrinterListKey(n), text)) break;
        if (text == kLocalPrinter) found = true;
        m_deviceIds.push_back(text);
    }
    if (!found) m_deviceIds.insert(m_deviceIds.begin(), kLocalPrinter);
}

void CPrintForwardingView::ShowSettings()
{
    SetChecked(IDC_FORWARDING, m_current.forwardingOn == 1);
    SetUpDownPosition(IDC_RETRY_COUNT_SPIN, m_current.retryCount);
    SetUpDownPosition(IDC_RETRY_INTERVAL_SPIN, m_current.retryInterval);
    SetChecked(IDC_PRINT_MESSAGE, m_current.printMessageOn == 1);
    SetDlgItemText(IDC_MESSAGE, pagekit::Utf8ToWide(m_current.alertMessage).c_str());
    if (CWnd* cut = GetDlgItem(IDC_PAPER_CUT)) {
        const int count = static_cast<int>(::SendMessageW(cut->m_hWnd, CB_GETCOUNT, 0, 0));
        int chosen = 0;
        for (int i = 0; i < count; ++i)
            if (static_cast<int>(::SendMessageW(cut->m_hWnd, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)) ==
                m_current.paperCut) {
                chosen = i;
                break;
            }
        ::SendMessageW(cut->m_hWnd, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
    }
    FillCandidateList();
}

void CPrintForwardingView::ClearRows()
{
    for (ForwardingRow& row : m_rows)
        for (auto* box : {row.secondary.get(), row.tertiary.get()})
            if (box && box->m_hWnd) box->DestroyWindow();
    m_rows.clear();
}

void CPrintForwardingView::FillCandidateList()
{
    std::u16string none;
    LookupLangText(m_pageTexts.m_mapStr, kNoPrinterText, &none);
    ClearRows();
    for (size_t i = 0; i < m_deviceIds.size(); ++i) {
        const std::string& id = m_deviceIds[i];
        if (id.empty()) continue;
        // A row stands for a candidate slot: with "local_printer" put in front of a full printer
        // list the last printer gets no row of its own (it stays a choice of the others).
        if (m_rows.size() >= static_cast<size_t>(kCandidates)) break;
        std::vector<std::u16string> choices{none};
        for (const std::string& other : m_deviceIds)
            if (!other.empty() && other != id) choices.push_back(pagekit::Utf8ToWide(other));
        ForwardingRow row;
        row.deviceId = pagekit::Utf8ToWide(id);
        std::u16string wanted[2];
        for (const ForwardingCandidate& c : m_current.candidates)
            if (c.primary == id) {
                row.flag = 1;
                wanted[0] = pagekit::Utf8ToWide(c.secondary);
                wanted[1] = pagekit::Utf8ToWide(c.tertiary);
                break;
            }
        const int base = kFirstBoxId + 50 * static_cast<int>(i);
        row.secondary = std::make_unique<CDeviceIdListItem>();
        row.tertiary = std::make_unique<CDeviceIdListItem>();
        row.secondary->Create(base, &m_list, choices);
        row.tertiary->Create(base + 1, &m_list, choices);
        row.secondary->SetText(wanted[0]);
        row.tertiary->SetText(wanted[1]);
        m_rows.push_back(std::move(row));
    }
    m_list.SetRows(&m_rows);
    m_list.Fill();
}

void CPrintForwardingView::CollectSettings()
{
    SetFocus();   // an open choice box closes and keeps its choice
    m_current.forwardingOn = IsChecked(IDC_FORWARDING) ? 1 : 0;
    m_current.retryCount = UpDownPosition(IDC_RETRY_COUNT_SPIN, m_current.retryCount);
    m_current.retryInterval = UpDownPosition(IDC_RETRY_INTERVAL_SPIN, m_current.retryInterval);
    m_current.printMessageOn = IsChecked(IDC_PRINT_MESSAGE) ? 1 : 0;
    if (m_current.printMessageOn == 1) {
        CString text;
        GetDlgItemText(IDC_MESSAGE, text);
        m_current.alertMessage = upTo(pagekit::WideToUtf8(std::u16string(text)), kMaxMessageBytes);
    }
    if (CWnd* cut = GetDlgItem(IDC_PAPER_CUT)) {
        LRESULT at = ::SendMessageW(cut->m_hWnd, CB_GETCURSEL, 0, 0);
        if (at < 0) at = 0;
        m_current.paperCut =
            static_cast<int>(::SendMessageW(cut->m_hWnd, CB_GETITEMDATA, static_cast<WPARAM>(at), 0));
    }
    m_current.candidates = {};
    for (size_t i = 0; i < m_rows.size() && i < static_cast<size_t>(kCandidates); ++i) {
        ForwardingRow& row = m_rows[i];
        const int first = row.secondary ? row.secondary->GetCurrentIndex() : 0;
        const int second = row.tertiary ? row.tertiary->GetCurrentIndex() : 0;
        if (first <= 0 && second <= 0) continue;
        ForwardingCandidate& c = m_current.candidates[i];
        c.primary = upTo(pagekit::WideToUtf8(row.deviceId), kMaxDeviceIdBytes);
        std::u16string text;
        if (first > 0 && row.secondary->GetText(IListItem::kValueText, text))
            c.secondary = upTo(pagekit::WideToUtf8(text), kMaxDeviceIdBytes);
        if (second > 0 && row.tertiary->GetText(IListItem::kValueText, text))
            c.tertiary = upTo(pagekit::WideToUtf8(text), kMaxDeviceIdBytes);
    }
}

bool CPrintForwardingView::IsValid()
{
    if (IsChecked(IDC_FORWARDING) && IsChecked(IDC_PRINT_MESSAGE)) return m_message.IsInputValid() != FALSE;
    return true;
}

int CPrintForwardingView::CheckAccess()
{
    // The administrator first, then the question when forwarding comes to depend on the print
    // web service.
    const int access = CNetworkPageView::CheckAccess();
    if (access != 1 || m_current.forwardingOn == 0) return access;
    std::u16string text = switchpage::PrintPageQuestion(HostWindow(), CommonTexts());
    if (text.empty()) return 1;
    const SharedAppInfo* shared = SharedInfo();
    if (shared && shared->nLangId == kJapaneseLangId) {
        std::u16string note;
        LookupLangText(m_pageTexts.m_mapStr, kJapaneseNoteText, &note);
        text += note;
    }
    return ShowBox(m_hWnd, msgbox::kQuestionYesNo, text) == IDNO ? jsonview::NothingToWrite : 1;
}

int CPrintForwardingView::BuildRequest(int kind)
{
    const int forwarding = pagekit::SetDeviceJsonText(
        m_pDeviceInfo, kind, kForwardingKey, ForwardingText(m_current.forwardingOn, m_current.paperCut));
    if (m_current.forwardingOn != 1) return forwarding;
    // The first write that fails is the result.
    int result = forwarding;
    auto write = [&](const std::string& key, const std::string& text) {
        const int r = pagekit::SetDeviceJsonText(m_pDeviceInfo, kind, key, text);
        if (result == pagekit::util::Ok) result = r;
        return r;
    };
    switchpage::CallPrintPage(HostWindow(), switchpage::kSwitchOnCode, 0);
    write(kRetryCountKey, std::to_string(m_current.retryCount));
    write(kRetryIntervalKey, std::to_string(m_current.retryInterval));
    write(kPrintMessageKey, m_current.printMessageOn == 1 ? "ON" : "OFF");
    if (m_current.printMessageOn == 1) {
        write(kAlertMessageKey, m_current.alertMessage);
        write(kMessageAttrsKey, AttributesText(m_current.messageAttributes));
        write(kMessagePositionKey, PositionText(m_current.messagePosition));
    }
    // The used slots move to the front in their order.
    std::vector<ForwardingCandidate> slots;
    for (const ForwardingCandidate& c : m_current.candidates)
        if (!c.primary.empty()) slots.push_back(c);
    slots.resize(kCandidates);
    for (int n = 1; n <= kCandidates; ++n) {
        const ForwardingCandidate& c = slots[static_cast<size_t>(n - 1)];
        if (write(CandidateKey(n, "Primary"), c.primary) != pagekit::util::Ok ||
            write(CandidateKey(n, "Secondary"), c.secondary) != pagekit::util::Ok ||
            write(CandidateKey(n, "Tertiary"), c.tertiary) != pagekit::util::Ok)
            break;
    }
    return result;
}

int CPrintForwardingView::CommitSettings()
{
    m_saved = m_current;
    return 1;
}

int CPrintForwardingView::IsModified()
{
    const ForwardingSettings& c = m_current;
    const ForwardingSettings& s = m_saved;
    if (c.forwardingOn != s.forwardingOn) return 1;
    if (c.forwardingOn == 0) return 0;
    if (c.retryCount != s.retryCount || c.retryInterval != s.retryInterval ||
        c.printMessageOn != s.printMessageOn || c.paperCut != s.paperCut)
        return 1;
    if (c.printMessageOn == 1 &&
        (c.alertMessage != s.alertMessage || c.messageAttributes != s.messageAttributes ||
         c.messagePosition != s.messagePosition))
        return 1;
    for (const ForwardingCandidate& slot : c.candidates)
        if (std::find(s.candidates.begin(), s.candidates.end(), slot) == s.candidates.end()) return 1;
    return 0;
}

void CPrintForwardingView::EnableControls()
{
    const bool on = IsChecked(IDC_FORWARDING);
    for (int id = IDC_RETRY_FRAME; id <= IDC_PRINT_MESSAGE; ++id) EnableItems({id}, on);
    for (int id = IDC_CANDIDATES_LABEL; id <= IDC_PAPER_CUT; ++id) EnableItems({id}, on);
    const bool message = on && IsChecked(IDC_PRINT_MESSAGE);
    EnableItems({IDC_MESSAGE, IDC_OPTION}, message);
}

void CPrintForwardingView::OnForwardingClicked() { EnableControls(); }

void CPrintForwardingView::OnPrintMessageClicked()
{
    EnableItems({IDC_MESSAGE, IDC_OPTION}, IsChecked(IDC_PRINT_MESSAGE));
}

void CPrintForwardingView::OnOptionClicked()
{
    CMessageAttributeDlg dlg(this);
    CString caption;
    GetDlgItemText(IDC_OPTION, caption);
    dlg.m_caption = std::u16string(caption);
    dlg.m_attributes = m_current.messageAttributes;
    dlg.m_position = m_current.messagePosition;
    const SharedAppInfo* shared = SharedInfo();
    dlg.OpenTexts(shared ? std::u16string(shared->szLangFolder) : std::u16string(),
                  shared ? shared->nLangId : kEnglishLangId);
    if (runAttributeDialog(dlg) != IDOK) return;
    m_current.messageAttributes = dlg.m_attributes;
    m_current.messagePosition = dlg.m_position;
}
