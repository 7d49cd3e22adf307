/*
 * Shows and changes how the printer gets its IP address, automatically or from a fixed address,
 * mask and gateway, using the printer's JSON data. LoadSettings fills m_current and copies it to
 * m_baseline, ShowSettings puts it into the controls, CollectSettings reads it back and
 * BuildRequest writes it into a request. IsModified compares the two records, so CollectSettings
 * has to run before it and before BuildRequest, while IsValid and ApplyEnableRule look at the
 * controls themselves. In the records a choice is 1, 0, or -1 when the printer's word was not
 * recognised.
 */
#include "pages/IpAddressPage/IPAddress12View.h"

#include "pages/IpAddressPage/IpAddressTemplate.h"

#include "pagekit/FormViewCtrl.h"
#include "pagekit/FrameworkUtil.h"
#include "pagekit/LangBinding.h"
#include "utility/include/HostMessages.h"
#include "utility/include/ICommandLineInfo.h"
#include "utility/include/IEngineManagerFaces.h"
#include "utility/include/IMessageBox.h"
#include "utility/include/IModelInfo.h"
#include "utility/include/PageContract.h"
#include "utility/include/SharedAppInfo.h"

#include "platform/window/Window.h"

using namespace ipaddrpage;

namespace {

inline constexpr char16_t kConfirmDefault[] =
    u"Changing these settings can end the connection to the printer over the network.\r\n"
    u"Do you want to continue?\r\n";

// The match is exact and case-sensitive: "Auto" gives 1, "Manual" 0, and "auto" or an empty text
// -1.
int selectValue(const std::string& text, const char* one, const char* zero)
{
    if (text == one) return 1;
    if (text == zero) return 0;
    return -1;
}

// Reverses selectValue for 1 and 0; -1 becomes an empty text, because the original word was not
// kept.
std::string selectText(int value, const char* one, const char* zero)
{
    return value == 1 ? one : value == 0 ? zero : "";
}

std::string key(const char* name) { return std::string(kKeyPrefix) + name; }

// The page texts from firstId on, each followed by `end`, up to the first missing id.
std::u16string messagesFrom(const CLangResMgr& texts, int firstId, std::u16string_view end)
{
    // LookupLangText returns 0 for a found id, so the ids of one message must be consecutive: a
    // gap cuts the message short, and a missing first id gives an empty result.
    std::u16string all, one;
    for (int id = firstId; LookupLangText(texts.m_mapMsg, id, &one) == 0; ++id) {
        all += one;
        all += end;
    }
    return all;
}

}   // namespace

CIPAddress12View::CIPAddress12View() : CQVNetworkAuthFormView(ipAddressTemplate(), u"QVN_IP_ADDRESS_DLL")
{
    // Both radio buttons run the same rule, which reads the new state from the dialog and so needs
    // no argument.
    onCommand(IDC_AUTOMATIC, [this] { ApplyEnableRule(); });
    onCommand(IDC_MANUAL, [this] { ApplyEnableRule(); });
}

bool CIPAddress12View::IsNetworkPort() const
{
    // Without the shared block the port counts as not being a network port, so CheckAccess asks no
    // question.
    const SharedAppInfo* block = SharedInfo();
    return block && block->nInterfaceType == iftype::Net;
}

int CIPAddress12View::RunMode() const { return m_pCommandLine ? m_pCommandLine->GetMode() : runmode::Normal; }

void CIPAddress12View::OnInitialUpdate()
{
    // A second call must not subclass the three address fields again.
    if (m_bPageReady) return;
    m_bPageReady = true;
    CQVNetworkAuthFormView::OnInitialUpdate();
    m_address.SubclassDlgItem(IDC_ADDRESS, this);
    m_mask.SubclassDlgItem(IDC_MASK, this);
    m_gateway.SubclassDlgItem(IDC_GATEWAY, this);
    ApplyCaptions(m_pageTexts, m_hWnd);
    const SharedAppInfo* block = SharedInfo();
    // In this mode the page fills itself at once. Loading comes first because ShowSettings
    // displays only what is in m_current.
    if (block && block->nRunMode == runmode::Reserved4) {
        LoadSettings();
        ShowSettings();
    }
}

int CIPAddress12View::CheckPage()
{
    // This mode accepts the page without asking the printer. Otherwise being able to read
    // kAcquiringKey decides whether the page is listed, and the text itself is not used.
    if (RunMode() == runmode::Reserved4) return pageresult::Done;
    std::string text;
    return pagekit::GetDeviceJsonText(m_pDeviceInfo, kAcquiringKey, text) == pagekit::util::Ok
        ? pageresult::Done
        : pageresult::NotListed;
}

// ---- the record and the printer's data ----

int CIPAddress12View::LoadSettings()
{
    IDeviceJsonParser* parser = nullptr;
    if (m_pDeviceInfo && m_pDeviceInfo->GetJOSNParser(0, &parser) == pagekit::util::Ok && parser) {
        const pagekit::JsonParserRef data(parser);
        std::string text;
        data.GetText(key("Acquiring_Select"), text);
        m_current.acquiring = selectValue(text, "Auto", "Manual");
        data.GetText(key("Apipa_Select"), text);
        m_current.apipa = selectValue(text, "Enable", "Disable");
        // A printer without the setting keeps the box hidden.
        if (data.GetText(key("IpAddlessPrint_Select"), text) == pagekit::util::Ok)
            m_current.print = selectValue(text, "Enable", "Disable");
        data.GetText(key("Ip"), m_current.address);
        data.GetText(key("Sm"), m_current.mask);
        data.GetText(key("Gw"), m_current.gateway);
    }
    // The baseline is set even when no parser was available, so the page starts out unmodified and
    // the call still returns 1.
    m_baseline = m_current;
    return 1;
}

int CIPAddress12View::BuildRequest(int kind)
{
    // The password goes in before the parser is requested, so this happens even when the method
    // then leaves early. Every path returns 1.
    PutPasswordIntoRequest();
    IDeviceJsonParser* parser = nullptr;
    if (!m_pDeviceInfo || m_pDeviceInfo->GetJOSNParser(kind, &parser) != pagekit::util::Ok || !parser)
        return 1;
    const pagekit::JsonParserRef out(parser);
    out.SetText(key("Acquiring_Select"), selectText(m_current.acquiring, "Auto", "Manual"));
    out.SetText(key("Apipa_Select"), selectText(m_current.apipa, "Enable", "Disable"));
    // A setting the printer did not report is left out of the request instead of being sent as an
    // empty text.
    if (m_current.print != -1)
        out.SetText(key("IpAddlessPrint_Select"), selectText(m_current.print, "Enable", "Disable"));
    // An automatic address leaves the fixed one as the printer has it.
    if (m_current.acquiring != 1) {
        // Only 1 counts as automatic, so an unrecognised method (-1) writes the address fields
        // just as manual (0) does.
        out.SetText(key("Ip"), m_current.address);
        out.SetText(key("Sm"), m_current.mask);
        out.SetText(key("Gw"), m_current.gateway);
    }
    return 1;
}

void CIPAddress12View::ShowSettings()
{
    if (!m_hWnd) return;
    // An unrecognised method is shown as manual, since only 1 selects the automatic button.
    const bool automatic = m_current.acquiring == 1;
    CheckDlgButton(IDC_AUTOMATIC, automatic ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_MANUAL, automatic ? BST_UNCHECKED : BST_CHECKED);
    // An APIPA value the printer did not name is shown as not set.
    CheckDlgButton(IDC_APIPA, m_current.apipa == 1 ? BST_CHECKED : BST_UNCHECKED);
    if (CWnd* print = GetDlgItem(IDC_PRINT)) {
        print->ShowWindow(m_current.print == -1 ? SW_HIDE : SW_SHOW);
        if (m_current.print != -1)
            CheckDlgButton(IDC_PRINT, m_current.print == 1 ? BST_CHECKED : BST_UNCHECKED);
    }
    SetDlgItemText(IDC_ADDRESS, pagekit::Utf8ToWide(m_current.address).c_str());
    SetDlgItemText(IDC_MASK, pagekit::Utf8ToWide(m_current.mask).c_str());
    SetDlgItemText(IDC_GATEWAY, pagekit::Utf8ToWide(m_current.gateway).c_str());
    // Setting a check mark from code raises no click, so the handlers from the constructor do not
    // run and the rule has to be applied here.
    ApplyEnableRule();
}

void CIPAddress12View::CollectSettings()
{
    if (!m_hWnd) return;
    // From here on acquiring and apipa are 0 or 1, as a button has no unknown state. The print
    // value keeps its -1, so a hidden box stays out of the request.
    m_current.acquiring = IsDlgButtonChecked(IDC_AUTOMATIC) == BST_CHECKED ? 1 : 0;
    m_current.apipa = IsDlgButtonChecked(IDC_APIPA) == BST_CHECKED ? 1 : 0;
    if (m_current.print != -1) m_current.print = IsDlgButtonChecked(IDC_PRINT) == BST_CHECKED ? 1 : 0;
    auto textOf = [this](int id) {
        CString text;
        // A control that does not exist yields an empty text.
        if (CWnd* control = GetDlgItem(id)) control->GetWindowText(text);
        return pagekit::WideToUtf8(std::u16string(text.GetString()));
    };
    m_current.address = textOf(IDC_ADDRESS);
    m_current.mask = textOf(IDC_MASK);
    m_current.gateway = textOf(IDC_GATEWAY);
}

int CIPAddress12View::CommitSettings()
{
    // After this IsModified returns 0 until a collected value differs again.
    m_baseline = m_current;
    return 1;
}

int CIPAddress12View::IsModified()
{
    // A change of method counts by itself. With manual on both sides only the three address texts
    // matter, so a different APIPA value gives 0; with automatic, a different address gives 0.
    if (m_current.acquiring != m_baseline.acquiring) return 1;
    // Only what the chosen method uses counts: a change in a disabled control never does.
    if (m_current.acquiring == 0)
        return m_current.address != m_baseline.address || m_current.mask != m_baseline.mask ||
            m_current.gateway != m_baseline.gateway;
    return m_current.apipa != m_baseline.apipa || m_current.print != m_baseline.print;
}

bool CIPAddress12View::IsValid()
{
    // The fields are checked only while manual is selected, so a half-typed address does not block
    // a switch to automatic.
    if (!m_hWnd || IsDlgButtonChecked(IDC_MANUAL) != BST_CHECKED) return true;
    return m_address.IsInputValid() && m_mask.IsInputValid() && m_gateway.IsInputValid();
}

// ---- storing and writing ----

int CIPAddress12View::CheckAccess()
{
    // On a network port the user is asked first, and any answer but Yes ends the save as nothing
    // to write. Only then does the base class check run, where a non-zero result becomes NotValid;
    // 1 lets the save go on.
    if (IsNetworkPort()) {
        std::u16string text = messagesFrom(m_commonTexts, kConfirmFirstText, u"\r\n");
        if (text.empty()) text = kConfirmDefault;
        if (ShowBox(m_hWnd, msgbox::kQuestionYesNo, text) != IDYES) return jsonview::NothingToWrite;
    }
    return CQVNetworkAuthFormView::CheckMenuState() != 0 ? jsonview::NotValid : 1;
}

void CIPAddress12View::MarkHostModified()
{
    // Flag 1: the address the host talks to may change with this save. The batch-save band keeps
    // that flag in its second set, which wParam 1 names.
    const bool network = IsNetworkPort();
    if (HWND host = HostWindow())
        ::SendMessageW(host, WM_BATCH_SET_MODIFIED, network ? 1 : 0, network ? 1 : 0);
}

int CIPAddress12View::ReportWriteError(int result)
{
    // Only a printer that gave no answer or was not ready is handled here, as a new address can
    // cut the connection; other results go to the base class.
    if (result != pageview::NoAnswer && result != pageview::NotReady)
        return CQVNetworkAuthFormView::ReportWriteError(result);
    // The zeroed buffer leaves the name empty in the message when there is no model information.
    char16_t model[kModelNameChars] = {};
    if (m_pModelInfo) m_pModelInfo->GetStringW(modelkey::ModelName, model, kModelNameChars, nullptr, 0);
    const std::u16string text =
        FormatLangText(messagesFrom(m_commonTexts, kUnreachableFirstText, u"\n"), model);
    ShowBox(m_hWnd, msgbox::kWarning, text);
    // The application closes only after the user has dismissed the box.
    CloseApplication();
    return 1;
}

int CIPAddress12View::BackupSettings(INT_PTR)
{
    AcquireEngineManagers();
    return BuildRequest(1);
}

void CIPAddress12View::OnActivatePage()
{
    CQVNetworkAuthFormView::OnActivatePage();
    ApplyEnableRule();
    // Whatever m_current holds at activation becomes the point of comparison, so only later
    // changes count as modifications.
    m_baseline = m_current;
}

void CIPAddress12View::ApplyEnableRule()
{
    if (!m_hWnd) return;
    // The button is read instead of m_current, which still holds the old method right after a
    // click. Each group is enabled exactly when the other is disabled, and the address labels
    // follow their fields.
    const bool automatic = IsDlgButtonChecked(IDC_AUTOMATIC) == BST_CHECKED;
    for (int id : {IDC_APIPA, IDC_PRINT})
        if (CWnd* c = GetDlgItem(id)) c->EnableWindow(automatic);
    for (int id : {IDC_ADDRESS_LABEL, IDC_ADDRESS, IDC_MASK_LABEL, IDC_MASK, IDC_GATEWAY_LABEL, IDC_GATEWAY})
        if (CWnd* c = GetDlgItem(id)) c->EnableWindow(!automatic);
}
