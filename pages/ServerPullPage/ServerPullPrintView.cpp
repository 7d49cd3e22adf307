/*
 * Adds to the common service page what server-fetch printing has of its own: a form per server, a
 * cut reserve time-out and a question about the print web service. The base class holds the switch
 * and the other common fields, and the functions here handle the page's own part of each step:
 * load, show, collect, build, commit, compare and check. InitOwnControls makes the server forms
 * and must come first; until then m_servers holds null pointers, which the loops skip. CheckAccess
 * asks the user before the print service is switched on, and BuildBeforeForm does the switching.
 */
#include "pages/ServerPullPage/ServerPullPrintView.h"

#include "pages/common/ServiceSwitchView.h"

#include "pagekit/FrameworkUtil.h"
#include "pagekit/LangBinding.h"
#include "utility/include/IMessageBox.h"
#include "utility/include/SharedAppInfo.h"

#include <cstdlib>

using namespace serverpullpage;

namespace serverpullpage {

// The combo boxes' height of 60 includes the dropped-down list; the closed box is lower. The gaps
// between the items are filled by the embedded forms.
plat::ui::DialogTemplate Template()
{
    using plat::ui::ControlKind;
    using plat::ui::DialogItem;
    using namespace netpages::style;
    plat::ui::DialogTemplate t = netpages::pageTemplate(IDD_SERVER_PULL, 291);
    t.cx = 398;
    // The three server forms lie from 18 to 122 units down, the authentication form from 137 to 164.
    t.items = {
        DialogItem{IDC_FRAME, ControlKind::GroupBox, u"", 4, 12, 390, 232},
        DialogItem{IDC_ENABLE, ControlKind::CheckBox, u"Server-Fetch Printing", 10, 2, 160, 10, WS_TABSTOP},
        DialogItem{IDC_URL_HINT, ControlKind::Static, u"", 175, 3, 215, 8},
        DialogItem{IDC_USE_AUTH_LABEL, ControlKind::Static, u"Server authentication", 22, 126, 124, 8},
        DialogItem{IDC_USE_AUTH, ControlKind::ComboBox, u"", 150, 124, 80, 60, kCombo},
        DialogItem{IDC_URL_ENCODE_LABEL, ControlKind::Static, u"URL encoding", 22, 172, 124, 8},
        DialogItem{IDC_URL_ENCODE, ControlKind::ComboBox, u"", 150, 170, 80, 60, kCombo},
        DialogItem{IDC_NAME_LABEL, ControlKind::Static, u"Name", 22, 188, 124, 8},
        DialogItem{IDC_NAME, ControlKind::Edit, u"", 150, 186, 130, 12, kEdit},
        DialogItem{IDC_TIMEOUT_LABEL, ControlKind::Static, u"Cut reserve time-out", 22, 204, 124, 8},
        DialogItem{IDC_TIMEOUT, ControlKind::Edit, u"", 150, 202, 36, 12, kNumber},
        DialogItem{IDC_TIMEOUT_SPIN, ControlKind::UpDown, u"", 186, 202, 10, 12, kSpin},
        DialogItem{IDC_TIMEOUT_UNIT, ControlKind::Static, u"s", 200, 204, 40, 8},
    };
    return t;
}

}   // namespace serverpullpage

CServerPullPrintView::CServerPullPrintView() : CServerServiceView(Template(), kRow) {}

CServerPullPrintView::~CServerPullPrintView() = default;

bool CServerPullPrintView::JapanOnlyModel() const { return ModelHas(kJapanOnlyKey); }

void CServerPullPrintView::InitOwnControls()
{
    m_edtTimeout.SubclassDlgItem(IDC_TIMEOUT, this);
    m_edtTimeout.SetInputFlags(kExEditDigitsOnly);
    BindUpDown(IDC_TIMEOUT_SPIN, m_edtTimeout, kMinTimeout, kMaxTimeout);

    CLangResMgr texts;
    const SharedAppInfo* block = SharedInfo();
    // The texts are opened once and lent to each form. If the shared block is missing or the file
    // does not open, the forms are still made, with no section loaded.
    if (block && texts.Open(std::u16string(block->szLangFolder), block->nLangId, kEnglishLangId) > 0)
        texts.LoadSection(serversetting::kSection);
    // Servers count from 1 in their keys and texts but from 0 in the arrays: server 1 uses
    // kServerAt[0] and m_servers[0].
    for (int n = 1; n <= kServers; ++n) {
        auto server = std::make_unique<CServerSettingForm>();
        server->CreateForm(this);
        server->SetTexts(texts, n);
        server->SetSettingSource(m_pDeviceInfo);
        server->SetKeys(pagekit::KeyPathServerPullPrintUrl(n), pagekit::KeyPathServerPullPrintInterval(n));
        server->MoveTo(kServerAt[n - 1].x, kServerAt[n - 1].y);
        server->ShowWindow(SW_SHOW);
        m_servers[static_cast<size_t>(n - 1)] = std::move(server);
    }

    // The time-out only for Japan on models made for Japan alone.
    std::string destination;
    // The destination is read only on models made for Japan alone; elsewhere the first test
    // already hides the controls.
    const bool japan = JapanOnlyModel() && ReadHeld(kDestinationKey, destination) && destination == "JPN";
    ShowItems({IDC_TIMEOUT_LABEL, IDC_TIMEOUT, IDC_TIMEOUT_SPIN, IDC_TIMEOUT_UNIT}, japan);
}

void CServerPullPrintView::LoadOwn()
{
    for (auto& server : m_servers)
        if (server) server->LoadSettings();
    // A time-out the printer does not report counts as kMinTimeout, the lower limit given to the
    // spin control.
    std::string text;
    m_timeout = ReadHeld(pagekit::KeyPathServerPullPrintCutReserveTimeout(), text) ? std::atoi(text.c_str())
                                                                                   : kMinTimeout;
}

// Runs before the authentication form writes its keys. The first server form that answers other
// than 1 ends the build with that answer, and the forms after it are not asked.
int CServerPullPrintView::BuildBeforeForm(int kind)
{
    // The print web service switched on with this one; its answer does not decide.
    switchpage::CallPrintPage(HostWindow(), switchpage::kSwitchOnCode, 0);
    for (auto& server : m_servers) {
        if (!server) continue;
        const int r = server->BuildRequest(kind);
        if (r != 1) return r;
    }
    return 1;
}

// Other models get no time-out key at all; the 1 returned for them lets the build go on.
int CServerPullPrintView::BuildAfterName(int kind)
{
    if (!JapanOnlyModel()) return 1;
    return Write(kind, pagekit::KeyPathServerPullPrintCutReserveTimeout(),
                 pagekit::IntToDecimalText(m_timeout));
}

void CServerPullPrintView::ShowOwn()
{
    for (auto& server : m_servers)
        if (server) server->ShowSettings();
    SetUpDownPosition(IDC_TIMEOUT_SPIN, m_timeout);
}

void CServerPullPrintView::CollectOwn()
{
    for (auto& server : m_servers)
        if (server) server->CollectSettings();
    m_timeout = UpDownPosition(IDC_TIMEOUT_SPIN, m_timeout);
}

// Sets the time-out's saved value as well as the forms' own. MarkOwnSaved below touches only the
// forms, so OwnModified keeps measuring the time-out against the value stored here.
void CServerPullPrintView::CommitOwn()
{
    m_savedTimeout = m_timeout;
    for (auto& server : m_servers)
        if (server) server->CommitSettings();
}

void CServerPullPrintView::MarkOwnSaved()
{
    for (auto& server : m_servers)
        if (server) server->Commit();
}

bool CServerPullPrintView::OwnModified()
{
    if (m_timeout != m_savedTimeout) return true;
    for (auto& server : m_servers)
        if (server && server->IsModified()) return true;
    return false;
}

// Covers the server forms only; the time-out gets its limits from BindUpDown.
bool CServerPullPrintView::OwnValid()
{
    for (auto& server : m_servers)
        if (server && !server->IsValid()) return false;
    return true;
}

void CServerPullPrintView::EnableOwn(bool enabled)
{
    for (auto& server : m_servers)
        if (server) server->Enable(enabled);
}

// The base class answers first, and its answer stands if it is not 1 or if the service is switched
// off. Otherwise the user is asked whenever PrintPageQuestion returns a text; an empty text means
// there is nothing to ask, and the page may be written.
int CServerPullPrintView::CheckAccess()
{
    const int access = CServerServiceView::CheckAccess();
    if (access != 1 || Current().on == 0) return access;
    std::u16string text = switchpage::PrintPageQuestion(HostWindow(), CommonTexts());
    if (text.empty()) return 1;
    const SharedAppInfo* block = SharedInfo();
    // The note is added only after the text is known not to be empty, so it never causes a
    // question by itself.
    if (block && block->nLangId == kJapanese) {
        std::u16string note;
        LookupLangText(m_pageTexts.m_mapStr, kJapaneseNote, &note);
        text += note;
    }
    // Anything but Yes gives NothingToWrite, so a refusal ends here, ahead of the build that would
    // switch on the print service.
    return ShowBox(m_hWnd, msgbox::kQuestionYesNo, text) == IDYES ? 1 : jsonview::NothingToWrite;
}
