#include "pages/WifiPage/WiFi12View.h"

#include "pages/WifiPage/WifiScan.h"
#include "pages/WifiPage/WifiValues.h"

#include "pagekit/FrameworkUtil.h"
#include "pagekit/LangBinding.h"
#include "utility/include/ICommandLineInfo.h"
#include "utility/include/IEngineManagerFaces.h"
#include "utility/include/IMessageBox.h"
#include "utility/include/IModelInfo.h"
#include "utility/include/HostMessages.h"
#include "utility/include/PageContract.h"
#include "utility/include/SharedAppInfo.h"

#include <algorithm>
#include <cstdlib>

using namespace wifipage;
using namespace wifivalues;
using plat::ui::ControlKind;
using plat::ui::DialogItem;

IMPLEMENT_DYNAMIC(CWiFi12View, CQVNetworkAuthFormView)

namespace {

constexpr int kModelValueBytes = 256;
constexpr int kNoPage = -8000;
// Host messages of "QV_COMMON_STRING": the confirmation before a store over the network, and the
// notice (with the model name) after a write that lost the printer.
constexpr int kConfirmFirstId = 100;
constexpr int kLostFirstId = 110;
constexpr int kModelNameChars = 260;
inline constexpr char16_t kConfirmDefault[] =
    u"Changing these settings can end the connection to the printer over the network.\n"
    u"Do you want to continue?\n";

// Texts of one id upwards, each followed by `end`, up to the first missing id.
std::u16string joinedMessages(const CLangResMgr& texts, int first, const std::u16string& end)
{
    std::u16string all, one;
    for (int id = first; LookupLangText(texts.m_mapMsg, id, &one) == 0; ++id) all += one + end;
    return all;
}

}   // namespace

namespace wifipage {

plat::ui::DialogTemplate ViewTemplate()
{
    plat::ui::DialogTemplate t;
    t.id = IDD_VIEW;
    t.fontName = u"MS Shell Dlg";
    t.pointSize = 8;
    t.cx = 290;
    t.cy = 250;
    t.style = WS_CHILD | DS_SETFONT | DS_CONTROL;
    constexpr DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    t.items = {
        DialogItem{IDC_BAND_LABEL, ControlKind::Static, u"Bandwidth Settings", 10, 10, 92, 10},
        DialogItem{IDC_BAND, ControlKind::ComboBox, u"", 105, 8, 150, 80, list},
        DialogItem{IDC_MODE_LABEL, ControlKind::Static, u"Communication Mode", 10, 28, 92, 10},
        DialogItem{IDC_MODE, ControlKind::ComboBox, u"", 105, 26, 150, 80, list},
        DialogItem{IDC_SSID_LABEL, ControlKind::Static, u"SSID", 10, 46, 92, 10},
        DialogItem{IDC_SSID_EDIT, ControlKind::Edit, u"", 105, 44, 130, 13, 0, WS_VISIBLE},
        // A drop-down combo box (an edit field and the list) that keeps its items sorted.
        DialogItem{IDC_SSID, ControlKind::ComboBox, u"", 105, 44, 130, 80,
                   CBS_DROPDOWN | CBS_SORT | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, CBS_SIMPLE},
        DialogItem{IDC_SCAN, ControlKind::PushButton, u"...", 238, 43, 17, 14},
        DialogItem{IDC_STANDARD_LABEL, ControlKind::Static, u"Communication Standard", 10, 64, 92, 10},
        DialogItem{IDC_STANDARD, ControlKind::ComboBox, u"", 105, 62, 150, 80, list},
        DialogItem{IDC_CHANNEL_LABEL, ControlKind::Static, u"Channel", 10, 82, 92, 10, 0, WS_VISIBLE},
        DialogItem{IDC_CHANNEL, ControlKind::ComboBox, u"", 105, 80, 150, 80, list, WS_VISIBLE},
        DialogItem{IDC_SECURITY_LABEL, ControlKind::Static, u"Security Type", 10, 100, 92, 10},
        DialogItem{IDC_SECURITY, ControlKind::ComboBox, u"", 105, 98, 150, 80, list},
        DialogItem{IDC_SECURITY_GROUP, ControlKind::GroupBox, u"", 10, 114, 262, 58},
        DialogItem{IDC_POWER_SAVE, ControlKind::CheckBox, u"Energy Saving", 10, 178, 150, 10},
        DialogItem{IDC_ROAMING_GROUP, ControlKind::GroupBox, u"", 10, 192, 262, 48},
        DialogItem{IDC_ROAMING, ControlKind::CheckBox, u"Enable Roaming", 18, 204, 150, 10},
        DialogItem{IDC_SENSITIVITY_LABEL, ControlKind::Static, u"Roaming Density", 18, 222, 84, 10},
        DialogItem{IDC_SENSITIVITY, ControlKind::ComboBox, u"", 105, 220, 100, 80, list},
    };
    return t;
}

}   // namespace wifipage

CWiFi12View::CWiFi12View() : CQVNetworkAuthFormView(ViewTemplate(), kSection)
{
    onCommand(IDC_BAND, CBN_SELCHANGE, [this] { OnBandChange(); });
    onCommand(IDC_MODE, CBN_SELCHANGE, [this] { OnModeChange(); });
    onCommand(IDC_STANDARD, CBN_SELCHANGE, [this] { OnStandardChange(); });
    onCommand(IDC_SECURITY, CBN_SELCHANGE, [this] { OnSecurityChange(); });
    onCommand(IDC_SSID, CBN_SELCHANGE, [this] { OnSsidChosen(); });
    onCommand(IDC_SSID, CBN_EDITCHANGE, [this] { OnSsidEdited(); });
    onCommand(IDC_SCAN, [this] { OnScan(); });
    onCommand(IDC_ROAMING, [this] { OnRoamingClicked(); });
}

CWiFi12View::~CWiFi12View() = default;

void CWiFi12View::DoDataExchange(CDataExchange* dx)
{
    CQVNetworkAuthFormView::DoDataExchange(dx);
    DDX_Control(dx, IDC_BAND, m_cmbBand);
    DDX_Control(dx, IDC_MODE, m_cmbMode);
    DDX_Control(dx, IDC_SSID_EDIT, m_edtSsid);
    DDX_Control(dx, IDC_SSID, m_cmbSsid);
    DDX_Control(dx, IDC_SCAN, m_btnScan);
    DDX_Control(dx, IDC_STANDARD, m_cmbStandard);
    DDX_Control(dx, IDC_CHANNEL, m_cmbChannel);
    DDX_Control(dx, IDC_SECURITY, m_cmbSecurity);
    DDX_Control(dx, IDC_POWER_SAVE, m_chkPowerSave);
    DDX_Control(dx, IDC_ROAMING, m_chkRoaming);
    DDX_Control(dx, IDC_SENSITIVITY, m_cmbSensitivity);
}

int CWiFi12View::RunMode() const { return m_pCommandLine ? m_pCommandLine->GetMode() : cmdline::kModeNormal; }

ISecurityMode* CWiFi12View::Form(int index) const
{
    return index >= 0 && index < static_cast<int>(m_forms.size()) ? m_forms[static_cast<size_t>(index)]
                                                                  : nullptr;
}

// ---- first update ----

void CWiFi12View::OnInitialUpdate()
{
    if (m_bFirstUpdateDone) return;
    m_bFirstUpdateDone = true;
    CQVJSONFormView::OnInitialUpdate();
    ApplyCaptions(m_pageTexts, m_hWnd);
    FillComboBoxes(m_pageTexts, m_hWnd);
    // These lists hold what the printer offers, filled from the band table; the language file's
    // items name the values.
    for (CComboBox* box : {static_cast<CComboBox*>(&m_cmbBand), static_cast<CComboBox*>(&m_cmbMode),
                           static_cast<CComboBox*>(&m_cmbStandard), static_cast<CComboBox*>(&m_cmbChannel),
                           static_cast<CComboBox*>(&m_cmbSecurity)})
        box->ResetContent();

    // Models whose module is fixed show no band choice.
    const std::string builtIn = ModelValue("Support/Wi-Fi/Dongle/Built-in");
    const std::string hide = ModelValue("Support/Wi-Fi/Dongle/Hide");
    if (std::atoi(builtIn.c_str()) == 2 || std::atoi(hide.c_str()) == 1) {
        GetDlgItem(IDC_BAND_LABEL)->ShowWindow(SW_HIDE);
        m_cmbBand.ShowWindow(SW_HIDE);
    }
    m_edtSsid.SetInputFlags(kExEditPrintable);
    m_cmbSsid.LimitText(kSsidBoxLimit);
    CreateForms();
    // Roaming shows once the printer's data says it has it.
    for (int id : {IDC_ROAMING, IDC_SENSITIVITY_LABEL, IDC_SENSITIVITY, IDC_ROAMING_GROUP})
        GetDlgItem(id)->ShowWindow(SW_HIDE);
    BuildBandTable();

    if (RunMode() == runmode::Reserved4) {
        LoadSettings();
        ShowSettings();
    }
}

void CWiFi12View::SetUpRoaming()
{
    m_bRoamingSupported = pagekit::HasDeviceJsonValue(m_pDeviceInfo, kRoamingKey);
    for (int id : {IDC_ROAMING, IDC_SENSITIVITY_LABEL, IDC_SENSITIVITY, IDC_ROAMING_GROUP})
        GetDlgItem(id)->ShowWindow(m_bRoamingSupported ? SW_SHOW : SW_HIDE);
    if (m_bRoamingSupported) {
        m_chkRoaming.SetCheck(BST_UNCHECKED);
        m_cmbSensitivity.SetCurSel(0);
        ApplyRoamingRule();
    }
}

std::string CWiFi12View::ModelValue(const char* path) const
{
    char value[kModelValueBytes] = {};
    if (!m_pModelInfo || !m_pModelInfo->GetByPathA(path, value, sizeof value, nullptr, 0)) return {};
    return std::string(value, strnlen(value, sizeof value));
}

std::string CWiFi12View::SpecOr(const char* key, const char* otherwise) const
{
    std::string text;
    if (pagekit::GetDeviceJsonText(m_pDeviceInfo, key, text) != 1) return otherwise;
    return text;
}

void CWiFi12View::CreateForms()
{
    // The order the page keeps them in: Auto, WPA 0, WPA 1, enterprise 0, WPA 2, WPA 3, enterprise 1.
    auto add = [this](std::unique_ptr<CDialog> window, ISecurityMode* form, int variant) {
        form->SetVariant(variant);
        m_forms.push_back(form);
        m_formWindows.push_back(std::move(window));
    };
    auto wpa = [this, &add](int variant) {
        auto w = std::make_unique<CSecurityModeWPAForm>(this);
        ISecurityMode* f = w.get();
        add(std::move(w), f, variant);
    };
    auto enterprise = [this, &add](int variant) {
        auto w = std::make_unique<CSecurityModeWPAEneterprise12Form>(this);
        ISecurityMode* f = w.get();
        add(std::move(w), f, variant);
    };
    {
        auto w = std::make_unique<CSecurityModeAutoForm>(this);
        ISecurityMode* f = w.get();
        add(std::move(w), f, 0);
    }
    wpa(0);
    wpa(1);
    enterprise(0);
    wpa(2);
    wpa(3);
    enterprise(1);

    RECT group{};
    GetDlgItem(IDC_SECURITY_GROUP)->GetWindowRect(&group);
    ScreenToClient(&group);
    for (size_t i = 0; i < m_formWindows.size(); ++i) {
        CDialog& w = *m_formWindows[i];
        w.createFromTemplate(m_hWnd, true, w.dialogTemplate() ? w.dialogTemplate()->id : 0);
        m_forms[i]->Initialize(&m_pageTexts, m_pDeviceInfo);
        m_forms[i]->MoveTo(group.left + kFormInset, group.top + kFormInset);
        w.ShowWindow(SW_HIDE);
    }
}

bool CWiFi12View::ReadBandFlags()
{
    if (RunMode() == runmode::Reserved4) {
        static constexpr const char* kModelKeys[kBandCount] = {
            "Support/Wi-Fi/Dongle/YV-KV71", "Support/Wi-Fi/Dongle/YV-KV39", "Support/Wi-Fi/Dongle/YV-KV94",
            "Support/Wi-Fi/Dongle/Built-in"};
        for (int b = 0; b < kBandCount; ++b)
            m_bandFlags[size_t(b)] = m_pModelInfo && m_pModelInfo->Exists(kModelKeys[b]);
        return true;
    }
    // The printer's data must be there: the flags say what the printer declares.
    if (!m_pDeviceInfo || !m_pDeviceInfo->IsLoad()) return false;
    static constexpr const char* kPrinterKeys[kBandCount] = {kInfraStd24Key, kInfraStd50Key, kInfraStd50_2Key,
                                                             kBuiltInChipKey};
    for (int b = 0; b < kBandCount; ++b)
        m_bandFlags[size_t(b)] = pagekit::HasDeviceJsonValue(m_pDeviceInfo, kPrinterKeys[b]);
    std::string region;
    if (pagekit::GetDeviceJsonText(m_pDeviceInfo, kRegionKey, region) == 1 && region == "MINIMUM") {
        m_bandFlags[1] = m_bandFlags[2] = false;
        m_nModuleType = -1;
    } else {
        std::string module;
        m_nModuleType = -1;
        if (pagekit::GetDeviceJsonText(m_pDeviceInfo, kModuleKey, module) == 1) {
            module.erase(module.find_last_not_of(' ') + 1);
            m_nModuleType = ModuleTypeOf(module);
        }
    }
    return true;
}

void CWiFi12View::BuildBandTable()
{
    if (m_bTableBuilt) return;
    if (!ReadBandFlags()) return;
    m_bTableBuilt = true;
    m_bands.clear();
    for (int b = 0; b < kBandCount; ++b) {
        if (!m_bandFlags[size_t(b)]) continue;
        WifiBandEntry band;
        band.band = b;
        for (int m : ModeList(b)) {
            WifiModeEntry entry;
            entry.mode = m;
            FillModeEntry(b, entry);
            band.modes.push_back(std::move(entry));
        }
        m_bands.push_back(std::move(band));
    }
    FillBandCombo();
    SetUpRoaming();
}

std::vector<int> CWiFi12View::ModeList(int band) const
{
    const std::string spec =
        band <= 1 ? SpecOr(kModeSpecKey, kDefaultModeSpec) : SpecOr(kModeSpec2Key, kDefaultModeSpec2);
    std::vector<std::string> words;
    pagekit::SplitSpecList(spec, words);
    std::vector<int> modes;
    for (const std::string& w : words) {
        const int m = ValueOf(kModeTexts, w, -1);
        if (m >= 0) modes.push_back(m);
    }
    std::sort(modes.begin(), modes.end());
    return modes;
}

void CWiFi12View::FillModeEntry(int band, WifiModeEntry& entry) const
{
    const bool adhoc = entry.mode == mode::AdHoc;
    std::string standards;
    std::string securities;
    if (band == 0) {
        standards =
            adhoc ? SpecOr(kAdhocStd24Key, kDefaultAdhocStd24) : SpecOr(kInfraStd24Key, kDefaultInfraStd24);
    } else if (band == 1) {
        standards =
            adhoc ? SpecOr(kAdhocStd50Key, kDefaultAdhocStd50) : SpecOr(kInfraStd50Key, kDefaultInfraStd50);
    } else {
        standards = SpecOr(kInfraStd50_2Key, kDefaultInfraStd50_2);
    }
    if (band <= 1)
        securities = adhoc ? SpecOr(kAdhocEncSpecKey, kDefaultAdhocEncSpec)
                           : SpecOr(kInfraEncSpecKey, kDefaultInfraEncSpec);
    else
        securities = SpecOr(kInfraEncSpec2Key, kDefaultInfraEncSpec2);

    std::vector<std::string> words;
    pagekit::SplitSpecList(standards, words);
    for (const std::string& w : words) {
        const int s = ValueOf(kStandardTexts, w, -1);
        if (s < 0) continue;
        WifiStandardEntry e;
        e.standard = s;
        if (adhoc && (s == standard::BG || s == standard::A)) {
            std::vector<std::string> channels;
            pagekit::SplitSpecList(s == standard::BG ? SpecOr(kAdhocBgChKey, kDefaultAdhocBgCh)
                                                     : SpecOr(kAdhocAChKey, kDefaultAdhocACh),
                                   channels);
            for (const std::string& c : channels) e.channels.push_back(std::atoi(c.c_str()));
        }
        entry.standards.push_back(std::move(e));
    }
    words.clear();
    pagekit::SplitSpecList(securities, words);
    for (const std::string& w : words) {
        const int type = ValueOf(kEncryptionTexts, w, -1);
        if (type == wifiform::enc::None) {
            entry.securities.push_back({type, nullptr});
            continue;
        }
        const int form = FormIndexOf(type);   // WEP and unknown words are never offered
        if (form >= 0) entry.securities.push_back({type, Form(form)});
    }
}

std::u16string CWiFi12View::ComboText(int control, int value) const
{
    return m_pageTexts.GetComboText(control, value);
}

void CWiFi12View::FillBandCombo()
{
    m_cmbBand.ResetContent();
    for (const WifiBandEntry& b : m_bands) {
        const int i = m_cmbBand.AddString(ComboText(IDC_BAND, b.band).c_str());
        if (i >= 0) m_cmbBand.SetItemData(i, DWORD_PTR(b.band));
    }
    int select = m_cmbBand.GetCount() - 1;
    for (int i = 0; i < m_cmbBand.GetCount(); ++i)
        if (int(m_cmbBand.GetItemData(i)) == m_nModuleType) select = i;
    m_cmbBand.SetCurSel(select);
    m_nCurrentBand = select;
    if (!HasBand(3) && m_nModuleType >= 0) m_cmbBand.EnableWindow(FALSE);
}

bool CWiFi12View::HasBand(int band) const
{
    return std::any_of(m_bands.begin(), m_bands.end(),
                       [band](const WifiBandEntry& b) { return b.band == band; });
}

// ---- showing ----

const WifiModeEntry* CWiFi12View::ModeEntryOf(int bandIndex, int modeValue) const
{
    if (bandIndex < 0 || bandIndex >= static_cast<int>(m_bands.size())) return nullptr;
    for (const WifiModeEntry& m : m_bands[size_t(bandIndex)].modes)
        if (m.mode == modeValue) return &m;
    return nullptr;
}

bool CWiFi12View::BandFitsRecord(int bandIndex) const
{
    const WifiModeEntry* m = ModeEntryOf(bandIndex, m_current.mode);
    if (!m) return false;
    const bool standardFits =
        std::any_of(m->standards.begin(), m->standards.end(),
                    [this](const WifiStandardEntry& s) { return s.standard == m_current.standard; });
    if (!standardFits) return false;
    if (m_current.mode == mode::AdHoc) {
        const bool channelFits =
            std::any_of(m->standards.begin(), m->standards.end(), [this](const WifiStandardEntry& s) {
                return std::find(s.channels.begin(), s.channels.end(), m_current.channel) != s.channels.end();
            });
        if (!channelFits) return false;
    }
    return std::any_of(m->securities.begin(), m->securities.end(), [this](const WifiModeEntry::Security& s) {
        return s.encryption == m_current.encryption;
    });
}

int CWiFi12View::ChooseBand() const
{
    switch (m_current.standard) {
    case standard::ANAC: return 2;
    case standard::A:
    case standard::AN: return 1;
    case standard::BGN: return HasBand(2) ? 2 : 1;
    case standard::BG: return HasBand(1) ? 1 : 0;
    case standard::Auto:
        if (m_current.mode == mode::AdHoc || !HasBand(2)) return HasBand(1) ? 1 : 0;
        return 2;
    default: return 2;
    }
}

void CWiFi12View::FillModes()
{
    m_cmbMode.ResetContent();
    if (m_nCurrentBand < 0 || m_nCurrentBand >= static_cast<int>(m_bands.size())) return;
    for (const WifiModeEntry& m : m_bands[size_t(m_nCurrentBand)].modes) {
        const int i = m_cmbMode.AddString(ComboText(IDC_MODE, m.mode).c_str());
        if (i >= 0) m_cmbMode.SetItemData(i, DWORD_PTR(m.mode));
    }
    m_cmbMode.SelectByItemData(DWORD(m_current.mode));
}

void CWiFi12View::FillChannels()
{
    m_cmbChannel.ResetContent();
    const WifiModeEntry* m = ModeEntryOf(m_nCurrentBand, int(m_cmbMode.GetComboSelectedItemData()));
    const int chosen = m_cmbStandard.GetCurSel();
    if (m && chosen >= 0 && chosen < static_cast<int>(m->standards.size())) {
        for (int c : m->standards[size_t(chosen)].channels) {
            const std::u16string text = pagekit::Utf8ToWide(std::to_string(c));
            const int i = m_cmbChannel.AddString(text.c_str());
            if (i >= 0) m_cmbChannel.SetItemData(i, DWORD_PTR(c));
        }
    }
    m_cmbChannel.SelectByItemData(DWORD(m_current.channel));
    const bool any = m_cmbChannel.GetCount() > 0;
    m_cmbChannel.EnableWindow(any);
    GetDlgItem(IDC_CHANNEL_LABEL)->ShowWindow(any ? SW_SHOW : SW_HIDE);
    m_cmbChannel.ShowWindow(any ? SW_SHOW : SW_HIDE);
}

void CWiFi12View::FillFromModeEntry()
{
    m_cmbStandard.ResetContent();
    m_cmbSecurity.ResetContent();
    const WifiModeEntry* m = ModeEntryOf(m_nCurrentBand, int(m_cmbMode.GetComboSelectedItemData()));
    if (!m) {
        FillChannels();
        return;
    }
    for (const WifiStandardEntry& s : m->standards) {
        const int i = m_cmbStandard.AddString(ComboText(IDC_STANDARD, s.standard).c_str());
        if (i >= 0) m_cmbStandard.SetItemData(i, DWORD_PTR(s.standard));
    }
    m_cmbStandard.SelectByItemData(DWORD(m_current.standard));
    FillChannels();
    for (const WifiModeEntry::Security& s : m->securities) {
        const int i =
            m_cmbSecurity.AddString(m_pageTexts.GetComboTextAt(IDC_SECURITY, s.encryption + 1).c_str());
        if (i >= 0) m_cmbSecurity.SetItemData(i, DWORD_PTR(s.encryption));
    }
    m_cmbSecurity.SelectByItemData(DWORD(m_current.encryption));
}

void CWiFi12View::ApplySecuritySelection()
{
    m_current.encryption =
        m_cmbSecurity.GetCount() > 0 ? int(m_cmbSecurity.GetComboSelectedItemData() & 0xF) : 0;
    if (m_pActiveForm) m_pActiveForm->Show(SW_HIDE);
    m_pActiveForm = nullptr;
    if (m_current.encryption == wifiform::enc::None) return;
    const WifiModeEntry* m = ModeEntryOf(m_nCurrentBand, int(m_cmbMode.GetComboSelectedItemData()));
    const int chosen = m_cmbSecurity.GetCurSel();
    if (!m || chosen < 0 || chosen >= static_cast<int>(m->securities.size())) return;
    m_pActiveForm = m->securities[size_t(chosen)].form;
    if (m_pActiveForm) m_pActiveForm->Show(SW_SHOW);
}

void CWiFi12View::ApplyRoamingRule()
{
    const BOOL on = m_chkRoaming.GetCheck() == BST_CHECKED;
    GetDlgItem(IDC_SENSITIVITY_LABEL)->EnableWindow(on);
    m_cmbSensitivity.EnableWindow(on);
}

void CWiFi12View::ShowSettings()
{
    BuildBandTable();
    if (m_nModuleType >= 0) {
        for (int i = 0; i < m_cmbBand.GetCount(); ++i)
            if (int(m_cmbBand.GetItemData(i)) == m_nModuleType) m_cmbBand.SetCurSel(i);
    } else if (!BandFitsRecord(m_nCurrentBand)) {
        const int band = ChooseBand();
        int select = 0;
        for (int i = 0; i < m_cmbBand.GetCount(); ++i)
            if (int(m_cmbBand.GetItemData(i)) == band) {
                select = i;
                break;
            }
        m_cmbBand.SetCurSel(select);
    }
    // With the built-in chip the band's position is the chip mode; the lists follow the band shown.
    if (HasBand(3) && m_current.chipMode >= 0 && m_current.chipMode < m_cmbBand.GetCount())
        m_cmbBand.SetCurSel(m_current.chipMode);
    m_nCurrentBand = m_cmbBand.GetCurSel();
    FillModes();
    if (!m_bands.empty()) {
        FillFromModeEntry();
        ApplySecuritySelection();
    }
    m_edtSsid.SetLengthLimit(m_nSsidMin, m_nSsidMax);
    const std::u16string ssid = pagekit::Utf8ToWide(m_current.ssid);
    m_edtSsid.SetWindowText(ssid.c_str());
    m_cmbSsid.SetWindowText(ssid.c_str());
    m_chkPowerSave.SetCheck(m_current.powerSave == 1 ? BST_CHECKED : BST_UNCHECKED);
    if (m_bRoamingSupported) {
        m_chkRoaming.SetCheck(m_current.roaming == 1 ? BST_CHECKED : BST_UNCHECKED);
        m_cmbSensitivity.SelectByItemData(DWORD(m_current.sensitivity));
        ApplyRoamingRule();
    }
    for (ISecurityMode* f : m_forms) f->ShowSettings();
}

// ---- the user's changes ----

void CWiFi12View::OnBandChange()
{
    m_nCurrentBand = m_cmbBand.GetCurSel();
    m_current.chipMode = m_nCurrentBand;
    FillModes();
    OnModeChange();
}

void CWiFi12View::OnModeChange()
{
    m_current.mode = int(m_cmbMode.GetComboSelectedItemData());
    FillFromModeEntry();
    m_current.standard = int(m_cmbStandard.GetComboSelectedItemData());
    ApplySecuritySelection();
}

void CWiFi12View::OnStandardChange()
{
    m_current.standard = int(m_cmbStandard.GetComboSelectedItemData());
    FillChannels();
}

void CWiFi12View::OnSecurityChange() { ApplySecuritySelection(); }

void CWiFi12View::OnSsidChosen()
{
    const int i = m_cmbSsid.GetCurSel();
    if (i < 0) return;
    CString text;
    m_cmbSsid.GetLBText(i, text);
    m_edtSsid.SetWindowText(text.GetString());
}

void CWiFi12View::OnSsidEdited()
{
    CString text;
    m_cmbSsid.GetWindowText(text);
    std::u16string kept;
    for (char16_t c : std::u16string(text.GetString()))
        if (c >= 32 && c <= 127) kept.push_back(c);
    if (kept.size() != size_t(text.GetLength())) {
        const DWORD sel = static_cast<DWORD>(m_cmbSsid.SendMessage(CB_GETEDITSEL));
        m_cmbSsid.SetWindowText(kept.c_str());
        const int caret = std::min<int>(LOWORD(sel), int(kept.size()));
        m_cmbSsid.SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(caret, caret));
    }
    m_edtSsid.SetWindowText(kept.c_str());
}

void CWiFi12View::OnScan() { ScanWifiNetworks(m_cmbSsid); }

void CWiFi12View::OnRoamingClicked() { ApplyRoamingRule(); }

// ---- the setting model ----

int CWiFi12View::CheckPage()
{
    if (RunMode() == runmode::Reserved4) return 1;
    return pagekit::HasDeviceJsonValue(m_pDeviceInfo, kSsidKey) ? 1 : kNoPage;
}

int CWiFi12View::LoadSettings()
{
    BuildBandTable();
    auto text = [this](const char* key, const char* otherwise) { return SpecOr(key, otherwise); };
    m_current.mode = ValueOf(kModeTexts, text(kModeKey, "Infrastructure"), -1);
    m_current.ssid = text(kSsidKey, "");
    pagekit::ParseRangeSpec(text(kSsidLenSpecKey, kDefaultSsidLenSpec), m_nSsidMin, m_nSsidMax);
    m_current.standard = ValueOf(kStandardTexts, text(kStandardKey, "Auto"), standard::Auto);
    m_current.channel = std::atoi(text(kChannelKey, "1").c_str());
    m_current.encryption = ValueOf(kEncryptionTexts, text(kEncryptionKey, "None"), wifiform::enc::None);
    m_current.powerSave = ValueOf(kEnableTexts, text(kPowerSaveKey, "Disable"), 0);
    if (m_bRoamingSupported) {
        m_current.roaming = ValueOf(kEnableTexts, text(kRoamingKey, "Disable"), 0);
        m_current.sensitivity = ValueOf(kSensitivityTexts, text(kSensitivityKey, "Low"), 0);
    }
    for (ISecurityMode* f : m_forms) f->LoadSettings();
    if (HasBand(3)) m_current.chipMode = ValueOf(kChipModeTexts, text(kChipModeKey, "Option unit"), 0);
    return 1;
}

void CWiFi12View::CollectSettings()
{
    m_current.mode = int(m_cmbMode.GetComboSelectedItemData());
    CString ssid;
    m_edtSsid.GetWindowText(ssid);
    m_current.ssid = pagekit::WideToUtf8(std::u16string(ssid.GetString()));
    m_current.standard = int(m_cmbStandard.GetComboSelectedItemData());
    if (m_cmbChannel.IsWindowEnabled()) m_current.channel = int(m_cmbChannel.GetComboSelectedItemData());
    m_current.encryption = int(m_cmbSecurity.GetComboSelectedItemData() & 0xF);
    m_current.powerSave = m_chkPowerSave.GetCheck() == BST_CHECKED ? 1 : 0;
    if (m_bRoamingSupported) {
        m_current.roaming = m_chkRoaming.GetCheck() == BST_CHECKED ? 1 : 0;
        m_current.sensitivity = int(m_cmbSensitivity.GetComboSelectedItemData());
    }
    for (ISecurityMode* f : m_forms) f->CollectSettings();
}

int CWiFi12View::BuildRequest(int kind)
{
    PutPasswordIntoRequest();
    auto set = [this, kind](const char* key, const std::string& value) {
        return pagekit::SetDeviceJsonText(m_pDeviceInfo, kind, key, value);
    };
    int r = set(kModeKey, TextOf(kModeTexts, m_current.mode));
    if (!m_current.ssid.empty()) r = set(kSsidKey, m_current.ssid);
    r = set(kStandardKey, TextOf(kStandardTexts, m_current.standard));
    if (m_cmbChannel.IsWindowEnabled() && m_current.mode == mode::AdHoc &&
        m_current.standard != standard::Auto)
        r = set(kChannelKey, std::to_string(m_current.channel));
    r = set(kEncryptionKey, TextOf(kEncryptionTexts, m_current.encryption));
    // The active form's failure (an empty WPA key, a key that could not be sealed) is the page's.
    const int formResult = m_pActiveForm ? m_pActiveForm->BuildRequest(kind) : 1;
    r = set(kPowerSaveKey, TextOf(kEnableTexts, m_current.powerSave));
    if (m_bRoamingSupported) {
        set(kRoamingKey, TextOf(kEnableTexts, m_current.roaming));
        r = set(kSensitivityKey, TextOf(kSensitivityTexts, m_current.sensitivity));
    }
    if (HasBand(3)) {
        const std::string chip = TextOf(kChipModeTexts, m_current.chipMode);
        r = set(kChipModeKey, chip.empty() ? std::string("Option unit") : chip);
    }
    return formResult != 1 ? formResult : r;
}

int CWiFi12View::CheckAccess()
{
    if (SharedAppInfo* info = SharedInfo(); info && info->nInterfaceType == iftype::Net) {
        std::u16string text = joinedMessages(m_commonTexts, kConfirmFirstId, u"\n");
        if (text.empty()) text = kConfirmDefault;
        IMessageBox* box = GetMessageBox();
        if (!box || box->Show(m_hWnd, msgbox::kQuestionYesNo, text, nullptr) != IDYES)
            return jsonview::NothingToWrite;
    }
    return CQVNetworkAuthFormView::CheckMenuState() != 0 ? jsonview::NotValid : 1;
}

int CWiFi12View::CommitSettings()
{
    m_baseline = m_current;
    if (m_pActiveForm) m_pActiveForm->CommitSettings();
    return 1;
}

int CWiFi12View::IsModified()
{
    const WifiSettings& a = m_current;
    const WifiSettings& b = m_baseline;
    if (a.mode != b.mode || a.ssid != b.ssid || a.standard != b.standard || a.channel != b.channel ||
        a.encryption != b.encryption || a.powerSave != b.powerSave || a.roaming != b.roaming ||
        a.sensitivity != b.sensitivity)
        return 1;
    return m_pActiveForm ? m_pActiveForm->IsModified() : 0;
}

bool CWiFi12View::IsValid()
{
    if (!m_edtSsid.IsInputValid()) return false;
    return m_pActiveForm ? m_pActiveForm->IsValid() : true;
}

int CWiFi12View::BackupSettings(INT_PTR)
{
    AcquireEngineManagers();
    ShowSettings();
    return BuildRequest(1);
}

void CWiFi12View::OnActivatePage()
{
    CQVJSONFormView::OnActivatePage();
    for (ISecurityMode* f : m_forms) f->ResetBaseline();
    m_baseline = m_current;
}

void CWiFi12View::MarkHostModified()
{
    // Over the network the printer's address may change with this save: the batch-save band
    // keeps that flag in its second set, which wParam 1 names.
    SharedAppInfo* info = SharedInfo();
    const bool network = info && info->nInterfaceType == iftype::Net;
    if (HWND host = HostWindow())
        ::SendMessageW(host, WM_BATCH_SET_MODIFIED, network ? 1 : 0, network ? kAddressMayChange : 0);
}

int CWiFi12View::ReportWriteError(int result)
{
    if (result != pageview::NoAnswer && result != pageview::NotReady)
        return CQVJSONFormView::ReportWriteError(result);
    char16_t model[kModelNameChars] = {};
    if (m_pModelInfo) m_pModelInfo->GetStringW(modelkey::ModelName, model, kModelNameChars, nullptr, 0);
    const std::u16string text = FormatLangText(joinedMessages(m_commonTexts, kLostFirstId, u"\n"), model);
    ShowBox(m_hWnd, msgbox::kWarning, text);
    CloseApplication();
    return 1;
}
