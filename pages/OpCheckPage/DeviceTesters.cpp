#include "pages/OpCheckPage/DeviceTesters.h"

#include "pages/common/DeviceKeys.h"

#include "pagekit/FrameworkUtil.h"
#include "pagekit/LangBinding.h"
#include "utility/include/IConnectionManager.h"
#include "utility/include/IEngineManagerFaces.h"
#include "utility/include/IMessageBox.h"
#include "utility/include/IModelInfo.h"
#include "utility/include/SharedAppInfo.h"

#include "platform/base/Clock.h"
#include "platform/ui/Resources.h"

namespace opcheck {

namespace {

using plat::ui::ControlKind;
using plat::ui::DialogItem;

plat::ui::DialogTemplate choiceTemplate(UINT id, const char16_t* caption)
{
    plat::ui::DialogTemplate t;
    t.id = id;
    t.caption = caption;
    t.cx = 200;
    t.cy = 86;
    return t;
}

std::u16string text(const LangTextMap& map, int id)
{
    std::u16string out;
    LookupLangText(map, id, &out);
    return out;
}

template <typename Face> Face* acquire(IEngineManager* engines, int type)
{
    void* out = nullptr;
    if (!engines || engines->GetManager(type, &out) != 0) return nullptr;
    return static_cast<Face*>(out);
}

bool readable(IDeviceInfoManager* info, const char* key)
{
    std::string value;
    return pagekit::GetDeviceJsonText(info, key, value) == 1;
}

}   // namespace

plat::ui::DialogTemplate OpenDrawerTemplate()
{
    plat::ui::DialogTemplate t = choiceTemplate(IDD_OPEN_DRAWER, u"Open Drawer");
    t.items = {
        DialogItem{IDC_DRAWER_LABEL, ControlKind::Static, u"Select the drawer to open.", 10, 8, 180, 10},
        DialogItem{IDC_DRAWER_1, ControlKind::CheckBox, u"Drawer 1 (Connector Pin Number 2)", 16, 24, 174, 10,
                   WS_TABSTOP},
        DialogItem{IDC_DRAWER_2, ControlKind::CheckBox, u"Drawer 2 (Connector Pin Number 5)", 16, 40, 174, 10,
                   WS_TABSTOP},
        DialogItem{IDOK, ControlKind::PushButton, u"OK", 40, 62, 55, 16, BS_DEFPUSHBUTTON | WS_TABSTOP},
        DialogItem{IDCANCEL, ControlKind::PushButton, u"Cancel", 105, 62, 55, 16, WS_TABSTOP},
    };
    return t;
}

plat::ui::DialogTemplate InternalBuzzerTemplate()
{
    plat::ui::DialogTemplate t = choiceTemplate(IDD_INTERNAL_BUZZER, u"Open Drawer");
    t.items = {
        DialogItem{IDC_BUZZER_DRAWER_1, ControlKind::CheckBox, u"_Drawer 1 (Connector Pin Number 2)_", 16, 14,
                   174, 10, WS_TABSTOP},
        DialogItem{IDC_BUZZER_DRAWER_2, ControlKind::CheckBox, u"_Drawer 2 (Connector Pin Number 5)_", 16, 32,
                   174, 10, WS_TABSTOP},
        DialogItem{IDOK, ControlKind::PushButton, u"OK", 40, 62, 55, 16, BS_DEFPUSHBUTTON | WS_TABSTOP},
        DialogItem{IDCANCEL, ControlKind::PushButton, u"Cancel", 105, 62, 55, 16, WS_TABSTOP},
    };
    return t;
}

void OpenSection(CLangResMgr& texts, const SharedAppInfo* shared, const char16_t* section)
{
    if (!shared) return;
    if (texts.Open(std::u16string(shared->szLangFolder), shared->nLangId, kEnglishLangId) != -1)
        texts.LoadSection(section);
}

// ---- the choice dialogs ----

CDrawerChoiceDlg::CDrawerChoiceDlg(const plat::ui::DialogTemplate& t, int first, int second,
                                   const CLangResMgr& texts, CWnd* parent)
    : CDialog(t, parent), m_texts(texts), m_first(first), m_second(second)
{
    onCommand(first, [this] { UpdateOk(); });
    onCommand(second, [this] { UpdateOk(); });
}

BOOL CDrawerChoiceDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    ApplyCaptions(m_texts, m_hWnd);
    SetTexts();
    UpdateOk();
    return TRUE;
}

void CDrawerChoiceDlg::UpdateOk()
{
    const bool any = ::IsDlgButtonChecked(m_hWnd, m_first) == BST_CHECKED ||
        ::IsDlgButtonChecked(m_hWnd, m_second) == BST_CHECKED;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), any);
}

void CDrawerChoiceDlg::OnOK()
{
    m_pins.clear();
    if (::IsDlgButtonChecked(m_hWnd, m_first) == BST_CHECKED) m_pins.push_back(0);
    if (::IsDlgButtonChecked(m_hWnd, m_second) == BST_CHECKED) m_pins.push_back(1);
    EndDialog(IDOK);
}

COpenDrawerDlg::COpenDrawerDlg(const CLangResMgr& texts, CWnd* parent)
    : CDrawerChoiceDlg(OpenDrawerTemplate(), IDC_DRAWER_1, IDC_DRAWER_2, texts, parent)
{}

void COpenDrawerDlg::SetTexts()
{
    const std::u16string title = text(m_texts.m_mapStr, 0);
    if (!title.empty()) SetWindowText(title.c_str());
    const std::u16string drawer = text(m_texts.m_mapStr, 1);
    const std::u16string pin = text(m_texts.m_mapStr, 2);
    if (drawer.empty() || pin.empty()) return;
    ::SetDlgItemTextW(m_hWnd, IDC_DRAWER_1, (drawer + u" 1 (" + pin + u" 2)").c_str());
    ::SetDlgItemTextW(m_hWnd, IDC_DRAWER_2, (drawer + u" 2 (" + pin + u" 5)").c_str());
}

CInternalBuzzerDlg::CInternalBuzzerDlg(const CLangResMgr& texts, CWnd* parent)
    : CDrawerChoiceDlg(InternalBuzzerTemplate(), IDC_BUZZER_DRAWER_1, IDC_BUZZER_DRAWER_2, texts, parent)
{}

void CInternalBuzzerDlg::SetTexts()
{
    const std::u16string title = text(m_texts.m_mapStr, 1);
    if (!title.empty()) SetWindowText(title.c_str());
}

// ---- communication ----

CCommunicationDeviceTester::~CCommunicationDeviceTester()
{
    if (m_pRealTime && m_pEngines) m_pEngines->ReleaseManager(enginetype::RealTimeCommand);
}

int CCommunicationDeviceTester::Bind(IEngineManager* engines)
{
    m_pEngines = engines;
    m_pRealTime = acquire<IRealTimeCmdManager>(engines, enginetype::RealTimeCommand);
    return m_pRealTime ? kDone : kNoManager;
}

std::u16string CCommunicationDeviceTester::ModelName() const
{
    char16_t name[256] = {};
    char16_t option[64] = {};
    if (m_pModel) m_pModel->GetStringW(modelkey::ModelName, name, 256, option, 64);
    return name;
}

int CCommunicationDeviceTester::Run()
{
    if (!m_pConnection || !m_pRealTime) return kNoManager;
    Step(0);
    m_pConnection->Close();
    Step(20);
    PortEntry copy = m_port;
    Step(30);
    const int checked = m_pConnection->CheckPort(&copy, false);
    Step(60);
    if (checked != 0) return kCommFailed;
    m_pConnection->Open(0);
    m_pRealTime->RequestStatus(0);
    Step(70);
    Step(80);
    int result = kDone;
    if (ModelName() != std::u16string(m_port.szDeviceName)) {
        std::u16string printer;
        if (!m_pConnection->GetPrinterTypeName(printer, true)) {
            result = kCommFailed;
        } else {
            Step(80);
            const std::u16string model = ModelName();
            Step(90);
            result = printer == model ? kDone : kOtherModel;
        }
    }
    Step(100);
    return result;
}

// ---- printer-test testers ----

CPrinterTestTester::CPrinterTestTester(CWnd* view, SharedAppInfo* shared, const char16_t* section)
    : m_pView(view), m_pShared(shared)
{
    OpenSection(m_texts, shared, section);
}

CPrinterTestTester::~CPrinterTestTester()
{
    if (m_pTest && m_pEngines) m_pEngines->ReleaseManager(enginetype::PrinterTest);
}

int CPrinterTestTester::Bind(IEngineManager* engines)
{
    m_pEngines = engines;
    m_pTest = acquire<IPrinterTestManager>(engines, enginetype::PrinterTest);
    return m_pTest ? kDone : kNoManager;
}

void CPrinterTestTester::Inform(int id)
{
    if (m_pBox)
        m_pBox->Show(m_pView ? m_pView->m_hWnd : nullptr, msgbox::kInformation, text(m_texts.m_mapMsg, id),
                     nullptr);
}

int CPrinterTestTester::PulsePins(const PinList& pins)
{
    if (pins.empty()) return kNotRun;
    int r = kDone;
    for (int pin : pins) {
        r = m_pTest->KickDrawer(pin);
        if (r != kDone) return r;
    }
    return r;
}

CDrawerDeviceTester::CDrawerDeviceTester(CWnd* view, SharedAppInfo* shared)
    : CPrinterTestTester(view, shared, u"DEV_TEST_DRAWER")
{
    OpenSection(m_dialogTexts, shared, u"OPEN_DRAWER_DLG");
}

int CDrawerDeviceTester::Prepare(int)
{
    COpenDrawerDlg dialog(m_dialogTexts, m_pView);
    if (dialog.DoModal() != IDOK) return kQuiet;
    m_pins = dialog.Pins();
    return kDone;
}

int CDrawerDeviceTester::Run()
{
    if (!m_pTest) return kNoManager;
    return PulsePins(m_pins);
}

int CDrawerDeviceTester::Finish(int result)
{
    if (result != kDone) return result;
    Inform(0);
    return kQuiet;
}

CBuzzerDeviceTester::~CBuzzerDeviceTester()
{
    if (m_pDeviceInfo && m_pEngines) m_pEngines->ReleaseManager(enginetype::DeviceInfo);
}

int CBuzzerDeviceTester::Bind(IEngineManager* engines)
{
    const int r = CPrinterTestTester::Bind(engines);
    m_pDeviceInfo = acquire<IDeviceInfoManager>(engines, enginetype::DeviceInfo);
    return r;
}

bool CBuzzerDeviceTester::IsEnabled(bool enable)
{
    if (!enable || !m_pDeviceInfo) return enable;
    std::string value;
    JSONKey::Setting::Buzzer::Select key;
    std::string path;
    key.GetKeyPath(path);
    if (pagekit::GetDeviceJsonText(m_pDeviceInfo, path, value) != 1) return true;
    return key.FromText(value) != JSONKey::Setting::Buzzer::Select::kInvalid;
}

int CBuzzerDeviceTester::Prepare(int)
{
    JSONKey::Setting::Buzzer::Select key;
    std::string path, value;
    key.GetKeyPath(path);
    if (pagekit::GetDeviceJsonText(m_pDeviceInfo, path, value) != 1) value.clear();
    m_mode = key.FromText(value);
    if (m_mode == kBuzzerNone && readable(m_pDeviceInfo, "PrinterSpec/Device/InternalBuzzer"))
        m_mode = kBuzzerBuiltIn;
    if (m_mode != kBuzzerOnDrawer) return kDone;
    CInternalBuzzerDlg dialog(m_texts, m_pView);
    if (dialog.DoModal() != IDOK) return kQuiet;
    m_pins = dialog.Pins();
    return kDone;
}

int CBuzzerDeviceTester::Run()
{
    if (!m_pTest) return kNoManager;
    switch (m_mode) {
    case kBuzzerOptional: return m_pTest->SoundBuzzer(1, 2);
    case kBuzzerOnDrawer: return PulsePins(m_pins);
    case kBuzzerBuiltIn: return m_pTest->SoundBuzzer(0, 0);
    default: return kNotHandled;
    }
}

int CBuzzerDeviceTester::Finish(int result)
{
    if (result != kDone) return result;
    Inform(0);
    return kQuiet;
}

// ---- customer display ----

CKDDeviceTester::~CKDDeviceTester()
{
    if (!m_pEngines) return;
    if (m_pDeviceInfo) m_pEngines->ReleaseManager(enginetype::DeviceInfo);
    if (m_pDisplay) m_pEngines->ReleaseManager(enginetype::CustomerDisplay);
}

int CKDDeviceTester::Bind(IEngineManager* engines)
{
    m_pEngines = engines;
    m_pDeviceInfo = acquire<IDeviceInfoManager>(engines, enginetype::DeviceInfo);
    m_pDisplay = acquire<IKDManager>(engines, enginetype::CustomerDisplay);
    return m_pDisplay ? kDone : kNoManager;
}

bool CKDDeviceTester::IsEnabled(bool enable)
{
    if (!enable) return false;
    if (!m_pDeviceInfo) return true;
    if (readable(m_pDeviceInfo, "PrinterSpec/Device/CustomerDisplay")) return true;
    JSONKey::Setting::CustomerDisplay::KDConnection key;
    std::string path, value;
    key.GetKeyPath(path);
    return pagekit::GetDeviceJsonText(m_pDeviceInfo, path, value) == 1 &&
        key.FromText(value) == JSONKey::Setting::CustomerDisplay::KDConnection::kConnected;
}

int CKDDeviceTester::Run()
{
    if (!m_pDisplay) return kNoManager;
    char text[64] = {};
    return m_pDisplay->RunTest(2, text, 0);
}

// ---- printer reset ----

int CPrinterResetTester::Run()
{
    if (!m_pTest) return kNoManager;
    if (m_pTest->ResetStep(0) == kDone) {
        for (int p = 50; p <= 95; p += 5) {
            Step(p);
            plat::sleepMs(kStepWaitMs);
        }
    }
    const int result = m_pTest->ResetStep(1);
    Step(100);
    return result;
}

int CPrinterResetTester::Finish(int result)
{
    // The restart was asked for once in the run; a second request would restart the printer again.
    if (result != kDone) return result;
    Inform(13);
    return kQuiet;
}

}   // namespace opcheck
