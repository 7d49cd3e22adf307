#include "pages/SnmpPage/SNMP12View.h"

#include "pagekit/FrameworkUtil.h"
#include "pagekit/LangBinding.h"
#include "pagekit/QVNetworkAuthFormView.h"
#include "utility/include/IEngineManagerFaces.h"
#include "utility/include/SharedAppInfo.h"

#include "platform/crypto/Crypto.h"

#include <string>

using namespace snmppage;

namespace snmppage {

plat::ui::DialogTemplate Template()
{
    using plat::ui::ControlKind;
    using plat::ui::DialogItem;
    plat::ui::DialogTemplate t = netpages::pageTemplate(IDD_SNMP, 300);
    using namespace netpages::style;
    t.items = {
        DialogItem{IDC_V1, ControlKind::CheckBox, u"SNMP v1", 7, 7, 70, 10, WS_TABSTOP},
        DialogItem{IDC_V2, ControlKind::CheckBox, u"SNMP v2", 90, 7, 70, 10, WS_TABSTOP},
        DialogItem{IDC_ACCESS_LABEL, ControlKind::Static, u"Access authority", 16, 24, 90, 8},
        DialogItem{IDC_ACCESS, ControlKind::ComboBox, u"", 110, 22, 120, 60, kCombo},
        DialogItem{IDC_COMMUNITY_FRAME, ControlKind::GroupBox, u"Community name", 7, 38, 286, 60},
        DialogItem{IDC_RO_LABEL, ControlKind::Static, u"Read only", 16, 52, 90, 8},
        DialogItem{IDC_RO, ControlKind::Edit, u"", 110, 50, 170, 12, kEdit},
        DialogItem{IDC_RW_LABEL, ControlKind::Static, u"Read/write", 16, 66, 90, 8},
        DialogItem{IDC_RW, ControlKind::Edit, u"", 110, 64, 170, 12, kEdit},
        DialogItem{IDC_WELLKNOWN_LABEL, ControlKind::Static, u"Well-known community", 16, 82, 94, 8},
        DialogItem{IDC_WELLKNOWN, ControlKind::ComboBox, u"", 110, 80, 120, 60, kCombo},
        DialogItem{IDC_TRAPS, ControlKind::ListView, u"", 7, 102, 230, 48,
                   LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP},
        DialogItem{IDC_TRAP_EDIT, ControlKind::PushButton, u"Edit", 242, 102, 50, 14, WS_TABSTOP},
        DialogItem{IDC_V3, ControlKind::CheckBox, u"SNMP v3", 7, 156, 70, 10, WS_TABSTOP},
        DialogItem{IDC_USER_LABEL, ControlKind::Static, u"User name", 16, 172, 90, 8},
        DialogItem{IDC_USER, ControlKind::Edit, u"", 110, 170, 170, 12, kEdit},
        DialogItem{IDC_AUTH_FRAME, ControlKind::GroupBox, u"Authentication", 7, 186, 286, 40},
        DialogItem{IDC_AUTH_ALG_LABEL, ControlKind::Static, u"Algorithm", 16, 198, 90, 8},
        DialogItem{IDC_AUTH_ALG, ControlKind::ComboBox, u"", 110, 196, 120, 60, kCombo},
        DialogItem{IDC_AUTH_PW_LABEL, ControlKind::Static, u"Password", 16, 212, 90, 8},
        DialogItem{IDC_AUTH_PW, ControlKind::Edit, u"", 110, 210, 170, 12, kEdit | ES_PASSWORD},
        DialogItem{IDC_ENC_FRAME, ControlKind::GroupBox, u"Encryption", 7, 230, 286, 40},
        DialogItem{IDC_ENC_ALG_LABEL, ControlKind::Static, u"Algorithm", 16, 242, 90, 8},
        DialogItem{IDC_ENC_ALG, ControlKind::ComboBox, u"", 110, 240, 120, 60, kCombo},
        DialogItem{IDC_ENC_PW_LABEL, ControlKind::Static, u"Password", 16, 256, 90, 8},
        DialogItem{IDC_ENC_PW, ControlKind::Edit, u"", 110, 254, 170, 12, kEdit | ES_PASSWORD},
        DialogItem{IDC_CONTEXT_LABEL, ControlKind::Static, u"Context name", 16, 278, 90, 8},
        DialogItem{IDC_CONTEXT, ControlKind::Edit, u"", 110, 276, 170, 12, kEdit},
    };
    return t;
}

std::string DecryptPasswordText(const std::string& sealed)
{
    std::string out;
    pagekit::Bytes envelope;
    if (!sealed.empty() && pagekit::Base64Decode(sealed, envelope)) pagekit::DecryptToText(envelope, out);
    return out;
}

}   // namespace snmppage

namespace {

const std::string kV12 = "Setting/SnmpCfg/";
const std::string kV3 = "Setting/SnmpV3Cfg/";
constexpr int kEditIds[6] = {IDC_RO, IDC_RW, IDC_USER, IDC_AUTH_PW, IDC_ENC_PW, IDC_CONTEXT};
enum Edit : size_t { Ro, Rw, User, AuthPw, EncPw, Context };

int pick(const std::string& text, const char* zero, const char* one)
{
    return text == zero ? 0 : text == one ? 1 : -1;
}
std::string name(int value, const char* zero, const char* one)
{
    return value == 0 ? zero : value == 1 ? one : "";
}
std::string trapKey(int n, const char* leaf) { return kV12 + "IPTrap_" + std::to_string(n) + "/" + leaf; }
std::string userKey(size_t n, const char* leaf) { return kV3 + "User_" + std::to_string(n + 1) + "/" + leaf; }

// The count of an "_IntSpec" text: its second number; none for a text with fewer than two.
size_t specCount(const std::string& text)
{
    std::vector<std::string> parts;
    pagekit::SplitText(text, ',', parts);
    if (parts.size() < 2 || parts[1].empty()) return 0;
    int first = 0, second = 0;
    pagekit::ParseRangeText(text, &first, &second);
    return second > 0 && second <= 64 ? static_cast<size_t>(second) : 0;
}

std::string editText(const CWnd& edit)
{
    CString t;
    edit.GetWindowText(t);
    return pagekit::WideToUtf8(std::u16string(t));
}

int selectedData(const CComboBox& box, int otherwise)
{
    const int sel = box.GetCurSel();
    return sel < 0 ? otherwise : static_cast<int>(box.GetItemData(sel));
}

void select(CComboBox& box, int value)
{
    if (value < 0 || SelectComboItemByData(&box, static_cast<DWORD_PTR>(value)) < 0) box.SetCurSel(-1);
}

}   // namespace

CSNMP12View::CSNMP12View() : CNetworkPageView(Template(), std::u16string(kPage.section))
{
    onCommand(IDC_V1, [this] {
        m_touched[0] = true;
        ApplyV12Rule();
    });
    onCommand(IDC_V2, [this] {
        m_touched[1] = true;
        ApplyV12Rule();
    });
    onCommand(IDC_V3, [this] {
        m_touched[2] = true;
        ApplyV3Rule();
    });
    onCommand(IDC_TRAP_EDIT, [this] { EditSelectedTrap(); });
    onNotify(IDC_TRAPS, NM_CLICK, [this](NMHDR* h, LRESULT*) {
        const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(h);
        EnableItems({IDC_TRAP_EDIT}, click->iItem >= 0);
    });
}

CSNMP12View::~CSNMP12View()
{
    // The record's secrets go with the page.
    for (SnmpSettings* r : {&m_current, &m_saved}) {
        for (std::string* text : {&r->readOnlyCommunity, &r->readWriteCommunity, &r->contextName})
            plat::crypto::wipe(text->data(), text->size());
        for (SnmpTrapEntry& t : r->traps) plat::crypto::wipe(t.community.data(), t.community.size());
        for (SnmpV3User& u : r->users)
            for (std::string* text : {&u.userName, &u.authPassword, &u.encPassword})
                plat::crypto::wipe(text->data(), text->size());
    }
}

void CSNMP12View::OnInitialUpdate()
{
    if (m_bReady) return;
    m_bReady = true;
    CNetworkPageView::OnInitialUpdate();
    m_cmbAccess.SubclassDlgItem(IDC_ACCESS, this);
    m_cmbWellKnown.SubclassDlgItem(IDC_WELLKNOWN, this);
    m_cmbAuth.SubclassDlgItem(IDC_AUTH_ALG, this);
    m_cmbEnc.SubclassDlgItem(IDC_ENC_ALG, this);
    m_traps.SubclassDlgItem(IDC_TRAPS, this);
    m_traps.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    ApplyCaptions(m_pageTexts, m_hWnd);
    FillComboBoxes(m_pageTexts, m_hWnd);
    SetListColumns(m_pageTexts, m_hWnd);
    constexpr DWORD kPrintable = kExEditPrintable | kExEditCtrlA | kExEditCtrlC | kExEditCtrlX | kExEditCtrlV;
    const int limits[6][2] = {{0, 32}, {0, 32}, {1, 32}, {8, 32}, {8, 32}, {0, 32}};
    for (size_t i = 0; i < m_edits.size(); ++i) {
        m_edits[i].SubclassDlgItem(kEditIds[i], this);
        m_edits[i].SetInputFlags(kPrintable);
        m_edits[i].SetLengthLimit(limits[i][0], limits[i][1]);
    }
    LoadSettings();
}

int CSNMP12View::CheckPageData()
{
    if (RunMode() == runmode::Reserved4 || RunMode() == runmode::FileCert) return pageresult::Done;
    return m_current.loaded ? pageresult::Done : pageresult::NotListed;
}

void CSNMP12View::ReadRecord(const pagekit::JsonParserRef& data)
{
    SnmpSettings& r = m_current;
    std::string text;
    auto read = [&](const std::string& key) { return data.GetText(key, text) == pagekit::util::Ok; };
    auto sealed = [&](const std::string& key) {
        return read(key) ? DecryptPasswordText(text) : std::string();
    };
    if (!read(kV3Key)) {
        r.loaded = false;
        return;
    }
    r.v3Enabled = pagekit::EnableTextToValue(text);
    r.contextName = sealed(kV3 + "ContextName");
    if (r.users.empty() && read(kV3 + "UserIndex_IntSpec")) r.users.resize(specCount(text));
    for (size_t n = 0; n < r.users.size(); ++n) {
        SnmpV3User& u = r.users[n];
        u.userName = sealed(userKey(n, "UserName"));
        u.authAlgorithm =
            read(userKey(n, "Authentication_Algorithm_Select")) ? pick(text, "MD5", "SHA-1") : -1;
        u.authPassword = sealed(userKey(n, "Authentication_Password"));
        u.encAlgorithm = read(userKey(n, "Encryption_Algorithm_Select")) ? pick(text, "DES", "AES-128") : -1;
        u.encPassword = sealed(userKey(n, "Encryption_Password"));
    }
    r.loaded = true;
    if (read(kV12 + "SnmpV1_Select")) r.v1Enabled = pagekit::EnableTextToValue(text);
    if (read(kV12 + "SnmpV2_Select")) r.v2Enabled = pagekit::EnableTextToValue(text);
    if (read(kV12 + "AccessAuth_Select")) r.accessAuthority = pick(text, "ReadOnly", "ReadWrite");
    r.readOnlyCommunity = sealed(kV12 + "CommunityName/ReadOnly");
    r.readWriteCommunity = sealed(kV12 + "CommunityName/ReadWrite");
    if (read(kV12 + "WellknownCommunityName/Validity_Select"))
        r.wellKnownCommunity = pagekit::EnableTextToValue(text);
    r.traps.clear();
    if (read(kV12 + "IPTrapIndex_IntSpec")) r.traps.resize(specCount(text));
    for (size_t i = 0; i < r.traps.size(); ++i) {
        SnmpTrapEntry& t = r.traps[i];
        const int n = static_cast<int>(i) + 1;
        t.number = n;
        t.enabled = read(trapKey(n, "Validity_Select")) ? pagekit::EnableTextToValue(text) : -1;
        t.address = read(trapKey(n, "IpV4Addr")) ? text : std::string();
        t.community = sealed(trapKey(n, "Community"));
        if (read(trapKey(n, "PortNumber"))) {
            char* end = nullptr;
            const long port = std::strtol(text.c_str(), &end, 10);
            t.port = end != text.c_str() && *end == '\0' && port >= 0 && port <= 65535
                ? static_cast<int>(port)
                : -1;
        }
    }
}

int CSNMP12View::LoadSettings()
{
    IDeviceJsonParser* parser = nullptr;
    if (m_pDeviceInfo && m_pDeviceInfo->GetJOSNParser(0, &parser) == pagekit::util::Ok && parser)
        ReadRecord(pagekit::JsonParserRef(parser));
    m_saved = m_current;
    return 1;
}

void CSNMP12View::WriteRecord(const pagekit::JsonParserRef& out) const
{
    const SnmpSettings& r = m_current;
    auto sealedText = [](const std::string& text) {
        return text.empty() ? std::string() : EncryptPasswordText(text);
    };
    if (r.v1Enabled != -1) out.SetText(kV12 + "SnmpV1_Select", pagekit::EnableValueToText(r.v1Enabled));
    if (r.v2Enabled != -1) out.SetText(kV12 + "SnmpV2_Select", pagekit::EnableValueToText(r.v2Enabled));
    if (r.v1Enabled == 1 || r.v2Enabled == 1) {
        if (r.accessAuthority != -1)
            out.SetText(kV12 + "AccessAuth_Select", name(r.accessAuthority, "ReadOnly", "ReadWrite"));
        out.SetText(kV12 + "CommunityName/ReadOnly", sealedText(r.readOnlyCommunity));
        out.SetText(kV12 + "CommunityName/ReadWrite", sealedText(r.readWriteCommunity));
        if (r.wellKnownCommunity != -1)
            out.SetText(kV12 + "WellknownCommunityName/Validity_Select",
                        pagekit::EnableValueToText(r.wellKnownCommunity));
        for (const SnmpTrapEntry& t : r.traps) {
            if (t.enabled == -1) continue;
            out.SetText(trapKey(t.number, "Validity_Select"), pagekit::EnableValueToText(t.enabled));
            if (t.enabled != 1) continue;
            out.SetText(trapKey(t.number, "IpV4Addr"), t.address);
            out.SetText(trapKey(t.number, "Community"), sealedText(t.community));
            if (t.port != -1) out.SetText(trapKey(t.number, "PortNumber"), std::to_string(t.port));
        }
    }
    if (r.v3Enabled != -1) out.SetText(kV3Key, pagekit::EnableValueToText(r.v3Enabled));
    if (r.v3Enabled != 1) return;
    out.SetText(kV3 + "ContextName", sealedText(r.contextName));
    for (size_t n = 0; n < r.users.size(); ++n) {
        const SnmpV3User& u = r.users[n];
        out.SetText(userKey(n, "UserName"), sealedText(u.userName));
        if (u.authAlgorithm != -1)
            out.SetText(userKey(n, "Authentication_Algorithm_Select"), name(u.authAlgorithm, "MD5", "SHA-1"));
        out.SetText(userKey(n, "Authentication_Password"), sealedText(u.authPassword));
        if (u.encAlgorithm != -1)
            out.SetText(userKey(n, "Encryption_Algorithm_Select"), name(u.encAlgorithm, "DES", "AES-128"));
        out.SetText(userKey(n, "Encryption_Password"), sealedText(u.encPassword));
    }
}

int CSNMP12View::BuildRequest(int kind)
{
    PutPasswordIntoRequest();
    IDeviceJsonParser* parser = nullptr;
    if (m_pDeviceInfo && m_pDeviceInfo->GetJOSNParser(kind, &parser) == pagekit::util::Ok && parser &&
        m_current.loaded)
        WriteRecord(pagekit::JsonParserRef(parser));
    return 1;
}

void CSNMP12View::ShowSettings()
{
    if (!m_hWnd) return;
    const SnmpSettings& r = m_current;
    SetChecked(IDC_V1, r.v1Enabled == 1);
    SetChecked(IDC_V2, r.v2Enabled == 1);
    select(m_cmbAccess, r.accessAuthority);
    select(m_cmbWellKnown, r.wellKnownCommunity);
    m_edits[Ro].SetWindowText(pagekit::Utf8ToWide(r.readOnlyCommunity).c_str());
    m_edits[Rw].SetWindowText(pagekit::Utf8ToWide(r.readWriteCommunity).c_str());
    FillTrapList();
    ApplyV12Rule();
    SetChecked(IDC_V3, r.v3Enabled == 1);
    if (!r.users.empty()) {
        const SnmpV3User& u = r.users.front();
        m_edits[User].SetWindowText(pagekit::Utf8ToWide(u.userName).c_str());
        select(m_cmbAuth, u.authAlgorithm);
        m_edits[AuthPw].SetWindowText(pagekit::Utf8ToWide(u.authPassword).c_str());
        select(m_cmbEnc, u.encAlgorithm);
        m_edits[EncPw].SetWindowText(pagekit::Utf8ToWide(u.encPassword).c_str());
    }
    m_edits[Context].SetWindowText(pagekit::Utf8ToWide(r.contextName).c_str());
    ApplyV3Rule();
    m_touched = {};
}

void CSNMP12View::CollectSettings()
{
    if (!m_hWnd) return;
    SnmpSettings& r = m_current;
    if (r.v1Enabled != -1 || m_touched[0]) r.v1Enabled = IsChecked(IDC_V1) ? 1 : 0;
    if (r.v2Enabled != -1 || m_touched[1]) r.v2Enabled = IsChecked(IDC_V2) ? 1 : 0;
    if (IsChecked(IDC_V1) || IsChecked(IDC_V2)) {
        r.accessAuthority = selectedData(m_cmbAccess, r.accessAuthority);
        r.readOnlyCommunity = editText(m_edits[Ro]);
        r.readWriteCommunity = editText(m_edits[Rw]);
        r.wellKnownCommunity = selectedData(m_cmbWellKnown, r.wellKnownCommunity);
    }
    if (r.v3Enabled != -1 || m_touched[2]) r.v3Enabled = IsChecked(IDC_V3) ? 1 : 0;
    if (IsChecked(IDC_V3)) {
        if (!r.users.empty()) {
            SnmpV3User& u = r.users.front();
            u.userName = editText(m_edits[User]);
            u.authAlgorithm = selectedData(m_cmbAuth, u.authAlgorithm);
            u.authPassword = editText(m_edits[AuthPw]);
            u.encAlgorithm = selectedData(m_cmbEnc, u.encAlgorithm);
            u.encPassword = editText(m_edits[EncPw]);
        }
        r.contextName = editText(m_edits[Context]);
    }
}

int CSNMP12View::CommitSettings()
{
    m_saved = m_current;
    return 1;
}

bool CSNMP12View::V12Equal() const
{
    const SnmpSettings& a = m_current;
    const SnmpSettings& b = m_saved;
    if (a.v1Enabled != b.v1Enabled || a.v2Enabled != b.v2Enabled) return false;
    if (a.v1Enabled != 1 && a.v2Enabled != 1) return true;
    return a.accessAuthority == b.accessAuthority && a.readOnlyCommunity == b.readOnlyCommunity &&
        a.readWriteCommunity == b.readWriteCommunity && a.wellKnownCommunity == b.wellKnownCommunity &&
        a.traps == b.traps;
}

bool CSNMP12View::V3Equal() const
{
    return m_current.v3Enabled == m_saved.v3Enabled && m_current.contextName == m_saved.contextName &&
        m_current.users == m_saved.users;
}

int CSNMP12View::IsModified() { return V12Equal() && V3Equal() ? 0 : 1; }

bool CSNMP12View::IsValid()
{
    if (!IsChecked(IDC_V3)) return true;
    return m_edits[User].IsInputValid() && m_edits[AuthPw].IsInputValid() && m_edits[EncPw].IsInputValid() &&
        m_edits[Context].IsInputValid();
}

void CSNMP12View::FillTrapList()
{
    const bool any = !m_current.traps.empty();
    ShowItems({IDC_TRAPS, IDC_TRAP_EDIT}, any);
    if (!any) return;
    m_traps.DeleteAllItems();
    std::u16string on, off;
    LookupLangText(m_pageTexts.m_mapStr, kTrapOnText, &on);
    LookupLangText(m_pageTexts.m_mapStr, kTrapOffText, &off);
    for (size_t i = 0; i < m_current.traps.size(); ++i) {
        const SnmpTrapEntry& t = m_current.traps[i];
        const int row = static_cast<int>(i);
        m_traps.InsertItem(row, TrapTitle(m_pageTexts, t.number).c_str());
        m_traps.SetItemText(row, 1, (t.enabled == 1 ? on : off).c_str());
        m_traps.SetItemText(row, 2, pagekit::Utf8ToWide(t.address).c_str());
        m_traps.SetItemText(row, 3, pagekit::Utf8ToWide(t.community).c_str());
        const std::string port = t.port < 0 ? std::string() : std::to_string(t.port);
        m_traps.SetItemText(row, 4, pagekit::Utf8ToWide(port).c_str());
    }
}

bool CSNMP12View::EditSelectedTrap()
{
    const int row = m_traps.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0 || row >= static_cast<int>(m_current.traps.size())) return false;
    CIPTrapDlg dlg(m_current.traps[static_cast<size_t>(row)], m_pageTexts, this);
    if (runTrapDialog(dlg) != IDOK) return false;
    FillTrapList();
    return true;
}

void CSNMP12View::ApplyV12Rule()
{
    const bool on = IsChecked(IDC_V1) || IsChecked(IDC_V2);
    EnableItems({IDC_ACCESS_LABEL, IDC_ACCESS, IDC_RO_LABEL, IDC_RO, IDC_RW_LABEL, IDC_RW,
                 IDC_WELLKNOWN_LABEL, IDC_WELLKNOWN, IDC_TRAPS},
                on);
    if (!on) EnableItems({IDC_TRAP_EDIT}, false);
}

void CSNMP12View::ApplyV3Rule()
{
    EnableItems({IDC_USER_LABEL, IDC_USER, IDC_AUTH_FRAME, IDC_AUTH_ALG_LABEL, IDC_AUTH_ALG,
                 IDC_AUTH_PW_LABEL, IDC_AUTH_PW, IDC_ENC_FRAME, IDC_ENC_ALG_LABEL, IDC_ENC_ALG,
                 IDC_ENC_PW_LABEL, IDC_ENC_PW, IDC_CONTEXT_LABEL, IDC_CONTEXT},
                IsChecked(IDC_V3));
}

void CSNMP12View::OnActivatePage()
{
    CNetworkPageView::OnActivatePage();
    m_saved = m_current;
    EnableItems({IDC_TRAP_EDIT}, false);
}
