// The IPsec page's dialogs and child dialogs, laid out in code: the page (101), the default and
// group policy dialogs (1100, 1200), the IPsec and IKE settings dialogs (1300, 1400) and their
// fragments (3000 access control, 3100 authentication method, 3200 pre-shared key and ID,
// 3300 service names, 3400 port numbers).
#pragma once

#include "platform/ui/Resources.h"

namespace ipsecpage {

// Dialogs that stand alone use 1100 to 1400 and the children use 3000 upwards, so a child's
// control ids do not clash with those of its host.
constexpr UINT IDD_IPSEC = 101;
constexpr UINT IDD_DEFAULT_POLICY = 1100;
constexpr UINT IDD_GROUP_POLICY = 1200;
constexpr UINT IDD_IPSEC_SETTINGS = 1300;
constexpr UINT IDD_IKE = 1400;
constexpr UINT IDD_ACCESS_CONTROL = 3000;
constexpr UINT IDD_AUTH_METHOD = 3100;
constexpr UINT IDD_PRESHARED_KEY = 3200;
constexpr UINT IDD_SERVICE_NAME = 3300;
constexpr UINT IDD_PORT_NUMBER = 3400;

// Apart from the page's own controls, an id is its dialog's number plus a small offset, such as
// 1101 in dialog 1100. All values stay clear of IDOK and IDCANCEL, which are 1 and 2. The enum is
// unscoped, so its names convert to int without a cast.
enum : int {
    IDC_IPSEC_FRAME = 2132,
    IDC_ENABLE = 1000,
    IDC_DEFAULT_GROUP = 1001,
    IDC_DEFAULT_LIST = 1002,
    IDC_DEFAULT_EDIT = 1003,
    IDC_GROUP_GROUP = 1004,
    IDC_GROUP_LIST = 1005,
    IDC_GROUP_EDIT = 1006,
    IDC_CERT_GROUP = 1007,

    IDC_DP_PLACE = 1101,

    // Id order is not tab order: this placeholder has the lower id, yet the template lists the
    // enable box first.
    IDC_GP_PLACE_ACCESS = 1201,
    IDC_GP_ENABLE = 1202,
    IDC_GP_LOCAL_LABEL = 1203,
    IDC_GP_LOCAL = 1204,
    IDC_GP_REMOTE_GROUP = 1205,
    IDC_GP_REMOTE_TYPE = 1206,
    IDC_GP_REMOTE_IP_LABEL = 1207,
    IDC_GP_REMOTE_IP = 1208,
    IDC_GP_PREFIX_LABEL = 1209,
    IDC_GP_PREFIX = 1210,
    IDC_GP_METHOD_LABEL = 1211,
    IDC_GP_METHOD = 1212,
    IDC_GP_PLACE_PORTS = 1213,

    IDC_IS_IKE_GROUP = 1301,
    IDC_IS_IKE_VERSION = 1302,
    IDC_IS_DETAILS = 1303,
    IDC_IS_ENCAP_GROUP = 1304,
    IDC_IS_ENCAPSULATION = 1305,
    IDC_IS_GATEWAY_LABEL = 1306,
    IDC_IS_GATEWAY = 1307,
    IDC_IS_PROTOCOL_GROUP = 1308,
    IDC_IS_PROTOCOL = 1309,
    IDC_IS_ENCRYPTION_LABEL = 1310,
    IDC_IS_ENCRYPTION = 1311,
    IDC_IS_AUTH_LABEL = 1312,
    IDC_IS_AUTH = 1313,

    IDC_IKE_LOCAL_GROUP = 1401,
    // If both IKE placeholders hold the same kind of child, the ids inside repeat, so look a
    // control up through its own child window and not by id alone.
    IDC_IKE_PLACE_LOCAL = 1402,
    IDC_IKE_REMOTE_GROUP = 1403,
    IDC_IKE_PLACE_REMOTE = 1404,
    IDC_IKE_ENCRYPTION_LABEL = 1405,
    IDC_IKE_ENCRYPTION = 1406,
    IDC_IKE_AUTH_LABEL = 1407,
    IDC_IKE_AUTH = 1408,
    IDC_IKE_KEYX_LABEL = 1409,
    IDC_IKE_KEYX = 1410,

    IDC_AC_LABEL = 3001,
    IDC_AC_COMBO = 3002,
    IDC_AC_SETTINGS = 3003,

    IDC_AM_GROUP = 3101,
    IDC_AM_METHOD = 3102,
    IDC_AM_PLACE = 3103,

    IDC_PSK_LABEL = 3201,
    IDC_PSK = 3202,
    IDC_PSK_IDTYPE_LABEL = 3203,
    IDC_PSK_IDTYPE = 3204,
    IDC_PSK_ID_LABEL = 3205,
    // This field and the next are two forms of the same ID entry; code that shows one has to hide
    // the other.
    IDC_PSK_ID = 3206,
    IDC_PSK_ID_IP = 3207,

    IDC_SN_LABEL = 3301,
    IDC_SN_LIST = 3302,
    IDC_SN_COUNTER = 3303,
    IDC_SN_ALL = 3304,

    IDC_PN_TRANSPORT_LABEL = 3401,
    IDC_PN_TRANSPORT = 3402,
    IDC_PN_LOCAL_LABEL = 3403,
    IDC_PN_LOCAL = 3404,
    IDC_PN_REMOTE_LABEL = 3405,
    IDC_PN_REMOTE = 3406,
};

// These return by value, so a caller can set a caption or move an item in its copy without
// affecting later calls.
plat::ui::DialogTemplate PageTemplate();
plat::ui::DialogTemplate DefaultPolicyTemplate();
plat::ui::DialogTemplate GroupPolicyTemplate();
plat::ui::DialogTemplate IpsecSettingsTemplate();
plat::ui::DialogTemplate IkeTemplate();
plat::ui::DialogTemplate AccessControlTemplate();
plat::ui::DialogTemplate AuthMethodTemplate();
plat::ui::DialogTemplate PreSharedKeyTemplate();
plat::ui::DialogTemplate ServiceNameTemplate();
plat::ui::DialogTemplate PortNumberTemplate();

}   // namespace ipsecpage
