/*
 * Lets the user choose the serial port's settings and shows how the printer's DIP switches must
 * stand for them. Three states work together: m_model says what the printer model supports,
 * m_banks holds the switch banks as read and as wanted, and the page's block holds the values.
 * Initialize fills m_model, which everything after it depends on; ReadSettings fills the block and
 * the banks, and ShowValues carries them to the controls. A change in a list goes to the block and
 * recomputes the wanted switches. ConfirmDipSwitchChange then compares these with the switches
 * read, and WriteSettings sends the block's values.
 */
#include "pages/InterfacePage/ConfigCOM.h"

#include "pages/InterfacePage/PaneControls.h"

#include "pagekit/FrameworkUtil.h"
#include "pagekit/LangBinding.h"
#include "pagekit/OwnerThreadBox.h"
#include "utility/include/ICommandLineInfo.h"
#include "utility/include/IConnectionManager.h"
#include "utility/include/IMessageBox.h"
#include "utility/include/IRequestApp.h"
#include "utility/include/SharedAppInfo.h"
#include "utility/include/IPortLibrary.h"

#include "platform/base/Clock.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Image.h"
#include "platform/window/Window.h"

namespace interfacepage {

using plat::ui::ControlKind;
using plat::ui::DialogItem;

namespace compane {
// The IDC_PLACE items are markers for kind 2: Layout reads their rectangles and moves the real
// controls there. The pictures rely on 12 by 16 dialog units being 18 by 24 pixels, which makes
// the strip of 96 units exactly the 144 pixels of numbersPicture.
plat::ui::DialogTemplate Template()
{
    plat::ui::DialogTemplate t = paneTemplate(IDD);
    const DWORD picture = SS_BITMAP | SS_CENTERIMAGE;
    t.items = {
        DialogItem{IDC_SPEED_LABEL, ControlKind::Static, u"Communication speed:", 6, 8, 80, 10},
        DialogItem{IDC_SPEED, ControlKind::ComboBox, u"", 86, 6, 64, 120, style::kCombo},
        DialogItem{IDC_DEPEND_ON_DIP, ControlKind::CheckBox, u"Depend on DIP Switch", 6, 24, 140, 10,
                   WS_TABSTOP},
        DialogItem{IDC_PARITY_LABEL, ControlKind::Static, u"Parity:", 6, 42, 80, 10},
        DialogItem{IDC_PARITY, ControlKind::ComboBox, u"", 86, 40, 64, 60, style::kCombo},
        DialogItem{IDC_DATA_LABEL, ControlKind::Static, u"Data Bit:", 6, 58, 80, 10},
        DialogItem{IDC_DATA_BITS, ControlKind::ComboBox, u"", 86, 56, 64, 60, style::kCombo},
        DialogItem{IDC_STOP_LABEL, ControlKind::Static, u"Stop Bit:", 6, 74, 80, 10},
        DialogItem{IDC_STOP_BITS, ControlKind::ComboBox, u"", 86, 72, 64, 60, style::kCombo},
        DialogItem{IDC_FLOW_LABEL, ControlKind::Static, u"Flow Control:", 6, 90, 80, 10},
        DialogItem{IDC_FLOW, ControlKind::ComboBox, u"", 86, 88, 64, 60, style::kCombo},
        DialogItem{IDC_INFO_GROUP, ControlKind::GroupBox, u"Information", 154, 2, 122, 112},
        DialogItem{IDC_ROW1_CAPTION, ControlKind::Static, u"DIP Switch 1 Setting", 160, 14, 110, 10},
        DialogItem{IDC_ROW1_ON, ControlKind::Static, u"ON", 160, 30, 16, 8},
        DialogItem{IDC_ROW1_STRIP, ControlKind::Static, u"", 176, 44, 96, 8, picture},
        DialogItem{IDC_ROW2_CAPTION, ControlKind::Static, u"Please change as follows.", 160, 60, 110, 10},
        DialogItem{IDC_ROW2_ON, ControlKind::Static, u"ON", 160, 76, 16, 8},
        DialogItem{IDC_ROW2_STRIP, ControlKind::Static, u"", 176, 90, 96, 8, picture},
        // Where kind 2 puts the check box, the speed and (in the stop bit's place) the flow control.
        DialogItem{IDC_PLACE_LABEL, ControlKind::Static, u"", 6, 26, 80, 10, 0, WS_VISIBLE},
        DialogItem{IDC_PLACE_COMBO, ControlKind::ComboBox, u"", 86, 24, 64, 60, style::kCombo, WS_VISIBLE},
        DialogItem{IDC_PLACE_CHECK, ControlKind::CheckBox, u"", 6, 8, 140, 10, 0, WS_VISIBLE},
    };
    // The ids of a row must be consecutive, since ShowRow and ShownRow reach switch i as the first
    // id plus i. With 12 units each, the eight switches cover the 96 units of the number strip
    // below them.
    for (int i = 0; i < 8; ++i) {
        t.items.push_back(
            DialogItem{IDC_ROW1_FIRST + i, ControlKind::Static, u"", 176 + 12 * i, 26, 12, 16, picture});
        t.items.push_back(
            DialogItem{IDC_ROW2_FIRST + i, ControlKind::Static, u"", 176 + 12 * i, 72, 12, 16, picture});
    }
    return t;
}
}   // namespace compane

namespace {

using namespace compane;

constexpr COLORREF kFrame = RGB(64, 64, 64), kSlot = RGB(255, 255, 255), kKnob = RGB(0x10, 0x21, 0x8B);
constexpr COLORREF kPaper = RGB(0xF0, 0xF0, 0xF0);

// A switch position, 18 by 24 pixels: the knob up (on) or down (off).
HBITMAP switchPicture(bool on)
{
    constexpr int w = 18, h = 24;
    auto dib = plat::gdi::makeDib(w, h, 24, true);
    if (!dib) return nullptr;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            COLORREF c = kPaper;
            // The slot covers x 4 to 13 and y 2 to 21; the knob fills rows 4 to 11 when on and 12
            // to 19 when off. The point (8, 6) is thus knob colour for on and white for off.
            const bool slot = x >= 4 && x < 14 && y >= 2 && y < 22;
            const bool edge = slot && (x == 4 || x == 13 || y == 2 || y == 21);
            const bool knob = x >= 6 && x < 12 && (on ? (y >= 4 && y < 12) : (y >= 12 && y < 20));
            // Edge and knob both lie inside the slot, so the slot has to be tested last or it
            // would paint over them.
            if (edge)
                c = kFrame;
            else if (knob)
                c = kKnob;
            else if (slot)
                c = kSlot;
            dib->setPixel(x, y, c);
        }
    // The caller owns the bitmap; the constructor keeps it in a member and the destructor deletes
    // it.
    return plat::gdi::createBitmap(*dib);
}

// The numbers 1 to 8 under a row, one per 18-pixel position, from a 3 by 5 figure grid drawn twice
// as large.
HBITMAP numbersPicture()
{
    static const char* const kFigures[8][5] = {
        {".#.", "##.", ".#.", ".#.", "###"}, {"##.", "..#", ".#.", "#..", "###"},
        {"##.", "..#", ".#.", "..#", "##."}, {"#.#", "#.#", "###", "..#", "..#"},
        {"###", "#..", "##.", "..#", "##."}, {".##", "#..", "###", "#.#", "###"},
        {"###", "..#", ".#.", ".#.", ".#."}, {"###", "#.#", "###", "#.#", "###"},
    };
    constexpr int cell = 18, w = cell * 8, h = 12;
    auto dib = plat::gdi::makeDib(w, h, 24, true);
    if (!dib) return nullptr;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) dib->setPixel(x, y, kPaper);
    // A figure is 6 by 10 pixels, set 6 pixels into its 18-pixel cell and 1 pixel down. The "2" (n
    // = 1) starts at x = 24; the last pixel of the "8" is at x = 7 * 18 + 6 + 5 = 137, inside the
    // width of 144.
    for (int n = 0; n < 8; ++n)
        for (int fy = 0; fy < 5; ++fy)
            for (int fx = 0; fx < 3; ++fx)
                if (kFigures[n][fy][fx] == '#')
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx)
                            dib->setPixel(n * cell + 6 + fx * 2 + dx, 1 + fy * 2 + dy, kFrame);
    return plat::gdi::createBitmap(*dib);
}

// The control does not take ownership of the bitmap. That allows one picture to be shared by many
// switches, and the handle of the former picture, which the message returns, can be ignored.
void setPicture(HWND dialog, int id, HBITMAP picture)
{
    if (HWND w = ::GetDlgItem(dialog, id))
        ::SendMessageW(w, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
}

}   // namespace

CConfigCOM::CConfigCOM() : CConfigPort(compane::Template(), 1)
{
    m_bmOn = switchPicture(true);
    m_bmOff = switchPicture(false);
    m_bmNumbers = numbersPicture();
    onCommand(IDC_DEPEND_ON_DIP, [this] { OnDependClicked(); });
    // The stop bit list has no handler, because the block has no field for its value.
    for (int id : {IDC_SPEED, IDC_PARITY, IDC_DATA_BITS, IDC_FLOW})
        onCommand(static_cast<UINT>(id), CBN_SELCHANGE, [this, id] { OnComboChanged(id); });
    // The write worker asks for the switch message through the pane's thread.
    pagekit::AnswerBoxRequests(*this);
}

CConfigCOM::~CConfigCOM()
{
    // The window goes first, as its controls still refer to the bitmaps deleted below.
    if (m_hWnd) DestroyWindow();
    for (HBITMAP b : {m_bmOn, m_bmOff, m_bmNumbers})
        if (b) DeleteObject(b);
}

void CConfigCOM::Initialize(INT_PTR engineHandle)
{
    CConfigPort::Initialize(engineHandle);
    // Empties the lists so that a second Initialize does not add to the entries of the first.
    if (m_hWnd)
        for (int id : {IDC_SPEED, IDC_PARITY, IDC_DATA_BITS, IDC_STOP_BITS, IDC_FLOW})
            ::SendDlgItemMessageW(m_hWnd, id, CB_RESETCONTENT, 0, 0);
    if (LoadLanguage(kSection) && m_hWnd) FillComboBoxes(m_lang, m_hWnd);
    // Filled with or without a window, since reading and writing depend on m_model too.
    m_model.kind = ModelInt("Interface/Serial/Support", 1);
    m_model.parity = ModelHas("Interface/Serial/Parity/Support");
    m_model.dataBits = ModelHas("Interface/Serial/DataBit/Support");
    m_model.stopBits = ModelHas("Interface/Serial/StopBit/Support");
    m_model.flowControl = ModelHas("Interface/Serial/FlowControl/Support");
    m_model.dipSwitches = ModelHas("DipSw/Support");
    if (m_hWnd) {
        setPicture(m_hWnd, IDC_ROW1_STRIP, m_bmNumbers);
        setPicture(m_hWnd, IDC_ROW2_STRIP, m_bmNumbers);
        // All switches are drawn as off until ShowValues has real banks to show.
        ShowRow(IDC_ROW1_FIRST, 0);
        ShowRow(IDC_ROW2_FIRST, 0);
    }
    Layout();
}

// May run any number of times: the controls that serve as places are never moved themselves, so a
// repeated call puts everything on the same spot.
void CConfigCOM::Layout()
{
    if (!m_hWnd) return;
    if (m_model.kind == 2) {
        // Each control goes to the other's place, keeping its own size.
        const auto moveTo = [this](int id, int placeId) {
            HWND w = ::GetDlgItem(m_hWnd, id), place = ::GetDlgItem(m_hWnd, placeId);
            if (!w || !place) return;
            RECT r{}, p{};
            ::GetWindowRect(w, &r);
            ::GetWindowRect(place, &p);
            // GetWindowRect gives screen coordinates, but MoveWindow wants a child's position in
            // its parent's client area.
            POINT at{p.left, p.top};
            ::ScreenToClient(m_hWnd, &at);
            ::MoveWindow(w, at.x, at.y, r.right - r.left, r.bottom - r.top, TRUE);
        };
        // The flow control first: the stop bit's place is read before anything moves onto it.
        moveTo(IDC_FLOW_LABEL, IDC_STOP_LABEL);
        moveTo(IDC_FLOW, IDC_STOP_BITS);
        moveTo(IDC_DEPEND_ON_DIP, IDC_PLACE_CHECK);
        moveTo(IDC_SPEED_LABEL, IDC_PLACE_LABEL);
        moveTo(IDC_SPEED, IDC_PLACE_COMBO);
    }
    ShowControls({IDC_PARITY_LABEL, IDC_PARITY}, m_model.parity);
    ShowControls({IDC_DATA_LABEL, IDC_DATA_BITS}, m_model.dataBits);
    // Kind 2 puts the flow control in the stop bit's place and writes no stop bits: no stop bit row.
    ShowControls({IDC_STOP_LABEL, IDC_STOP_BITS}, m_model.stopBits && m_model.kind != 2);
    ShowControls({IDC_FLOW_LABEL, IDC_FLOW}, m_model.flowControl);
    const bool dip = m_model.dipSwitches;
    ShowControls({IDC_DEPEND_ON_DIP, IDC_INFO_GROUP, IDC_ROW1_CAPTION, IDC_ROW1_ON, IDC_ROW1_STRIP,
                  IDC_ROW2_CAPTION, IDC_ROW2_ON, IDC_ROW2_STRIP},
                 dip);
    for (int i = 0; i < 8; ++i) ShowControls({IDC_ROW1_FIRST + i, IDC_ROW2_FIRST + i}, dip);
}

bool CConfigCOM::DependOnDip() const
{
    // Without a window this is false, so the values are then treated as set by software.
    return m_hWnd && ::IsDlgButtonChecked(m_hWnd, IDC_DEPEND_ON_DIP) == BST_CHECKED;
}

SerialValues CConfigCOM::BlockValues() const
{
    SerialValues v;
    if (const InterfaceBlock* b = Block()) {
        v.baudRate = b->baudRate;
        v.parity = b->parity;
        v.flowControl = b->flowControl;
        v.dataBits = b->dataBits;
    }
    return v;
}

void CConfigCOM::PutBlockValues(const SerialValues& v)
{
    InterfaceBlock* b = Block();
    if (!b) return;
    b->baudRate = v.baudRate;
    b->parity = v.parity;
    b->flowControl = v.flowControl;
    b->dataBits = v.dataBits;
}

// Returns none when there is no window or no selection. The caller must pick a none that suits it:
// the block's own value to keep it, or -1 to tell "nothing selected" from real data.
LPARAM CConfigCOM::SelectedData(int id, LPARAM none) const
{
    if (!m_hWnd) return none;
    const LRESULT i = ::SendDlgItemMessageW(m_hWnd, id, CB_GETCURSEL, 0, 0);
    if (i < 0) return none;
    return ::SendDlgItemMessageW(m_hWnd, id, CB_GETITEMDATA, static_cast<WPARAM>(i), 0);
}

// When no entry has this data, the former selection stays and the result is false.
bool CConfigCOM::SelectByData(int id, LPARAM data)
{
    if (!m_hWnd) return false;
    const LRESULT n = ::SendDlgItemMessageW(m_hWnd, id, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i)
        if (::SendDlgItemMessageW(m_hWnd, id, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == data) {
            ::SendDlgItemMessageW(m_hWnd, id, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
            return true;
        }
    return false;
}

SerialValues CConfigCOM::ChosenValues() const
{
    // Starts from the block, so a list without a selection leaves the block's value in place.
    SerialValues v = BlockValues();
    v.baudRate = static_cast<DWORD>(SelectedData(IDC_SPEED, static_cast<LPARAM>(v.baudRate)));
    v.parity = static_cast<char>(SelectedData(IDC_PARITY, v.parity));
    v.dataBits = static_cast<char>(SelectedData(IDC_DATA_BITS, v.dataBits));
    v.flowControl = static_cast<char>(SelectedData(IDC_FLOW, v.flowControl));
    return v;
}

void CConfigCOM::ShowValues()
{
    // The check box has to be set before OnDependClicked, which reads it to decide which speeds
    // the list offers.
    ShowSerialValues();
    Layout();
    OnDependClicked();
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CConfigCOM::ShowSerialValues()
{
    if (!m_hWnd) return;
    const SerialShown shown = ShownSerialValues(m_model, m_banks, BlockValues());
    ::CheckDlgButton(m_hWnd, IDC_DEPEND_ON_DIP, shown.dependOnDip ? BST_CHECKED : BST_UNCHECKED);
    SelectByData(IDC_SPEED, static_cast<LPARAM>(shown.values.baudRate));
    SelectByData(IDC_PARITY, shown.values.parity);
    SelectByData(IDC_DATA_BITS, shown.values.dataBits);
    SelectByData(IDC_FLOW, shown.values.flowControl);
    // No field holds the stop bits: the first item is shown.
    if (m_model.stopBits) ::SendDlgItemMessageW(m_hWnd, IDC_STOP_BITS, CB_SETCURSEL, 0, 0);
}

void CConfigCOM::OnDependClicked()
{
    if (!m_hWnd) return;
    const bool checked = DependOnDip();
    // The chosen speed is saved before the list is emptied, because the reset also drops the
    // selection; 0 stands for none.
    LPARAM rate = SelectedData(IDC_SPEED, 0);
    ::SendDlgItemMessageW(m_hWnd, IDC_SPEED, CB_RESETCONTENT, 0, 0);
    FillComboBoxesOf(m_lang, m_hWnd, IDC_SPEED, checked ? kSwitchRates : kSoftwareRates);
    // With the switches in charge and no speed selected, the speed comes from the wanted position
    // of bank 1.
    if (checked && rate == 0) rate = static_cast<LPARAM>(SwitchBaudRate(m_model, m_banks.target1));
    // A speed that the new list does not offer is replaced by the first entry, and the next line
    // puts that entry into the block. Clicking the check box can therefore change the speed.
    if (!SelectByData(IDC_SPEED, rate)) ::SendDlgItemMessageW(m_hWnd, IDC_SPEED, CB_SETCURSEL, 0, 0);
    if (InterfaceBlock* b = Block()) b->baudRate = static_cast<DWORD>(SelectedData(IDC_SPEED, b->baudRate));
    if (m_model.dipSwitches) ShowDipSwitches();
}

void CConfigCOM::OnComboChanged(int id)
{
    InterfaceBlock* b = Block();
    if (!b) return;
    // Item data such as the character '0' is a valid choice, so -1 marks the missing selection.
    const LPARAM none = -1;
    const LPARAM data = SelectedData(id, none);
    if (data != none) {
        if (id == IDC_SPEED) b->baudRate = static_cast<DWORD>(data);
        if (id == IDC_PARITY) b->parity = static_cast<char>(data);
        if (id == IDC_DATA_BITS) b->dataBits = static_cast<char>(data);
        if (id == IDC_FLOW) b->flowControl = static_cast<char>(data);
    }
    if (m_model.dipSwitches) ShowDipSwitches();
}

void CConfigCOM::ShowDipSwitches()
{
    // The targets are computed even without a window, since ConfirmDipSwitchChange compares them
    // with the banks read.
    ComputeTargets(m_model, m_banks, DependOnDip(), ChosenValues());
    if (!m_hWnd) return;
    // Kind 2 uses the rows for the wanted positions of its two banks. Other kinds have the
    // switches as read in row 1 and as wanted in row 2, to be compared by eye.
    if (m_model.kind == 2) {
        ShowRow(IDC_ROW1_FIRST, m_banks.target1);
        ShowRow(IDC_ROW2_FIRST, m_banks.target2);
    } else {
        ShowRow(IDC_ROW1_FIRST, m_banks.read1);
        ShowRow(IDC_ROW2_FIRST, m_banks.target1);
    }
}

void CConfigCOM::ShowRow(int firstId, BYTE bits)
{
    // Bit 0 is switch 1: bits of 0x05 show switches 1 and 3 as on and the other six as off.
    for (int i = 0; i < 8; ++i) setPicture(m_hWnd, firstId + i, (bits >> i) & 1 ? m_bmOn : m_bmOff);
}

// The reverse of ShowRow: it compares each control's picture handle with the "on" bitmap and
// builds the byte from the matches. Without a window it gives 0.
BYTE CConfigCOM::ShownRow(int row) const
{
    if (!m_hWnd) return 0;
    const int first = row == 1 ? IDC_ROW1_FIRST : IDC_ROW2_FIRST;
    BYTE bits = 0;
    for (int i = 0; i < 8; ++i) {
        HWND w = ::GetDlgItem(m_hWnd, first + i);
        const auto picture =
            reinterpret_cast<HBITMAP>(w ? ::SendMessageW(w, STM_GETIMAGE, IMAGE_BITMAP, 0) : 0);
        if (picture == m_bmOn) bits = static_cast<BYTE>(bits | (1u << i));
    }
    return bits;
}

void CConfigCOM::ReadRevPrint()
{
    // This comes from the connected device, not the model, so both read paths refresh it before
    // they hand m_model on.
    m_model.revPrint = pagekit::HasDeviceJsonValue(m_pDeviceInfo, "PrinterSpec/Spec/RevPrint");
}

int CConfigCOM::ReadSettings()
{
    // A failed read keeps the block's values and is not reported.
    if (KeepsJsonSettings())
        ReadJson();
    else
        ReadEngine();
    return 1;
}

void CConfigCOM::ReadJson()
{
    ReadRevPrint();
    // Begins with the block's values, so that a field the reader leaves alone goes back unchanged.
    SerialValues v = BlockValues();
    IDeviceInfoManager* manager = m_pDeviceInfo;
    const JsonReader read = [manager](const std::string& key) -> std::optional<std::string> {
        std::string text;
        // Any result but 1 becomes "no value", which keeps a failed read apart from an empty text.
        if (pagekit::GetDeviceJsonText(manager, key, text) != 1) return std::nullopt;
        return text;
    };
    ReadSerialJson(m_model, read, v, m_banks);
    PutBlockValues(v);
}

void CConfigCOM::ReadEngine()
{
    ReadRevPrint();
    const int option = ModelHas("Interface/Serial/Is112Cmd") ? 1 : 0;
    IfParameters record{};
    record.mask = EngineReadMask(m_model);
    if (m_model.kind == 2 && m_model.dipSwitches) {
        // The banks are the printer's keys; the engine gives the serial fields.
        std::string text;
        const auto bank = [&](const char* key) {
            text.clear();
            const bool read = pagekit::GetDeviceJsonText(m_pDeviceInfo, key, text) == 1;
            // A key that cannot be read goes on as no value, not as a text left from the other
            // bank.
            return packDipSwitch(DipSwitchOfText(read ? std::optional<std::string>(text) : std::nullopt));
        };
        record.dipSwitch1 = bank("PrinterSpec/Device/DipSwitch1");
        record.dipSwitch2 = bank("PrinterSpec/Device/DipSwitch2");
    }
    // A failed read returns before the block or m_banks is touched, even when the two banks were
    // already read from the printer's keys.
    if (EngineReadParameters(record, option) != 1) return;
    SerialValues v = BlockValues();
    TakeEngineRecord(m_model, record, v, m_banks);
    PutBlockValues(v);
}

int CConfigCOM::WriteSettings(INT_PTR, WORD)
{
    // Values come from the block, which the list handlers keep up to date, and not from the lists.
    // The handle passed in is not used.
    const IfParameters record = EngineWriteRecord(m_model, DependOnDip(), BlockValues());
    // An empty mask means there is nothing to write; that is a success and skips the pause.
    if (record.mask == 0) return 1;
    const int r = EngineWriteSerialParameters(record);
    // After a successful write the calling thread is held for half a second before the result is
    // returned.
    if (r == 1) Sleep(500);
    return r;
}

bool CConfigCOM::UpdatePortInfo(ConnectedPort* record, int)
{
    if (!record) return false;
    // A speed must be selected; otherwise the record is left as it was. The later checks can still
    // return false after the speed and the software flag have been stored, so a caller must not
    // use the record then.
    const LPARAM rate = SelectedData(IDC_SPEED, -1);
    if (rate == -1) return false;
    PortEntry& e = record->entry;
    // The condition groups as (dipSwitches && DependOnDip()) ? 0 : 1, so a model without switches
    // always counts as set by software.
    e.bSoftwareSetting = m_model.dipSwitches && DependOnDip() ? 0 : 1;
    e.nBaudRate = static_cast<INT>(rate);
    if (m_model.parity) {
        const LPARAM p = SelectedData(IDC_PARITY, -1);
        // The list data are characters and the record wants numbers: '2' becomes 2. The range
        // check also catches the -1 of a missing selection.
        if (p < '0' || p > '2') return false;
        e.nParity = static_cast<INT>(p - '0');
    }
    if (m_model.dataBits) {
        const LPARAM d = SelectedData(IDC_DATA_BITS, -1);
        if (d != '7' && d != '8') return false;
        e.nDataBits = static_cast<INT>(d - '0');
    }
    if (m_model.flowControl) {
        const LPARAM f = SelectedData(IDC_FLOW, -1);
        if (f != '0' && f != '1') return false;
        e.nFlowControl = static_cast<INT>(f - '0');
    }
    return true;
}

bool CConfigCOM::IsChanged()
{
    // When a file is edited and the switches decide, differences in the block are not reported as
    // a change.
    if (m_pCommandLine && m_pCommandLine->GetMode() == runmode::File && DependOnDip()) return false;
    return BlockDiffersFromSaved();
}

int CConfigCOM::StoreJsonValues(int parserKind)
{
    // Values that the switches decide are not stored, and that counts as success. Below this point
    // the box is known to be clear, hence the false given to SerialJsonWrites.
    if (DependOnDip()) return 1;
    // The result of a single write is not looked at; the method reports 1 either way.
    for (const auto& [key, text] : SerialJsonWrites(m_model, false, BlockValues()))
        pagekit::SetDeviceJsonText(m_pDeviceInfo, parserKind, key, text);
    return 1;
}

int CConfigCOM::GetInfoLines(InfoLineTable* table)
{
    if (!table || !table->lines || table->count < 2) return 0;
    PutLineValue(table->lines[1],
                 m_hWnd ? plat::win::windowText(::GetDlgItem(m_hWnd, IDC_SPEED)) : std::u16string());
    return 1;
}

void CConfigCOM::GetTabName(std::u16string& name) { TabNameOr(100, u"COM", name); }

// Returns 2 when no switch has to be moved, 1 when the printer answers with the new settings, and
// -66 when the port cannot be set or the printer stays silent. The wanted banks are those of the
// last ShowDipSwitches.
int CConfigCOM::ConfirmDipSwitchChange()
{
    constexpr int kPortFailed = -66;
    if (!m_model.dipSwitches) return 2;
    // Bank 2 of kind 2 is a switch as well: a software bit the printer does not have yet must be
    // changed by hand like the rest.
    const bool bank2 = m_model.kind == 2 && m_banks.target2 != m_banks.read2;
    if (m_banks.target1 == m_banks.read1 && !bank2) return 2;
    // Both start as null, so without a request interface the message is left out and the port step
    // ends in kPortFailed.
    IConnectionManager* connection = nullptr;
    IMessageBox* box = nullptr;
    if (m_pRequestApp) {
        m_pRequestApp->GetInterface(reqif::ConnectionManager, reinterpret_cast<void**>(&connection));
        m_pRequestApp->GetInterface(reqif::MessageBox, reinterpret_cast<void**>(&box));
    }
    IPortLibrary* port = connection ? connection->GetPortLib() : nullptr;
    std::u16string text;
    // A missing or empty text in the language file is replaced by the built-in one, so the message
    // is never blank.
    if (LookupLangText(m_lang.m_mapMsg, 0, &text) != 0 || text.empty()) text = kTurnOffText;
    if (box) pagekit::ShowBoxOnOwnerThread(m_hWnd, box, m_hWnd, msgbox::kWarning2, text);
    // The chosen speed and format go into the port's record before PortSetting, which needs them
    // to reach the printer after its switches were changed.
    if (!m_pPortInfo || !UpdatePortInfo(m_pPortInfo, 0)) return kPortFailed;
    PortEntry* entry = &m_pPortInfo->entry;
    if (!port || !port->IsLoaded() || port->PortSetting(entry) != 0)
        return kPortFailed;
    port->Close();
    // Up to ten tests, each failure followed by a one-second wait: a printer that does not answer
    // costs at least ten seconds, which is why this should not run on the pane's thread.
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (port->CommunicationTest(entry) == 0) return 1;
        Sleep(1000);
    }
    return kPortFailed;
}

}   // namespace interfacepage
