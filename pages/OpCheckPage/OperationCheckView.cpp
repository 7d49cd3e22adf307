/*
 * Builds a page of test buttons and runs the tester behind the one that is pressed.
 * OnInitialUpdate fetches the managers, then fills one list of print testers and one of device
 * testers; a tester's index in its list is also its button's offset from the first control id, and
 * the click handlers rely on that. A run goes through m_runner, which gets the tester's thread
 * procedure and the tester itself, and the tester's Finish has the last word on the result code.
 * The handlers turn that code into a message and keep the controls disabled meanwhile.
 */
#include "pages/OpCheckPage/OperationCheckView.h"

#include "pages/OpCheckPage/ScannerTester.h"
#include "pages/common/ControlStyles.h"

#include "pagekit/FrameworkUtil.h"
#include "pagekit/LangBinding.h"
#include "utility/include/HostMessages.h"
#include "utility/include/IConnectionManager.h"
#include "utility/include/IEngineManagerFaces.h"
#include "utility/include/IMessageBox.h"
#include "utility/include/IModelInfo.h"
#include "utility/include/IRequestApp.h"
#include "utility/include/SharedAppInfo.h"
#include "utility/include/IPortLibrary.h"

#include "platform/base/Clock.h"
#include "platform/base/Trace.h"
#include "platform/ui/Resources.h"

#include <cstdlib>
#include <cstring>

namespace opcheck {

namespace {

using plat::ui::ControlKind;
using plat::ui::DialogItem;

constexpr int kUnitSlip = 1, kUnitEndorsement = 2, kUnitValidation = 3, kUnitMicr = 4;

// Progress of a tester to the runner's dialog.
void runnerStep(int percent, void* runner)
{
    CEngineCommCtrl::OnCommStep(percent, static_cast<CEngineCommCtrl*>(runner));
}

// Splits a comma-separated list into numbers and drops empty parts: "1,2,,9" gives 1, 2, 9, and an
// empty text gives an empty list. A part that is no number comes out as 0, which matches no tester
// kind.
std::vector<int> numbersOf(const std::string& text)
{
    std::vector<int> out;
    size_t at = 0;
    // The bound includes text.size() because a trailing comma leaves the start exactly there; the
    // part is then empty and the loop ends at the missing comma.
    while (at <= text.size()) {
        const size_t comma = text.find(',', at);
        const std::string part = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        if (!part.empty()) out.push_back(std::atoi(part.c_str()));
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return out;
}

// The item data of the n-th (1-based) item of a combo of the section, -1 when missing.
int comboDataAt(const CLangResMgr& texts, int controlId, int n)
{
    int i = 0;
    auto range = texts.m_mapCmb.equal_range(controlId);
    for (auto it = range.first; it != range.second; ++it)
        if (++i == n) return it->second.m_nItemData;
    return -1;
}

}   // namespace

// The driver row and the device frame both start at y = 74 and overlap. That works because
// OnInitialUpdate hides the whole driver row.
plat::ui::DialogTemplate PageTemplate()
{
    plat::ui::DialogTemplate t;
    t.id = IDD_OPERATION_CHECK;
    t.cx = 300;
    t.cy = 200;
    t.style = WS_CHILD | DS_SETFONT;
    namespace style = netpages::style;
    t.items = {
        DialogItem{IDC_PRINT_FRAME, ControlKind::GroupBox, u"Print Test", 7, 7, 286, 62},
        DialogItem{IDC_OUTPUT_LABEL, ControlKind::Static, u"", 16, 22, 70, 8},
        DialogItem{IDC_OUTPUT, ControlKind::ComboBox, u"", 90, 20, 120, 60, style::kCombo},
        DialogItem{IDC_PRINT_TEST_FIRST, ControlKind::PushButton, u"Test Printing", 16, 42, 80, 16,
                   WS_TABSTOP},
        DialogItem{IDC_PRINT_TEST_FIRST + 1, ControlKind::PushButton, u"Print Logo", 108, 42, 80, 16,
                   WS_TABSTOP},
        DialogItem{IDC_PRINT_TEST_FIRST + 2, ControlKind::PushButton, u"Print Font", 200, 42, 80, 16,
                   WS_TABSTOP},
        DialogItem{IDC_DRIVER_FRAME, ControlKind::GroupBox, u"Driver Test", 7, 74, 286, 40},
        DialogItem{IDC_DRIVER_LABEL, ControlKind::Static, u"Select the driver to test:", 16, 88, 90, 8},
        DialogItem{IDC_DRIVER, ControlKind::ComboBox, u"", 108, 86, 100, 60, style::kCombo},
        DialogItem{IDC_DRIVER_TEST, ControlKind::PushButton, u"Test Printing", 214, 85, 70, 16, WS_TABSTOP},
        DialogItem{IDC_DEVICE_FRAME, ControlKind::GroupBox, u"Device Test", 7, 74, 286, 62},
        DialogItem{IDC_DEVICE_TEST_FIRST, ControlKind::PushButton, u"Communication Test", 16, 90, 80, 16,
                   WS_TABSTOP},
        DialogItem{IDC_DEVICE_TEST_FIRST + 1, ControlKind::PushButton, u"Open Drawer", 108, 90, 80, 16,
                   WS_TABSTOP},
        DialogItem{IDC_DEVICE_TEST_FIRST + 2, ControlKind::PushButton, u"Buzzer Test", 200, 90, 80, 16,
                   WS_TABSTOP},
        DialogItem{IDC_DEVICE_TEST_FIRST + 3, ControlKind::PushButton, u"MICR Test", 16, 112, 80, 16,
                   WS_TABSTOP},
        DialogItem{IDC_DEVICE_TEST_FIRST + 4, ControlKind::PushButton, u"KD Test", 108, 112, 80, 16,
                   WS_TABSTOP},
        DialogItem{IDC_DEVICE_TEST_FIRST + 5, ControlKind::PushButton, u"Printer Reset", 200, 112, 80, 16,
                   WS_TABSTOP},
    };
    // Test buttons start out invisible, ids 6101 to 6103 and 6201 to 6206. The setup methods show
    // a button only when they have a tester for it.
    for (DialogItem& item : t.items)
        if ((item.id >= IDC_PRINT_TEST_FIRST && item.id < IDC_PRINT_TEST_FIRST + kPrintButtons) ||
            (item.id >= IDC_DEVICE_TEST_FIRST && item.id < IDC_DEVICE_TEST_FIRST + kDeviceButtons))
            item.style &= ~WS_VISIBLE;
    return t;
}

std::vector<std::pair<int, std::u16string>> DeviceTestList(IModelInfoManager* model, const CLangResMgr& texts)
{
    std::vector<std::pair<int, std::u16string>> list;
    char value[32] = {};
    char option[32] = {};
    // A list named by the model wins even when it yields no numbers; the fallback below is for a
    // model without the entry. Each number serves twice here, as the tester kind and as the
    // position of its text in the combo, so "1,9" takes the texts at positions 1 and 9.
    if (model && model->GetByPathA("OperationTest/DeviceTest", value, sizeof value, option, sizeof option)) {
        for (int n : numbersOf(value)) list.emplace_back(n, texts.GetComboTextAt(kDeviceTestList, n));
        return list;
    }
    // Without a model list the texts are walked from position 1 to the first empty one, and the
    // kind comes from the item's data. Position and kind may therefore differ, unlike above.
    for (int n = 1;; ++n) {
        std::u16string text = texts.GetComboTextAt(kDeviceTestList, n);
        if (text.empty()) break;
        list.emplace_back(comboDataAt(texts, kDeviceTestList, n), std::move(text));
    }
    return list;
}

COperationCheckView::COperationCheckView() : CCommonFormView(PageTemplate(), std::u16string(u"QVURUNTST_DLL"))
{
    for (int i = 0; i < kPrintButtons; ++i) {
        const int id = IDC_PRINT_TEST_FIRST + i;
        onCommand(UINT(id), [this, id] { OnPrintTest(id); });
    }
    onCommand(IDC_DEVICE_TEST_FIRST, [this] { OnFirstDeviceTest(); });
    // Starts at 1 because the first device button has its own handler, which does not reopen the
    // port. The id is captured by value, since the lambda runs long after the loop variable is
    // gone.
    for (int i = 1; i < kDeviceButtons; ++i) {
        const int id = IDC_DEVICE_TEST_FIRST + i;
        onCommand(UINT(id), [this, id] { OnDeviceTest(id); });
    }
    onCommand(IDC_OUTPUT, CBN_SELCHANGE, [this] { OnOutputChange(); });
}

COperationCheckView::~COperationCheckView()
{
    ReleaseManagers();
    m_printTesters.clear();
    m_deviceTesters.clear();
}

// The host writes the pointer through the address in LPARAM. SendMessageW returns only after the
// host has handled the message, so the local is filled by then; with no host, or no answer, the
// result stays null.
IEngineManager* COperationCheckView::EngineManager()
{
    IEngineManager* engines = nullptr;
    if (HWND host = HostWindow())
        ::SendMessageW(host, WM_REQUEST_INTERFACE, reqif::EngineManager, reinterpret_cast<LPARAM>(&engines));
    return engines;
}

// The null checks let this run again without taking a manager twice, which keeps one
// ReleaseManager call per manager enough. A failed device-info request returns early and leaves
// the printer-test manager unfetched, while a failed printer-test request is tolerated and still
// counts as done.
int COperationCheckView::AcquireManagers()
{
    IEngineManager* engines = EngineManager();
    if (!engines) return kNoManager;
    if (m_pModelInfo && m_pModelInfo->IsSupported(modelkey::DeviceInfoSupport) && !m_pDeviceInfo) {
        void* out = nullptr;
        if (engines->GetManager(enginetype::DeviceInfo, &out) != 0) return kNoManager;
        m_pDeviceInfo = static_cast<IDeviceInfoManager*>(out);
    }
    if (!m_pPrinterTest) {
        void* out = nullptr;
        if (engines->GetManager(enginetype::PrinterTest, &out) == 0)
            m_pPrinterTest = static_cast<IPrinterTestManager*>(out);
    }
    return kDone;
}

void COperationCheckView::ReleaseManagers()
{
    // Returns early when nothing is held, so the host is not asked for the engine manager without
    // need. Each manager is given back only if it was acquired.
    if (!m_pDeviceInfo && !m_pPrinterTest) return;
    IEngineManager* engines = EngineManager();
    if (!engines) return;
    if (m_pDeviceInfo) engines->ReleaseManager(enginetype::DeviceInfo);
    if (m_pPrinterTest) engines->ReleaseManager(enginetype::PrinterTest);
    m_pDeviceInfo = nullptr;
    m_pPrinterTest = nullptr;
}

bool COperationCheckView::IsUnitSupported(int unit)
{
    // With no device-info manager nothing can be looked up, so every unit counts as supported and
    // no output station is removed. Once there is a manager, only a device value that reads as 1
    // counts, and an unknown unit is refused.
    if (!m_pDeviceInfo) return true;
    const char* key = nullptr;
    switch (unit) {
    case kUnitSlip: key = "PrinterSpec/Device/SlipUnit"; break;
    case kUnitEndorsement: key = "PrinterSpec/Device/EndorsementUnit"; break;
    case kUnitValidation: key = "PrinterSpec/Device/ValidationUnit"; break;
    case kUnitMicr: key = "PrinterSpec/Device/MICRUnit"; break;
    default: return false;
    }
    std::string value;
    return pagekit::GetDeviceJsonText(m_pDeviceInfo, key, value) == 1;
}

// Needs the output combo filled and the managers acquired: it deletes stations from that combo and
// hands the manager pointers on to the testers.
void COperationCheckView::SetupPrintTests()
{
    HWND output = ::GetDlgItem(m_hWnd, IDC_OUTPUT);
    ::SendMessageW(output, CB_SETCURSEL, 0, 0);
    static constexpr struct {
        int unit, itemData;
    } kUnits[] = {{kUnitSlip, kStationSlip},
                  {kUnitEndorsement, kStationEndorsement},
                  {kUnitValidation, kStationValidation}};
    for (const auto& u : kUnits) {
        if (IsUnitSupported(u.unit)) continue;
        const LRESULT count = ::SendMessageW(output, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i)
            if (::SendMessageW(output, CB_GETITEMDATA, WPARAM(i), 0) == u.itemData) {
                ::SendMessageW(output, CB_DELETESTRING, WPARAM(i), 0);
                // Deleting an item shifts the later indexes and makes the count stale, so the scan
                // has to stop here. The next unit reads the count again.
                break;
            }
    }
    for (int n = 1;; ++n) {
        const std::u16string text = m_pageTexts.GetComboTextAt(kPrintTestList, n);
        if (text.empty()) break;
        const int kind = comboDataAt(m_pageTexts, kPrintTestList, n);
        std::unique_ptr<IPrintTester> tester;
        switch (kind) {
        case 1: tester = std::make_unique<CBasicPrintTester>(); break;
        case 2: tester = std::make_unique<CLogoPrintTester>(this, m_pShared); break;
        case 3: tester = std::make_unique<CFontPrintTester>(); break;
        default: break;
        }
        // An unknown kind ends the whole list here, so tests after it get no button. The device
        // tests below differ: they skip the entry and go on.
        if (!tester) break;
        // The page has three print-test buttons: further tests are left out.
        if (m_printTesters.size() >= size_t(kPrintButtons)) {
            plat::tracef("operation check: print test %d (kind %d) has no button", n, kind);
            continue;
        }
        // Kind 2, the logo tester, prints through the port library of the shared info and a
        // library of its own, not through this manager.
        if (kind != 2) tester->SetPrinterTest(m_pPrinterTest);
        HWND button = ::GetDlgItem(m_hWnd, IDC_PRINT_TEST_FIRST + int(m_printTesters.size()));
        ::SetWindowTextW(button, text.c_str());
        ::ShowWindow(button, SW_SHOW);
        tester->SetAppInfo(m_pAppInfo);
        tester->SetModelInfo(m_pModelInfo);
        tester->SetDeviceInfo(m_pDeviceInfo);
        // runnerStep casts this context back to CEngineCommCtrl, so it has to be the runner. The
        // tester keeps the bare address and must not report progress once the view is gone.
        tester->SetProgress(&runnerStep, &m_runner);
        tester->SetMessageBox(GetMessageBox());
        m_printTesters.push_back(std::move(tester));
    }
}

// Buttons are given out in list order, not by kind: a list of 1, 4, 9 fills 6201, 6202 and 6203.
// An entry without a tester is skipped before a button is taken, so the row has no gaps and index
// and button stay in step.
void COperationCheckView::SetupDeviceTests()
{
    const auto list = DeviceTestList(m_pModelInfo, m_pageTexts);
    IEngineManager* engines = EngineManager();
    for (const auto& [kind, text] : list) {
        std::unique_ptr<IDeviceTester> tester;
        switch (kind) {
        case 1: {
            // Stays null when there is no host or it does not answer; the communication tester is
            // made all the same and receives the null pointer.
            IConnectionManager* connection = nullptr;
            if (HWND host = HostWindow())
                ::SendMessageW(host, WM_REQUEST_INTERFACE, reqif::ConnectionManager,
                               reinterpret_cast<LPARAM>(&connection));
            tester = std::make_unique<CCommunicationDeviceTester>(
                m_pShared ? m_pShared->portEntry : PortEntry{}, connection);
            break;
        }
        case 2: tester = std::make_unique<CDrawerDeviceTester>(this, m_pShared); break;
        case 3: tester = std::make_unique<CBuzzerDeviceTester>(this, m_pShared); break;
        case 4: tester = std::make_unique<CKDDeviceTester>(); break;
        case 8: tester = std::make_unique<CBarcodeScannerTester>(this, m_pShared); break;
        case 9: tester = std::make_unique<CPrinterResetTester>(this, m_pShared); break;
        default: break;
        }
        if (!tester) continue;
        // A button for each tester kind: only a list that names a kind twice runs out of them.
        if (m_deviceTesters.size() >= size_t(kDeviceButtons)) {
            plat::tracef("operation check: device test of kind %d has no button", kind);
            continue;
        }
        tester->Bind(engines);
        HWND button = ::GetDlgItem(m_hWnd, IDC_DEVICE_TEST_FIRST + int(m_deviceTesters.size()));
        ::SetWindowTextW(button, text.c_str());
        ::ShowWindow(button, SW_SHOW);
        tester->SetAppInfo(m_pAppInfo);
        tester->SetModelInfo(m_pModelInfo);
        tester->SetProgress(&runnerStep, &m_runner);
        tester->SetMessageBox(GetMessageBox());
        m_deviceTesters.push_back(std::move(tester));
    }
}

void COperationCheckView::OnInitialUpdate()
{
    // A second call would append every tester again and shift the button indexes, so the page is
    // built only once.
    if (m_bBuilt) return;
    m_bBuilt = true;
    CCommonFormView::OnInitialUpdate();
    m_pShared = SharedInfo();
    // The output combo is hidden but still in use: RunPrintTester reads the station from its
    // selected item.
    for (int id : {IDC_OUTPUT_LABEL, IDC_OUTPUT}) ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);
    // A test button shows once a tester is bound to it.
    for (int i = 0; i < kPrintButtons; ++i)
        ::ShowWindow(::GetDlgItem(m_hWnd, IDC_PRINT_TEST_FIRST + i), SW_HIDE);
    for (int i = 0; i < kDeviceButtons; ++i)
        ::ShowWindow(::GetDlgItem(m_hWnd, IDC_DEVICE_TEST_FIRST + i), SW_HIDE);
    ApplyCaptions(m_pageTexts, m_hWnd);
    // The order from here on matters. SetupPrintTests deletes unsupported stations from the filled
    // combo, and it needs the device-info manager to know which ones those are.
    FillComboBoxesOf(m_pageTexts, m_hWnd, IDC_OUTPUT);
    AcquireManagers();
    SetupPrintTests();
    for (int id : {IDC_DRIVER_FRAME, IDC_DRIVER, IDC_DRIVER_LABEL, IDC_DRIVER_TEST})
        ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);
    SetupDeviceTests();
}

void COperationCheckView::OnActivatePage()
{
    EnableControls(true);
    if (HWND host = HostWindow()) ::SendMessageW(host, WM_BATCH_ENABLE, 0, 0);
}

// Switches the whole page on or off around a test. For device tests the tester has the final say:
// IsEnabled receives the wish and may answer differently, for instance when the device does not
// offer the function.
void COperationCheckView::EnableControls(bool on)
{
    for (int id : {IDC_OUTPUT_LABEL, IDC_OUTPUT}) ::EnableWindow(::GetDlgItem(m_hWnd, id), on);
    for (int i = 0; i < kPrintButtons; ++i)
        ::EnableWindow(::GetDlgItem(m_hWnd, IDC_PRINT_TEST_FIRST + i), on);
    if (on) OnOutputChange();
    for (size_t i = 0; i < m_deviceTesters.size(); ++i)
        ::EnableWindow(::GetDlgItem(m_hWnd, IDC_DEVICE_TEST_FIRST + int(i)),
                       m_deviceTesters[i]->IsEnabled(on));
    // The driver controls are enabled only while their combo has at least one entry.
    const bool drivers = on && ::SendMessageW(::GetDlgItem(m_hWnd, IDC_DRIVER), CB_GETCOUNT, 0, 0) > 0;
    for (int id : {IDC_DRIVER, IDC_DRIVER_LABEL, IDC_DRIVER_TEST})
        ::EnableWindow(::GetDlgItem(m_hWnd, id), drivers);
}

void COperationCheckView::ShowInformation(int id)
{
    std::u16string text;
    LookupLangText(m_pageTexts.m_mapMsg, id, &text);
    if (IMessageBox* box = GetMessageBox()) box->Show(m_hWnd, msgbox::kInformation, text, nullptr);
}

void COperationCheckView::ShowWarning(int id)
{
    std::u16string text;
    LookupLangText(m_pageTexts.m_mapMsg, id, &text);
    if (IMessageBox* box = GetMessageBox()) box->Show(m_hWnd, msgbox::kWarning, text, nullptr);
}

// Takes the paper and emulation numbers from the host's plug-in data block, or from the
// customize-value manager when that block cannot be had. Both stay 0 when neither source answers,
// and ColumnKey then falls back to the model's default width.
void COperationCheckView::ReadPaper(int& paper, int& emulation)
{
    paper = 0;
    emulation = 0;
    BYTE block[kPaperBlockSize] = {};
    if (GetPluginDataOf(kPaperBlockId, block, kPaperBlockSize) == 0) {
        // The two fields are copied out by byte offset, since a plain BYTE array promises no
        // alignment for an int. Both offsets must stay inside kPaperBlockSize.
        std::memcpy(&paper, block + 32, sizeof paper);
        std::memcpy(&emulation, block + 60, sizeof emulation);
        return;
    }
    IEngineManager* engines = EngineManager();
    void* out = nullptr;
    if (!engines || engines->GetManager(enginetype::CustomizeValue, &out) != 0) return;
    auto* values = static_cast<ICustomizeValueManager*>(out);
    int value = 0;
    // Each value is read only if the manager supports its number, and only the low 16 bits are
    // kept: 0x10006 would give 6. The manager is fetched for this one call and released again
    // below.
    if (values->IsSupport(3) == 1 && values->Get(3, &value) == 1) paper = value & 0xFFFF;
    if (values->IsSupport(11) == 1 && values->Get(11, &value) == 1) emulation = value & 0xFFFF;
    engines->ReleaseManager(enginetype::CustomizeValue);
}

int COperationCheckView::RunPrintTester(IPrintTester* tester)
{
    HWND output = ::GetDlgItem(m_hWnd, IDC_OUTPUT);
    LRESULT at = ::SendMessageW(output, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL gives -1 when nothing is selected, for instance after the selected station was
    // deleted; the first item is then used. An empty combo yields -1 as item data, which means the
    // receipt station further down.
    if (at < 0) at = 0;
    const int itemData = ::SendMessageW(output, CB_GETCOUNT, 0, 0) > 0
        ? int(::SendMessageW(output, CB_GETITEMDATA, WPARAM(at), 0))
        : -1;
    if (!tester) return kNoObject;
    int paper = 0, emulation = 0;
    ReadPaper(paper, emulation);
    // The logo tester keeps the address of this structure, not a copy, so it has to stay alive
    // until the run is over.
    PrintTestParameters p{};
    p.station = itemData == -1 ? kStationReceipt : itemData;
    // The three other stations have paper numbers of their own, which the column lookup turns into
    // a path segment: slip gives 100 and so "/Slip". Only the receipt station uses the number that
    // ReadPaper found.
    p.paper = itemData == kStationSlip    ? 100
        : itemData == kStationValidation  ? 101
        : itemData == kStationEndorsement ? 102
                                          : paper;
    p.emulation = emulation;
    p.resolution = m_pShared ? m_pShared->nResolution : 0;
    const int set = tester->SetParameters(&p);
    // A refusal ends the run before the worker starts and without Finish. The logo tester uses
    // this with kQuiet when there are no logos and it has already told the user.
    if (set != kDone) return set;
    m_runner.m_pThreadProc = tester->GetThreadProc();
    const int r = m_runner.Execute(this, this, reinterpret_cast<LPARAM>(tester), 0, 0, 1);
    return tester->Finish(r);
}

int COperationCheckView::RunDeviceTester(IDeviceTester* tester)
{
    if (!tester) return kNoObject;
    int r;
    {
        // Prepare may open a dialog, so this module's state is made current for it. The inner
        // block ends that scope before the runner starts its own dialog.
        plat::ui::ModuleStateScope own(plat::ui::thisModule());
        BeginDialog();
        r = tester->Prepare(0);
        EndDialog();
    }
    // A tester whose Prepare does not succeed gets neither a run nor a call to Finish.
    if (r != kDone) return r;
    LPTHREAD_START_ROUTINE proc = tester->GetThreadProc();
    // Kind 7, or a tester with no thread procedure, is not executed. It still goes on to Finish,
    // with kNotRun as the result.
    if (tester->GetKind() == 7 || !proc) {
        r = kNotRun;
    } else {
        m_runner.m_pThreadProc = proc;
        r = m_runner.Execute(this, this, reinterpret_cast<LPARAM>(tester), 0, 0, 0);
    }
    plat::ui::ModuleStateScope own(plat::ui::thisModule());
    BeginDialog();
    r = tester->Finish(r);
    EndDialog();
    return r;
}

void COperationCheckView::OnPrintTest(int controlId)
{
    const size_t index = size_t(controlId - IDC_PRINT_TEST_FIRST);
    if (index >= m_printTesters.size()) return;
    // These starting values stand for a host that does not answer: usable stays false, and state
    // -1 leads to the not-ready message.
    int state = -1;
    bool usable = false;
    if (HWND host = HostWindow())
        ::SendMessageW(host, WM_STATUS_READY, reinterpret_cast<WPARAM>(&state),
                       reinterpret_cast<LPARAM>(&usable));
    // The test goes ahead only if the host calls the printer usable and the state is 0 or 18.
    // States 16 and 17 have messages of their own; everything else, including state 0 while not
    // usable, is reported as not ready.
    if (!usable || (state != 0 && state != 18)) {
        ShowWarning(state == 16 ? kMsgFailed : state == 17 ? kMsgPrinterStopped : kMsgNotReady);
        return;
    }
    EnableControls(false);
    PortClose();
    if (PortOpen(1) != 0) {
        ShowWarning(kMsgNotReady);
        EnableControls(true);
        return;
    }
    const int r = RunPrintTester(m_printTesters[index].get());
    ReopenPortMode(0);
    // kQuiet shows nothing, because the tester has already told the user or there is nothing to
    // tell.
    if (r == kDone)
        ShowInformation(kMsgPrinted);
    else if (r != kQuiet)
        ShowWarning(kMsgFailed);
    EnableControls(true);
    // The printer's state after the test: a real-time restart request on a forced flow.
    PortClose();
    PortOpen(1);
    if (m_pPort) {
        static const BYTE kRestart[] = {0x10, 0x14, 0x14, 0x00, 0x00, 0x01, 0x08};
        DWORD written = 0;
        m_pPort->SetFlowCtrlForced(1);
        m_pPort->Write(kRestart, sizeof kRestart, &written, 1000);
        m_pPort->SetFlowCtrlForced(0);
    }
}

// Same frame as a print test but without asking the host for the printer's state first; a port
// that cannot be opened is the only early refusal.
void COperationCheckView::OnDeviceTest(int controlId)
{
    const size_t index = size_t(controlId - IDC_DEVICE_TEST_FIRST);
    if (index >= m_deviceTesters.size()) return;
    EnableControls(false);
    PortClose();
    if (PortOpen(1) != 0) {
        ShowWarning(kMsgFailed);
        EnableControls(true);
        return;
    }
    const int r = RunDeviceTester(m_deviceTesters[index].get());
    ReopenPortMode(0);
    if (r == kDone)
        ShowInformation(kMsgDeviceTestDone);
    else if (r != kQuiet)
        ShowWarning(kMsgFailed);
    // The controls stay disabled for another 2000 ms, so the next test cannot be started right
    // after this one. The wait blocks the calling thread.
    plat::sleepMs(kAfterDeviceTestMs);
    EnableControls(true);
}

// Runs whichever tester is first in the list, whatever its kind. The port is neither closed nor
// reopened here, and the results have their own messages, including one for a different model.
void COperationCheckView::OnFirstDeviceTest()
{
    if (m_deviceTesters.empty()) return;
    EnableControls(false);
    const int r = RunDeviceTester(m_deviceTesters.front().get());
    if (r == kOtherModel)
        ShowWarning(kMsgOtherModel);
    else if (r == kDone)
        ShowInformation(kMsgFirstTestDone);
    else
        ShowWarning(kMsgFirstTestFailed);
    EnableControls(true);
}

}   // namespace opcheck
