/*
 * Shows the printer's name, port and state in a pane and keeps the state current from the port's
 * status reports. StatusCallback receives a report, stores its bytes under m_statusLock and posts
 * WM_STATUS_CHANGED; OnStatusChanged later takes the stored bytes, decodes them through the tables
 * below, updates the text, and may read all settings again or open an error box. OnInitialUpdate
 * has to run before this, because it loads the texts and fetches the port objects. Methods that
 * use the port test it for null first, so the pane also works without one.
 */
#include "utility/frame/UtilStatusView.h"

#include "utility/frame/FrameContext.h"
#include "utility/frame/PrinterSettingView.h"
#include "utility/include/HostMessages.h"
#include "utility/include/IAppInfo.h"
#include "utility/include/ICommandLineInfo.h"
#include "utility/include/ILocalizeManager.h"
#include "utility/include/IModelInfo.h"
#include "utility/include/IRequestApp.h"
#include "utility/include/PageContract.h"
#include "utility/include/SharedAppInfo.h"
#include "utility/portwrap/QVC.h"

#include "pagekit/LangBinding.h"

#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Image.h"
#include "platform/registry/Registry.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Resources.h"
#include "platform/window/Window.h"

#include <cstring>
#include <utility>

IMPLEMENT_DYNCREATE(CUtilStatusView, CFormView)

namespace {

using plat::ui::ControlKind;
using plat::ui::DialogItem;

// The printer and port lines are moved by OnInitialUpdate, which keeps their width and height, so
// their positions here are starting values.
plat::ui::DialogTemplate statusTemplate()
{
    plat::ui::DialogTemplate t;
    t.id = IDD_STATUS_PANE;
    t.cx = 460;
    t.cy = 40;
    t.style = WS_CHILD;
    t.items = {
        DialogItem{IDC_STATUS_LOGO, ControlKind::Static, u"", 400, 4, 50, 30, SS_BITMAP},
        DialogItem{IDC_STATUS_PRINTER, ControlKind::Static, u"", 8, 4, 300, 10},
        DialogItem{IDC_STATUS_PORT, ControlKind::Static, u"", 8, 16, 300, 10},
        DialogItem{IDC_STATUS_LABEL, ControlKind::Static, u"Status:", 8, 28, 40, 10},
        DialogItem{IDC_STATUS_INDICATOR, ControlKind::Static, u"", 380, 4, 16, 16, SS_BITMAP},
        DialogItem{IDC_STATUS_LINE2, ControlKind::Static, u"", 200, 28, 150, 10, 0, WS_VISIBLE},
        DialogItem{IDC_STATUS_TEXT, ControlKind::Static, u"", 50, 28, 250, 10},
    };
    return t;
}
// Constructed during static initialisation, so the template is registered before a pane is built
// with IDD_STATUS_PANE.
const plat::ui::ResourceRegistration kResources(plat::ui::thisModule(), {statusTemplate()});

constexpr BYTE kStatusRequest[] = {0x10, 0x14, 0x07, 0x01};   // DLE DC4 7 1
constexpr BYTE kDetailRequest[] = {0x10, 0x14, 0x07, 0x04};   // DLE DC4 7 4
constexpr DWORD kDetailReadMs = 3000;
constexpr int kTextUnknown = 28;
constexpr int kTextPrinterName = 100;
constexpr int kTextPort = 22;

// clearsUnavailable lets OnStatusChanged reset m_bUnavailable. Paper near end has it, as has the
// result for no matching row, because the printer can still be worked with; the other rows leave
// the flag as it is.
struct StatusBit {
    int byte;   // 0, 1 or 2 of the automatic status
    BYTE mask;
    int state;
    int textId;
    bool clearsUnavailable;
};
// The first matching row decides.
constexpr StatusBit kStatusBits[] = {
    {1, 0x04, 26, 1011, false},   // unrecoverable: head temperature
    {1, 0x08, 9, 1004, false},    // autocutter error
    {1, 0x20, 3, 1003, false},    // unrecoverable error
    {1, 0x40, 5, 1008, false},    // automatically recoverable error
    {0, 0x20, 6, 1006, false},    // cover open
    {2, 0x08, 7, 1007, false},    // paper end
    {0, 0x40, 14, 1009, false},   // feed button
    {0, 0x08, 16, 1002, false},   // offline
    {2, 0x02, 18, 1010, true},    // paper near end
};

// The byte index counts the two header bytes of the reply as well, so index 2 is the first byte
// that carries status bits.
struct DetailBit {
    int byte;   // of the reply, "7" is byte 0
    BYTE mask;
    int state;
    int textId;
};
// In this order; a later hit replaces an earlier one.
constexpr DetailBit kDetailBits[] = {
    {6, 0x01, 32, 1017}, {6, 0x02, 30, 1016}, {6, 0x04, 29, 1015}, {6, 0x10, 31, 1014},
    {3, 0x02, 28, 1013}, {3, 0x01, 27, 1012}, {2, 0x02, 38, 1030}, {2, 0x01, 37, 1029},
};

// The columns are the state, the code shown in brackets, the id of the message and the group of
// correction texts. An empty code drops the brackets. States without a row, such as 0, 6 or 16,
// open no error box.
constexpr statuspane::PrinterError kPrinterErrors[] = {
    {3, u"A9999", 1003, 3},    {9, u"3CA22", 1004, 9},   {22, u"3BD41", 1018, 13}, {26, u"3BD1G", 1011, 9},
    {27, u"AKA41", 1012, 3},   {28, u"AKA42", 1013, 3},  {29, u"2KA12", 1015, 10}, {30, u"2AA23", 1016, 10},
    {31, u"2BD18", 1014, 10},  {32, u"3DA11", 1017, 11}, {33, u"2BD31", 1019, 12}, {34, u"AKA5A", 1021, 3},
    {35, u"2IA11H", 1022, 10}, {36, u"AIA21", 1023, 3},  {37, u"APA13", 1029, 3},  {38, u"A9999", 1030, 3},
    {39, u"ABEC1", 1028, 3},   {40, u"3AH2F", 1022, 3},  {41, u"3AJ2F", 1023, 3},  {42, u"3AH2H", 1024, 3},
    {43, u"3AJ2H", 1025, 3},   {44, u"3BH21", 1026, 3},  {45, u"3BE21", 1027, 3},  {47, u"3PA43", 1031, 3},
    {48, u"", 1032, 3},        {49, u"2KA12", 1033, 11}, {50, u"3BE91", 1034, 11}, {51, u"1MA21", 1035, 11},
    {52, u"3PA41", 1036, 11},  {53, u"3BB21", 1037, 11}, {54, u"", 1038, 11},      {55, u"3BH51", 1039, 11},
    {56, u"", 1040, 11},       {57, u"3BB31", 1041, 11}, {58, u"3AH2F", 1028, 3},  {59, u"3AH2F", 1028, 3},
};

// Indicator bitmaps by the code's high byte, without and with the variant flag.
struct IndicatorRow {
    char highByte;
    UINT first;
    UINT second;
};
constexpr IndicatorRow kIndicators[] = {
    {'0', 164, 164}, {'1', 164, 163}, {'2', 163, 162}, {'3', 162, 161}, {'4', 161, 161},
};
// Taken for a high byte of '5' or '6', which IndicatorBitmap lets through its range check but
// which has no row above.
constexpr UINT kIndicatorOther = 160;
constexpr UINT kIndicatorOutside = 165;
constexpr UINT kIndicatorZero = 166;

// The indicator pictures, drawn here: one colour per bitmap id from 160 to 166.
HBITMAP indicatorPicture(UINT id)
{
    // A COLORREF keeps red in its lowest byte: 0x0000C0 is red 192 and 0x00A000 is green 160.
    static const COLORREF colours[] = {0x0000C0, 0x0060E0, 0x00A0E0, 0x00C0A0, 0x00A000, 0x808080, 0xC0C0C0};
    auto dib = plat::gdi::makeDib(16, 16, 24, true);
    // The id is checked before it serves as the index id - 160 into the seven colours.
    if (!dib || id < 160 || id > 166) return nullptr;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool edge = x == 0 || y == 0 || x == 15 || y == 15;
            dib->setPixel(x, y, edge ? RGB(64, 64, 64) : colours[id - 160]);
        }
    // The caller has to delete the bitmap; OnSetIndicator does so when it swaps pictures, and
    // OnDestroy does it for the last one.
    return plat::gdi::createBitmap(*dib);
}

// Picture 144, the pane's logo: a receipt leaving a printer, in the colours of the pane's line.
HBITMAP logoPicture()
{
    constexpr int kWidth = 48, kHeight = 32;
    auto dib = plat::gdi::makeDib(kWidth, kHeight, 24, true);
    if (!dib) return nullptr;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            COLORREF c = RGB(255, 255, 255);
            const bool body = y >= 14 && y < 28 && x >= 4 && x < 44;
            // The paper reaches down to row 15 and the body starts at row 14. The body is tested
            // first below, so it covers the two shared rows and the paper seems to come out of it.
            const bool paper = y >= 2 && y < 16 && x >= 14 && x < 34;
            const bool printed = paper && x >= 17 && x < 31 && (y == 5 || y == 8 || y == 11);
            if (body)
                c = RGB(0x10, 0x21, 0x8B);
            else if (printed)
                c = RGB(64, 64, 64);
            else if (paper)
                c = RGB(230, 230, 230);
            dib->setPixel(x, y, c);
        }
    return plat::gdi::createBitmap(*dib);
}

// Reads the digits at the start of the text and stops at the first other character: "12/x" gives
// 12 and "x12" gives 0. A caller can't tell a real 0 from text without a number.
int numberFrom(std::u16string_view text)
{
    int n = 0;
    bool any = false;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') break;
        n = n * 10 + (c - u'0');
        any = true;
        // Stopping here keeps the next step within an int: from 100000000 the largest result is
        // 1000000009.
        if (n > 100000000) break;
    }
    return any ? n : 0;
}

// The OPOS logical device set up on the port's number, or empty.
std::u16string FindOposDeviceForPort(int portNumber)
{
    // numberFrom gives 0 for text without leading digits, so such a port has no device to look
    // for.
    if (portNumber <= 0) return {};
    const std::u16string base = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter";
    for (const std::u16string& name : plat::regSubKeys(HKEY_LOCAL_MACHINE, base)) {
        auto port = plat::regGetString(HKEY_LOCAL_MACHINE, base + u"\\" + name, u"Port");
        // The number is read after a prefix of six characters: "ABCDEF003" matches port number 3.
        // A value of six characters or fewer is passed over, and the first matching device wins.
        if (port && port->size() > 6 && numberFrom(std::u16string_view(*port).substr(6)) == portNumber)
            return name;
    }
    return {};
}

}   // namespace

namespace statuspane {

// Row order settles which condition is reported when several bits are set. With b0 = 0x28 both
// cover open (0x20) and offline (0x08) are set; the cover row comes first, so the result is state
// 6 with text 1006.
Decoded DecodeStatus(BYTE b0, BYTE b1, BYTE b2)
{
    const BYTE bytes[3] = {b0, b1, b2};
    for (const StatusBit& row : kStatusBits)
        if (bytes[row.byte] & row.mask) return {row.state, row.textId, row.clearsUnavailable};
    // No bit of the table is set: the printer is ready and counts as available.
    return {0, 1001, true};
}

// Accepts a reply of at least five bytes that starts with "7#" and returns false for others. When
// no bit matches, state and textId keep the caller's values although the result is true. For the
// reply 37 23 01 02 00, byte 3 first gives state 28, then byte 2 replaces it with state 37 and
// text 1029.
bool DecodeDetail(const BYTE* reply, size_t length, int* state, int* textId)
{
    if (!reply || length < 5 || reply[0] != 0x37 || reply[1] != 0x23) return false;
    for (const DetailBit& row : kDetailBits) {
        // A reply of five or six bytes has no byte 6; the missing byte counts as zero instead of
        // being read beyond the received data.
        const BYTE b = static_cast<size_t>(row.byte) < length ? reply[row.byte] : 0;
        if (b & row.mask) {
            *state = row.state;
            *textId = row.textId;
        }
    }
    return true;
}

// The result points into the constant table, so it stays valid and must not be freed; null means
// the state has no error message.
const PrinterError* FindPrinterError(int state)
{
    for (const PrinterError& e : kPrinterErrors)
        if (e.state == state) return &e;
    return nullptr;
}

// Only the low 16 bits count; the high byte, an ASCII digit, picks the row. 0x3231 has the high
// byte '2' and gives 163, or 162 from the second set.
UINT IndicatorBitmap(unsigned code, bool secondSet)
{
    code &= 0xFFFF;
    // Tested before the range, so a low byte of '0' wins whatever the high byte is: 0x3230 gives
    // kIndicatorZero, not the '2' row.
    if ((code & 0xFF) == 0x30) return kIndicatorZero;
    if (code < 0x3000 || code > 0x36FF) return kIndicatorOutside;
    const char high = static_cast<char>(code >> 8);
    for (const IndicatorRow& row : kIndicators)
        if (row.highByte == high) return secondSet ? row.second : row.first;
    return kIndicatorOther;
}

}   // namespace statuspane

// Binds the pane's messages to its methods. The query, ready and aux messages carry pointers to
// variables of the sender, so they must be sent from within the process and not posted.
CUtilStatusView::CUtilStatusView() : CFormView(IDD_STATUS_PANE)
{
    on(WM_STATUS_QUERY, [this](WPARAM w, LPARAM l) { return OnStatusQuery(w, l); });
    on(WM_STATUS_RELOAD, [this](WPARAM, LPARAM) -> LRESULT { return OnStatusReload(); });
    on(WM_STATUS_LOAD_ALL, [this](WPARAM, LPARAM) -> LRESULT { return OnLoadAllSettings(); });
    on(WM_STATUS_MONITOR_ON, [this](WPARAM, LPARAM) -> LRESULT {
        OnMonitorOn();
        return 0;
    });
    on(WM_STATUS_MONITOR_OFF, [this](WPARAM, LPARAM) -> LRESULT {
        OnMonitorOff();
        return 0;
    });
    on(WM_STATUS_NOP, [](WPARAM, LPARAM) -> LRESULT { return 1; });
    // StatusCallback posts this after it changes m_second; the value itself is fetched with
    // WM_STATUS_GET_AUX.
    on(WM_STATUS_NOP2, [](WPARAM, LPARAM) -> LRESULT { return 1; });
    on(WM_STATUS_SET_INDICATOR,
       [this](WPARAM w, LPARAM) -> LRESULT { return OnSetIndicator(static_cast<unsigned>(w)); });
    on(WM_STATUS_CHANGED,
       [this](WPARAM w, LPARAM) -> LRESULT { return OnStatusChanged(static_cast<int>(w)); });
    on(WM_STATUS_READY, [this](WPARAM w, LPARAM l) -> LRESULT {
        return OnStatusReady(reinterpret_cast<int*>(w), reinterpret_cast<bool*>(l));
    });
    on(WM_STATUS_GET_AUX, [this](WPARAM, LPARAM l) -> LRESULT {
        if (l) *reinterpret_cast<DWORD*>(l) = m_second;
        return 1;
    });
}

// The port was given this object as the callback's context, so the callback is withdrawn before
// the object goes.
CUtilStatusView::~CUtilStatusView() { StopStatusReports(); }

SharedAppInfo* CUtilStatusView::Block() const { return frameContext().block; }

// An entry that is found but empty counts as missing, and the fallback is used for it too.
std::u16string CUtilStatusView::Text(int id, const char16_t* fallback) const
{
    std::u16string text;
    if (LookupLangText(m_texts.m_mapStr, id, &text) != 0 || text.empty()) text = fallback;
    return text;
}

// Reads the control and not m_nState, so it gives the text on display, including a model name
// filled into it.
std::u16string CUtilStatusView::StateText() const
{
    CString text;
    if (CWnd* w = GetDlgItem(static_cast<int>(IDC_STATUS_TEXT))) w->GetWindowText(text);
    return std::u16string(text);
}

void CUtilStatusView::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    SharedAppInfo* block = Block();
    IRequestApp* broker = frameContext().broker;
    // A missing block is treated like language files that can't be opened: both give -1 and close
    // the program below.
    const int open =
        block ? m_texts.Open(std::u16string(block->szLangFolder), block->nLangId, kEnglishLangId) : -1;
    if (open == -1) {
        // Posted rather than sent, so the frame isn't closed while this pane is still being
        // initialised.
        if (CWnd* top = GetTopLevelParent()) top->PostMessage(WM_CLOSE);
        return;
    }
    m_texts.LoadSection(u"PRT_STATUS");
    ApplyCaptions(m_texts, m_hWnd);
    if (broker) {
        broker->GetInterface(reqif::CommandLine, reinterpret_cast<void**>(&m_pCommandLine));
        broker->GetInterface(reqif::ModelInfo, reinterpret_cast<void**>(&m_pModelInfo));
    }
    // Has to come before OnStatusReload, which reads the printer-info block registered here.
    RegisterPrinterInfoData();
    if (CWnd* logo = GetDlgItem(static_cast<int>(IDC_STATUS_LOGO))) {
        // STM_SETIMAGE returns the picture the control had before, and that one is then the
        // sender's to delete.
        HBITMAP old = reinterpret_cast<HBITMAP>(
            logo->SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(logoPicture())));
        if (old) DeleteObject(old);
        logo->ShowWindow(SW_HIDE);
    }
    if (CWnd* line = GetDlgItem(static_cast<int>(IDC_STATUS_PRINTER))) {
        RECT r;
        line->GetWindowRect(&r);
        // GetWindowRect gives screen coordinates, so only the width and height are taken from it;
        // the new position is relative to the pane.
        line->MoveWindow(12, 6, r.right - r.left, r.bottom - r.top);
    }
    if (CWnd* line = GetDlgItem(static_cast<int>(IDC_STATUS_PORT))) {
        RECT r;
        line->GetWindowRect(&r);
        line->MoveWindow(12, 30, r.right - r.left, r.bottom - r.top);
    }
    PlaceBackground();
    OnStatusReload();
    const int mode = block ? block->nRunMode : runmode::Normal;
    // In these two modes the pane keeps just the printer line; OnStatusReload can take its name
    // from the command line.
    if (mode == runmode::Reserved4 || mode == runmode::FileCert)
        for (UINT id : {IDC_STATUS_PORT, IDC_STATUS_LABEL, IDC_STATUS_LINE2, IDC_STATUS_TEXT})
            if (CWnd* w = GetDlgItem(static_cast<int>(id))) w->ShowWindow(SW_HIDE);
    if (CWnd* w = GetDlgItem(static_cast<int>(IDC_STATUS_INDICATOR))) w->ShowWindow(SW_HIDE);
    // Either cast may give null. Without m_pPort no request is written, and without m_pPortEx no
    // raw status callback is registered.
    m_pPort = block ? dynamic_cast<QVC*>(block->pPortLibrary) : nullptr;
    m_pPortEx = dynamic_cast<CQVCEx*>(m_pPort);
}

// ---- the two lines ----

std::u16string CUtilStatusView::PortText() const
{
    const SharedAppInfo* block = Block();
    // Stays the answer when there is no block, and for a remote interface outside the remote run
    // mode.
    std::u16string text = Text(kTextUnknown, u"Unknown");
    if (!block) return text;
    const PortEntry& e = block->portEntry;
    const std::u16string portName(e.szPortName);
    const std::u16string path(e.szPortPath);
    const int mode = block->nRunMode;
    switch (block->nInterfaceType) {
    case iftype::Usb: text = u"USB-" + portName; break;
    case iftype::Remote:
        if (mode == runmode::Remote) {
            // The last part of the path is put before the host: "//alpha/beta" gives the last part
            // "beta" and the host "alpha", so the text becomes "beta@alpha".
            const size_t slash = path.rfind(u'/');
            const std::u16string last = slash == std::u16string::npos ? path : path.substr(slash + 1);
            std::u16string host;
            if (size_t at = path.find(u"//"); at != std::u16string::npos) {
                const size_t end = path.find(u'/', at + 2);
                host = path.substr(at + 2, end == std::u16string::npos ? std::u16string::npos : end - at - 2);
            }
            text = last + u"@" + host;
        }
        break;
    case iftype::Com:
    case iftype::Lpt:
    case iftype::Net:
    case iftype::Bt: text = portName; break;
    default: text = (mode == runmode::Reserved4 || mode == runmode::FileCert) ? std::u16string() : portName;
    }
    // What follows the first slash is added in brackets, with the OPOS device of that port number
    // if there is one. The path "P/3" adds " (3)", or " (3/Front)" when the device "Front" is set
    // up on port 3.
    if (const size_t slash = path.find(u'/'); slash != std::u16string::npos) {
        std::u16string rest = path.substr(slash + 1);
        const std::u16string device = FindOposDeviceForPort(numberFrom(rest));
        if (!device.empty()) rest += u"/" + device;
        text += u" (" + rest + u")";
    }
    return text;
}

// Rebuilds the printer and port lines from the shared data. When the printer-info block can't be
// read it returns -1 and leaves both lines as they were; the call is still counted in m_nReloads.
int CUtilStatusView::OnStatusReload()
{
    ++m_nReloads;
    SharedAppInfo* block = Block();
    PrinterInfoBlock info{};
    if (!block || !block->pPluginDataMgr ||
        block->pPluginDataMgr->GetData(kPrinterInfoBlockId, reinterpret_cast<BYTE*>(&info), sizeof info) < 0)
        return -1;
    // A text that fills its field may have no terminating zero, so the search ends at the field's
    // length.
    std::u16string name(info.productName,
                        std::find(info.productName, info.productName + kPrinterInfoTextChars, 0));
    const std::u16string model(info.modelName,
                               std::find(info.modelName, info.modelName + kPrinterInfoTextChars, 0));
    const int mode = block->nRunMode;
    // The product name from the block comes first, then the command line in the two special modes
    // or else the model info, and "Unknown" last. Product "A" with model "B" shows "A (B)"; equal
    // names are shown once.
    if (!name.empty()) {
        if (!model.empty() && model != name) name += u" (" + model + u")";
    } else if (mode == runmode::Reserved4 || mode == runmode::FileCert) {
        char16_t buffer[MAX_PATH] = {};
        unsigned length = MAX_PATH;
        if (m_pCommandLine && m_pCommandLine->GetValue(cmdline::kModelName, buffer, &length)) name = buffer;
    } else if (m_pModelInfo) {
        char16_t buffer[260] = {};
        if (m_pModelInfo->GetStringW(modelkey::ModelName, buffer, 260, nullptr, 0)) name = buffer;
    }
    if (name.empty()) name = Text(kTextUnknown, u"Unknown");
    m_strPrinter = Text(kTextPrinterName, u"Printer Name:") + u" " + name;
    m_strPort = Text(kTextPort, u"Port:") + u" " + PortText();
    if (CWnd* w = GetDlgItem(static_cast<int>(IDC_STATUS_PRINTER))) w->SetWindowText(m_strPrinter.c_str());
    if (CWnd* w = GetDlgItem(static_cast<int>(IDC_STATUS_PORT))) w->SetWindowText(m_strPort.c_str());
    return 0;
}

// ---- status reports ----

int CUtilStatusView::StatusCallback(DWORD type, void* data, void* context)
{
    auto* view = static_cast<CUtilStatusView*>(context);
    // A report can still arrive when the window is gone; it is dropped, as there is nothing to
    // post to.
    if (!view || !IsWindow(view->m_hWnd)) return 0;
    const HWND w = view->m_hWnd;
    switch (type) {
    case QVC_STATUS_AUTOMATIC: {
        std::array<BYTE, 4> report{};
        // A report without data is stored as four zeros, in which OnStatusChanged finds no new
        // state.
        if (data) std::memcpy(report.data(), data, 4);
        {
            // The lock covers just the copy and is released before the message is posted.
            std::lock_guard<std::mutex> lock(view->m_statusLock);
            view->m_status = report;
        }
        ::PostMessageW(w, WM_STATUS_CHANGED, static_cast<WPARAM>(-1), 0);
        break;
    }
    case QVC_STATUS_AUXILIARY:
        view->m_second = data ? *static_cast<const DWORD*>(data) : 0;
        ::PostMessageW(w, WM_STATUS_NOP2, 0, 0);
        break;
    // The zeroed bytes and the reason 16 lead OnStatusChanged to the offline state. m_bGoneSeen
    // keeps the loss on record if a new report overwrites the bytes before the message is handled.
    case QVC_STATUS_GONE: {
        {
            std::lock_guard<std::mutex> lock(view->m_statusLock);
            view->m_status = {};
            view->m_bGoneSeen = true;
        }
        ::PostMessageW(w, WM_STATUS_CHANGED, 16, 0);
        view->m_second = 0;
        ::PostMessageW(w, WM_STATUS_NOP2, 0, 0);
        break;
    }
    default: break;
    }
    return 0;
}

// Flow control is forced for this one write and released again afterwards. Without a loaded port
// the call does nothing, and the result of the write isn't passed on.
void CUtilStatusView::WriteRealTime(const BYTE* bytes, DWORD length)
{
    if (!m_pPort || !m_pPort->IsLoaded()) return;
    m_pPort->SetFlowCtrlForced(1);
    DWORD written = 0;
    m_pPort->Write(bytes, length, &written, 0);
    m_pPort->SetFlowCtrlForced(0);
}

namespace {
// Takes the port's ordinary status calls and drops them; the pane gets its reports through
// StatusCallback.
void emptyStatusProc(DWORD, void*) {}
}   // namespace

// Registers the callbacks before it asks for a status, so that the answer has somewhere to arrive.
void CUtilStatusView::ResumeStatusReports()
{
    if (m_pPortEx && m_pPortEx->RegistRawStatusCallBack(&CUtilStatusView::StatusCallback, this) == 0)
        m_bCallbackRegistered = true;
    if (m_pPort && m_pPort->IsLoaded())
        m_pPort->Call(&QVCEntryPoints::RegisterStatusProc, &emptyStatusProc, nullptr);
    // The answer may equal the bytes evaluated last; this flag has OnStatusChanged evaluate it all
    // the same.
    m_bForce = true;
    WriteRealTime(kStatusRequest, sizeof kStatusRequest);
}

// May be called repeatedly, as the destructor does after an earlier stop: the flag lets the
// callback be withdrawn once for each registration.
void CUtilStatusView::StopStatusReports()
{
    if (m_pPortEx && m_bCallbackRegistered) m_pPortEx->UnregistRawStatusCallback();
    m_bCallbackRegistered = false;
}

// Refines a general error by asking the printer for details. Both arguments keep the caller's
// values when the port isn't loaded, the read fails or the reply isn't recognised.
void CUtilStatusView::ReadExtendedStatus(int* state, int* textId)
{
    if (!m_pPort || !m_pPort->IsLoaded()) return;
    m_pPort->Close();
    m_pPort->Open(1);
    WriteRealTime(kDetailRequest, sizeof kDetailRequest);
    BYTE reply[80] = {};
    DWORD received = 0;
    if (m_pPort->Read(reply, sizeof reply, &received, kDetailReadMs) == 0)
        statuspane::DecodeDetail(reply, received, state, textId);
}

int CUtilStatusView::OnStatusChanged(int reason)
{
    // Nothing is consumed while monitoring is off: m_bForce and m_bGoneSeen stay set for the first
    // evaluation after it is on again.
    if (!m_bMonitoring) return 1;
    // The latest report against the one last evaluated (not against the report before it: two
    // reports can come before the window gets to the first, and the change would be lost).
    // A printer that went away counts even when its next report came before the window looked:
    // it is then unavailable until that report, and every setting is read again.
    std::array<BYTE, 4> status;
    bool gone = false;
    {
        std::lock_guard<std::mutex> lock(m_statusLock);
        status = m_status;
        // Read and reset under the same lock as the bytes, so each recorded loss is handled once
        // and none slips in between.
        gone = std::exchange(m_bGoneSeen, false);
    }
    if (m_bForce)
        m_bForce = false;
    else if (status == m_prevStatus && !gone)
        return 1;
    m_prevStatus = status;
    if (gone) m_bUnavailable = true;
    // Copied after a loss has been applied. A printer that left and came back before this call
    // thus counts as unavailable before and available now, which triggers the reading of all
    // settings below.
    const bool wasUnavailable = m_bUnavailable;
    const BYTE b0 = status[0], b1 = status[1], b2 = status[2];
    int textId = 0;
    // A first byte of 0 means that no report is held, since StatusCallback clears the bytes when
    // the printer goes.
    if (b0 != 0) {
        const statuspane::Decoded d = statuspane::DecodeStatus(b0, b1, b2);
        m_nPrevState = m_nState;
        m_nState = d.state;
        textId = d.textId;
        if (d.clearsUnavailable) m_bUnavailable = false;
    } else if (reason == 16 || gone) {
        m_bUnavailable = true;
        m_nPrevState = m_nState;
        m_nState = 16;
        textId = 1002;
    }
    // States 3 and 5 say only that there is an error. The details may turn 3 into 28, for
    // instance, and the text and the error box below then follow the finer state.
    if (m_nState == 3 || m_nState == 5) {
        m_bUnavailable = true;
        ReadExtendedStatus(&m_nState, &textId);
    }
    // Compared after the refinement, so the control is rewritten only when the state to be shown
    // differs.
    if (m_nState != m_nShownState) {
        std::u16string text = Text(textId);
        // The texts that name the model hold a placeholder; it is never shown as such.
        if (m_nState == 9 || m_nState == 26) text = FormatLangText(text, ModelName());
        if (CWnd* w = GetDlgItem(static_cast<int>(IDC_STATUS_TEXT))) w->SetWindowText(text.c_str());
        m_nShownState = m_nState;
    }
    // Reads all settings when the printer has just become available again, provided no
    // communication is running and the model has the Support/RebootCheck entry. m_commRunning may
    // be unset, which counts as not running.
    if (wasUnavailable && !m_bUnavailable && !(m_commRunning && m_commRunning()) && m_pModelInfo &&
        m_pModelInfo->Exists("Support/RebootCheck"))
        LoadAllSettings();
    // Comes last because it may open a modal box and return only once that is closed; by then the
    // state, text and settings are up to date.
    ShowPrinterError(m_nState);
    return 1;
}

std::u16string CUtilStatusView::ModelName() const
{
    char16_t model[256] = {};
    if (m_pModelInfo) m_pModelInfo->GetStringW(modelkey::ModelName, model, 256, nullptr, 0);
    return model;
}

// Opens the error box for states that have a row in the table. It is called for each evaluated
// report, so the same error can be shown again when other status bits change.
void CUtilStatusView::ShowPrinterError(int state)
{
    const statuspane::PrinterError* e = statuspane::FindPrinterError(state);
    if (!e || m_bErrorBox) return;
    std::u16string text = Text(e->textId);
    if (*e->code) text += std::u16string(u"  [") + e->code + u"]";
    text += u"\r\n\r\n\r\n";
    // A separate text manager loads the correction section, so m_texts isn't touched.
    CLangResMgr corrections;
    SharedAppInfo* block = Block();
    if (block &&
        corrections.Open(std::u16string(block->szLangFolder), block->nLangId, kEnglishLangId) != -1) {
        corrections.LoadSection(u"DLG_ERR_CORR_MSG");
        // The correction texts of a group are numbered from 1, and the first empty one ends the
        // list.
        for (int i = 1;; ++i) {
            const std::u16string item = corrections.GetComboTextAt(e->group, i);
            if (item.empty()) break;
            text += item;
        }
    }
    // Done after the corrections are appended, so that a placeholder in them is filled with the
    // model name as well.
    if (state == 9 || state == 26) text = FormatLangText(text, ModelName());
    // The utility's name as the caption.
    std::u16string caption = u"PosUtility";
    IAppInfo* appInfo = nullptr;
    if (IRequestApp* broker = frameContext().broker)
        broker->GetInterface(reqif::AppInfo, reinterpret_cast<void**>(&appInfo));
    if (appInfo && !appInfo->GetUtilityName().empty()) caption = appInfo->GetUtilityName();
    // The message box handles messages while it is open, so OnStatusChanged can run again inside
    // it; the flag stops a second box from opening on top.
    m_bErrorBox = true;
    ::MessageBoxW(m_hWnd, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
    m_bErrorBox = false;
}

LRESULT CUtilStatusView::OnStatusQuery(WPARAM state, LPARAM)
{
    if (state) *reinterpret_cast<int*>(state) = m_nState;
    return 0;
}

// The printer is usable when the state isn't 16 and the offline bit of the last report is clear.
// With a first byte of 0x28 the state is 6, cover open, yet the printer is not usable. Without the
// usable pointer nothing is written, not even the state.
int CUtilStatusView::OnStatusReady(int* state, bool* usable)
{
    if (!usable) return 0;
    if (state) *state = m_nState;
    // StatusCallback writes m_status under this lock, so it is read under it too.
    std::lock_guard<std::mutex> lock(m_statusLock);
    *usable = m_nState != 16 && (m_status[0] & 0x08) == 0;
    return 0;
}

// ---- reading all settings ----

int CUtilStatusView::OnLoadAllSettings() { return LoadAllSettings(); }

// Returns 1 when there are no items, -60 when a remote port can't be reopened, and otherwise the
// result of the reading, where 1 makes the printer available again.
int CUtilStatusView::LoadAllSettings()
{
    if (!m_pItems) return 1;
    SharedAppInfo* block = Block();
    const bool remote = block && block->portEntry.bUsePortPath == 1;
    if (remote && m_pPort) {
        m_pPort->Close();
        DWORD r = 1;
        // Makes up to ten attempts with a second between them and no wait after the last, so the
        // calling thread can be held for nine seconds plus the time of the attempts.
        for (int i = 0; i < 10 && (r = m_pPort->Open(1)) != 0; ++i)
            if (i < 9) plat::sleepMs(1000);
        if (r != 0) return -60;
    }
    // m_readAll, when set, takes the place of the pane's own reading.
    const int result = m_readAll ? m_readAll(m_pItems) : RunReadAll(m_pItems);
    if (remote && m_pPort) {
        m_pPort->Close();
        m_pPort->Open(1);
    }
    // Sent after the port was reopened, so the request goes out on the connection that stays in
    // use.
    WriteRealTime(kStatusRequest, sizeof kStatusRequest);
    if (result == 1) m_bUnavailable = false;
    return result;
}

void CUtilStatusView::RegisterPrinterInfoData()
{
    SharedAppInfo* block = Block();
    CWnd* frame = GetTopLevelParent();
    m_pInfoCtrl = std::make_unique<CPrinterSettingViewCtrl>();
    // After a failure the controller object still exists; RunReadAll therefore tests its view as
    // well as the pointer.
    if (m_pInfoCtrl->Initialize(frame, this, block) != 0) return;
    IPluginDataMgr* store = block ? block->pPluginDataMgr : nullptr;
    // A negative result means the block isn't registered yet. A block that is already there keeps
    // its contents and isn't reset to the defaults.
    if (store && store->Find(kPrinterInfoBlockId) < 0) {
        const PluginDataEntry entry{kPrinterInfoBlockId, kPluginDataVersion, 0, kPrinterInfoBlockSize};
        store->Register(&entry);
        m_pInfoCtrl->SetDefaltDataToPluginDataMgr(kPrinterInfoBlockId);
    }
}

// Lends the items to the controller's view for the length of one run and takes them back
// afterwards, so the view keeps no pointer to a list it doesn't own. Returns 1 when there is no
// view.
int CUtilStatusView::RunReadAll(const MenuItemList* items)
{
    CPrinterSettingView* view = m_pInfoCtrl ? m_pInfoCtrl->View() : nullptr;
    if (!view) return 1;
    view->SetItems(items);
    const int r = view->Runner().Execute(CommRequest{view, 0, reinterpret_cast<LPARAM>(view), 2, {0, 0}});
    view->SetItems(nullptr);
    return r;
}

void CUtilStatusView::OnDestroy()
{
    // The embedded controller's view is a child of this pane: it goes before the pane's children.
    m_pInfoCtrl.reset();
    // The pictures the pane made are its own.
    for (UINT id : {IDC_STATUS_LOGO, IDC_STATUS_INDICATOR})
        if (CWnd* w = GetDlgItem(static_cast<int>(id)))
            if (HBITMAP b = reinterpret_cast<HBITMAP>(w->SendMessage(STM_SETIMAGE, IMAGE_BITMAP, 0)))
                DeleteObject(b);
    // The base class comes last, after the controls have given their pictures back.
    CFormView::OnDestroy();
}

// ---- indicator and background ----

int CUtilStatusView::OnSetIndicator(unsigned code)
{
    // A repeated code is skipped, so the picture isn't built again. The comparison uses the low 16
    // bits, the same ones that choose the bitmap.
    if (!m_bMonitoring || static_cast<int>(code & 0xFFFF) == m_nLastIndicator) return 1;
    m_nLastIndicator = static_cast<int>(code & 0xFFFF);
    const SharedAppInfo* block = Block();
    m_nIndicatorBitmap = statuspane::IndicatorBitmap(code, block && block->bSecondIndicatorSet == 1);
    if (CWnd* w = GetDlgItem(static_cast<int>(IDC_STATUS_INDICATOR))) {
        HBITMAP old = reinterpret_cast<HBITMAP>(w->SendMessage(
            STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(indicatorPicture(m_nIndicatorBitmap))));
        if (old) DeleteObject(old);
    }
    return 1;
}

void CUtilStatusView::OnDraw(CDC* dc) { OnEraseBackground(dc); }

// Painting goes through OnEraseBackground here and in OnDraw, so both draw the same band.
void CUtilStatusView::PlaceBackground()
{
    m_background.Place(*this, [this](CDC* dc) { OnEraseBackground(dc); });
}

void CUtilStatusView::OnSize(UINT type, int cx, int cy)
{
    CFormView::OnSize(type, cx, cy);
    m_background.Resize(cx, cy);
}

// The coloured line takes the lowest kBottomLineWidth pixels of the client area, computed at each
// painting so that it follows the pane's height.
void CUtilStatusView::OnEraseBackground(CDC* dc)
{
    RECT rc;
    GetClientRect(&rc);
    CBandBackground::Paint(*this, dc, RECT{rc.left, rc.bottom - statuspane::kBottomLineWidth, rc.right, rc.bottom},
                           statuspane::kBottomLineColour);
}
