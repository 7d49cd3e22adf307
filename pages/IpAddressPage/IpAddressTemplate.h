// Dialog 101 of the IPv4 address page and its control ids.
#pragma once

#include "platform/ui/Resources.h"

namespace ipaddrpage {
constexpr UINT IDD_IP_ADDRESS = 101;
enum : int {
    IDC_FRAME = 2001,
    IDC_AUTOMATIC = 2002,
    IDC_MANUAL = 2003,
    IDC_APIPA = 2004,
    IDC_PRINT = 2006,
    IDC_ADDRESS_LABEL = 2007,
    IDC_ADDRESS = 2008,
    IDC_MASK_LABEL = 2009,
    IDC_MASK = 2010,
    IDC_GATEWAY_LABEL = 2011,
    IDC_GATEWAY = 2012,
};
plat::ui::DialogTemplate ipAddressTemplate();
}   // namespace ipaddrpage
