/*
 * Builds the page's dialog as a list of items with fixed places and sizes, on top of the template
 * the network pages share. Rows that exclude each other lie on the same spot, so the template
 * alone is not a finished picture: the rows that do not fit the printer's layout have to be
 * hidden.
 */
#include "pages/TlsPage/TlsTemplates.h"

#include "pages/common/NetworkPageView.h"

namespace tlspage {

using plat::ui::ControlKind;
using plat::ui::DialogItem;
using plat::ui::DialogTemplate;

namespace {
using namespace netpages::style;
// LVS_REPORT gives the summary its columns for label and value; LVS_NOSORTHEADER keeps the headers
// from acting as buttons, which suits rows whose order is fixed.
constexpr DWORD kList = LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER | WS_BORDER | WS_TABSTOP;
}   // namespace

DialogTemplate PageTemplate()
{
    DialogTemplate t = netpages::pageTemplate(IDD_SSL12, 304);
    // Set after the shared template is assigned, which would overwrite it. The frame ends at 4 +
    // 384 = 388, leaving the same margin of 4 on the right as on the left. Combo box heights
    // include the dropped list, as in Windows templates, so 174 + 60 = 234 may reach past the next
    // row at 198.
    t.cx = 392;
    // The redirect box and the redirect list share a line, as do the version choice and TLS 1.0.
    t.items = {
        DialogItem{IDC_SERVER_FRAME, ControlKind::GroupBox, u"_Server Certificate_", 4, 2, 384, 190},
        DialogItem{IDC_SELF_SIGNED_GROUP, ControlKind::GroupBox, u"_Self-signed Certificate_", 10, 14, 372,
                   82},
        DialogItem{IDC_SUMMARY, ControlKind::ListView, u"", 16, 26, 300, 64, kList},
        DialogItem{IDC_EDIT_SELF_SIGNED, ControlKind::PushButton, u"_Edit_", 322, 26, 54, 14, WS_TABSTOP},
        DialogItem{IDC_CA_SIGNED_GROUP, ControlKind::GroupBox, u"_CA-signed Certificate_", 14, 100, 361, 68},
        DialogItem{IDC_SERVER_CERT_LABEL, ControlKind::Static, u"_Server Certificate_", 10, 176, 104, 8},
        DialogItem{IDC_SERVER_CERT, ControlKind::ComboBox, u"", 118, 174, 150, 60, kCombo},
        DialogItem{IDC_STRENGTH_LABEL, ControlKind::Static, u"_Encryption Strength_", 10, 200, 104, 8},
        DialogItem{IDC_STRENGTH, ControlKind::ComboBox, u"", 118, 198, 100, 80, kCombo},
        DialogItem{IDC_REDIRECT_BOX, ControlKind::CheckBox, u"_Redirect HTTP to HTTPS_", 10, 216, 250, 10,
                   WS_TABSTOP},
        DialogItem{IDC_REDIRECT_LABEL, ControlKind::Static, u"_REDIRECT_HHPS_", 10, 216, 104, 8},
        DialogItem{IDC_REDIRECT, ControlKind::ComboBox, u"", 118, 214, 100, 40, kCombo},
        DialogItem{IDC_VERSION_LABEL, ControlKind::Static, u"_TLS Version_", 10, 232, 104, 8},
        DialogItem{IDC_VERSION, ControlKind::ComboBox, u"", 118, 230, 200, 40, kCombo},
        DialogItem{IDC_TLS10_LABEL, ControlKind::Static, u"_TLS 1.0_", 10, 232, 104, 8},
        DialogItem{IDC_TLS10, ControlKind::ComboBox, u"", 118, 230, 100, 40, kCombo},
        DialogItem{IDC_TLS11_LABEL, ControlKind::Static, u"_TLS 1.1_", 10, 248, 104, 8},
        DialogItem{IDC_TLS11, ControlKind::ComboBox, u"", 118, 246, 100, 40, kCombo},
        DialogItem{IDC_TLS12_LABEL, ControlKind::Static, u"_TLS 1.2_", 10, 264, 104, 8},
        DialogItem{IDC_TLS12, ControlKind::ComboBox, u"", 118, 262, 100, 40, kCombo},
        DialogItem{IDC_NOTE, ControlKind::Static, u"", 10, 282, 376, 18},
    };
    return t;
}

}   // namespace tlspage
