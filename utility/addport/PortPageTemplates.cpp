// The templates of the five port pages: child dialogs of one size, laid out alike (a label and
// the port list on the first row, the page's own controls below, tool buttons on the right).
#include "utility/addport/PortSettings.h"

#include "platform/ui/Resources.h"

#include <mutex>

namespace addport {

namespace {

using plat::ui::ControlKind;
using plat::ui::DialogItem;
using plat::ui::DialogTemplate;

constexpr int kPageWidth = 236, kPageHeight = 96;
constexpr int kLabelX = 4, kLabelWidth = 64, kFieldX = 72, kFieldWidth = 96, kButtonX = 174,
              kButtonWidth = 60;
constexpr int kRow = 14, kFirstRow = 4;
constexpr DWORD kComboStyle = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;

DialogTemplate page(UINT id)
{
    DialogTemplate t;
    t.id = id;
    t.cx = kPageWidth;
    t.cy = kPageHeight;
    t.style = WS_CHILD | DS_CONTROL | DS_SETFONT;
    return t;
}

DialogItem label(int id, const char16_t* text, int row)
{
    return DialogItem{id, ControlKind::Static, text, kLabelX, kFirstRow + row * kRow + 2, kLabelWidth, 8};
}

DialogItem combo(int id, int row)
{
    return DialogItem{
        id, ControlKind::ComboBox, u"", kFieldX, kFirstRow + row * kRow, kFieldWidth, 80, kComboStyle};
}

DialogItem button(int id, const char16_t* text, int row)
{
    return DialogItem{
        id, ControlKind::PushButton, text, kButtonX, kFirstRow + row * kRow, kButtonWidth, 13, WS_TABSTOP};
}

DialogTemplate serial()
{
    DialogTemplate t = page(IDD_PORT_SERIAL);
    t.items = {label(IDC_PAGE_LABEL, u"Port:", 0), combo(IDC_SERIAL_PORT, 0),
               button(IDC_TOOL_BUTTON, u"Virtual Port...", 0)};
    const char16_t* names[] = {u"Baud rate:", u"Parity:", u"Data bits:", u"Stop bits:", u"Flow control:"};
    for (int i = 0; i < 5; ++i) {
        t.items.push_back(label(IDC_LABEL_BAUD_RATE + i, names[i], i + 1));
        t.items.push_back(combo(IDC_BAUD_RATE + i, i + 1));
    }
    return t;
}

DialogTemplate parallel()
{
    DialogTemplate t = page(IDD_PORT_PARALLEL);
    t.items = {label(IDC_PAGE_LABEL, u"Port:", 0), combo(IDC_PARALLEL_PORT, 0),
               button(IDC_TOOL_BUTTON, u"Virtual Port...", 0)};
    return t;
}

DialogTemplate usb()
{
    DialogTemplate t = page(IDD_PORT_USB);
    t.items = {label(IDC_PAGE_LABEL, u"Port:", 0), combo(IDC_USB_PORT, 0)};
    return t;
}

DialogTemplate network()
{
    DialogTemplate t = page(IDD_PORT_NETWORK);
    t.items = {
        label(IDC_NET_LABEL, u"IP Address:", 0),
        DialogItem{IDC_NET_ADDRESS, ControlKind::IpAddress, u"", kFieldX, kFirstRow, kFieldWidth, 13,
                   WS_TABSTOP},
        label(IDC_NET_LABEL_FOUND, u"Printers found:", 1),
        DialogItem{IDC_NET_FOUND, ControlKind::ListBox, u"", kFieldX, kFirstRow + kRow, kFieldWidth, 70,
                   LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
        button(IDC_SIMPLE_AP, u"Simple AP...", 1),
        button(IDC_CHANGE_IP, u"Change IP...", 2),
        button(IDC_NET_TOOL, u"Network Tool...", 1),
    };
    return t;
}

DialogTemplate bluetooth()
{
    DialogTemplate t = page(IDD_PORT_BLUETOOTH);
    t.items = {label(IDC_PAGE_LABEL, u"Port:", 0), combo(IDC_BT_PORT, 0),
               button(IDC_BT_PAIR_TOOL, u"Pairing...", 0)};
    return t;
}

}   // namespace

void RegisterPortPages()
{
    static std::once_flag once;
    std::call_once(once, [] {
        HINSTANCE program = plat::ui::programModule();
        for (auto&& t : {serial(), parallel(), usb(), network(), bluetooth()})
            plat::ui::registerDialog(program, t);
    });
}

}   // namespace addport
