// The MICR service objects' identity: the class id of the legacy-base service (fixed for good,
// here only), its ProgID, and the texts of the string table by service.
#pragma once

#include "micr/settings/MicrVariant.h"
#include "platform/com/Guid.h"

namespace micr {

constexpr CLSID kMicrClassId = plat::com::guid("{3C8F51D2-9A47-4E6B-8D02-B75E1F4A96C3}");
constexpr char16_t kMicrProgId[] = u"SoTALVO.MICR.1";

// String table texts 2 (ServiceObjectDescription) and 3 (ServiceObjectVersion's digits).
constexpr const char16_t* ServiceDescription(MicrVariant v)
{
    return v == MicrVariant::ServiceA ? u"TALVO MICR OPOS Service Object, Copyright (C) TALVO 2004-2016"
                           : u"TALVO MICR OPOS Service Object, Copyright (C) TALVO 2004-2011";
}
constexpr const char* ServiceVersionText(MicrVariant v) { return v == MicrVariant::ServiceA ? "1014001" : "1011001"; }
// String table text 4.
constexpr char kInvalidRegistryText[] =
    "Registry information is invalid.\nPlease add the device again by using DeviceSetupTool.";

}   // namespace micr
