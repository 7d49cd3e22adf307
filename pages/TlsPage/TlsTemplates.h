// The SSL/TLS page's dialog (101), laid out in code: the server certificate area (the
// self-signed certificate's summary and Edit button, the place of the certificate fragment, the
// server certificate choice), the encryption strength, and the TLS rows, of which the rows that
// share a line are shown by the printer's layout (TlsSettings.h), and the note line.
#pragma once

#include "platform/ui/Resources.h"

namespace tlspage {

constexpr UINT IDD_SSL12 = 101;

enum : int {
    IDC_SERVER_FRAME = 1001,
    IDC_SELF_SIGNED_GROUP = 1002,
    IDC_SUMMARY = 1003,
    IDC_EDIT_SELF_SIGNED = 1004,
    IDC_CA_SIGNED_GROUP = 1005,
    IDC_SERVER_CERT_LABEL = 1009,
    IDC_SERVER_CERT = 1010,
    IDC_NOTE = 2100,
    IDC_STRENGTH_LABEL = 1101,
    IDC_STRENGTH = 1102,
    IDC_REDIRECT_BOX = 1103,
    IDC_VERSION_LABEL = 1104,
    IDC_VERSION = 1105,
    IDC_TLS10_LABEL = 1106,
    IDC_TLS10 = 1107,
    IDC_TLS11_LABEL = 1108,
    IDC_TLS11 = 1109,
    IDC_REDIRECT_LABEL = 1110,
    IDC_REDIRECT = 1111,
    IDC_TLS12_LABEL = 1114,
    IDC_TLS12 = 1115,
};

plat::ui::DialogTemplate PageTemplate();

}   // namespace tlspage
