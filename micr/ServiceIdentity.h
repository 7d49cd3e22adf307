// The MICR service objects' identity: the class ids of the legacy-base service and of the device
// core A service (each fixed for good, here only), their ProgIDs, and the texts of the string table
// by service.
#pragma once

#include "micr/settings/MicrVariant.h"
#include "platform/com/Guid.h"

namespace micr {

constexpr CLSID kMicrClassId = plat::com::guid("{3C8F51D2-9A47-4E6B-8D02-B75E1F4A96C3}");
constexpr char16_t kMicrProgId[] = u"SoTALVO.MICR.1";
constexpr CLSID kMicrClassIdA = plat::com::guid("{803D7132-142C-437A-9D82-D63F8254B5C5}");
constexpr char16_t kMicrProgIdA[] = u"SoTALVO.MICR.140";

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
