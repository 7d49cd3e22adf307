// The IEEE 802.1X page's dialog (101), laid out in code: the wired switch and the EAP method, the
// client authentication group (user ID, password, anonymous name, and the client certificate's
// group that the certificate fragment covers), the server authentication group and the encryption
// strength; a hidden box marks the fragment's place when only the fragment is shown.
#pragma once

#include "platform/ui/Resources.h"

namespace ieee8021xpage {

constexpr UINT IDD_IEEE8021X = 101;

enum : int {
    IDC_WIRED_LABEL = 1001,
    IDC_WIRED = 1002,
    IDC_METHOD_LABEL = 1003,
    IDC_METHOD = 1004,
    IDC_STRENGTH_LABEL = 1005,
    IDC_STRENGTH = 1006,
    IDC_CLIENT_GROUP = 1100,
    IDC_USER_ID_LABEL = 1101,
    IDC_USER_ID = 1102,
    IDC_PASSWORD_LABEL = 1103,
    IDC_PASSWORD = 1104,
    IDC_ANONYMOUS_LABEL = 1105,
    IDC_ANONYMOUS = 1106,
    IDC_CERT_GROUP = 1107,
    IDC_SERVER_GROUP = 1200,
    IDC_VALIDATION_LABEL = 1201,
    IDC_VALIDATION = 1202,
    IDC_SERVER_ID_LABEL = 1203,
    IDC_SERVER_ID = 1204,
    IDC_FRAGMENT_PLACE = 2072,
};

plat::ui::DialogTemplate PageTemplate();

}   // namespace ieee8021xpage
