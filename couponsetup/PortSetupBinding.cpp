#include "couponsetup/PortSetupBinding.h"

#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/shell/Shell.h"

namespace couponsetup {

PortSetupBinding::~PortSetupBinding() { Unload(); }

void PortSetupBinding::Unload()
{
    if (module) FreeLibrary(module);
    module = nullptr;
}

bool PortSetupBinding::Load()
{
    char16_t programFiles[260] = {};
    if (SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILES, nullptr, SHGFP_TYPE_CURRENT, programFiles) != 0)
        return false;
    const std::string folder = plat::joinPath(plat::toUtf8(programFiles), "TALVO/linkhubservice");
    module = plat::loadModuleFromFolder(folder, "PortSetupLib.DLL");
    if (!module) return false;
    enumPortName = plat::symbol<EnumPortNameFn>(module, "HLK_EnumPortName");
    getPortSetupLibNumber = plat::symbol<GetSetupNumberFn>(module, "HLK_GetPortSetupLibNumber");
    getPortSetupLibString = plat::symbol<GetSetupStringFn>(module, "HLK_GetPortSetupLibString");
    enumCustomValue = plat::symbol<EnumCustomValueFn>(module, "HLK_EnumCustomValue");
    getCustomValueNumber = plat::symbol<GetCustomNumberFn>(module, "HLK_GetCustomValueNumber");
    getCustomValueString = plat::symbol<GetCustomStringFn>(module, "HLK_GetCustomValueString");
    getCustomValueBinary = plat::symbol<GetCustomBinaryFn>(module, "HLK_GetCustomValueBinary");
    delCustomValue = plat::symbol<DelCustomValueFn>(module, "HLK_DelCustomValue");
    if (enumPortName && getPortSetupLibNumber && getPortSetupLibString && enumCustomValue &&
        getCustomValueNumber && getCustomValueString && getCustomValueBinary && delCustomValue)
        return true;
    Unload();
    return false;
}

}   // namespace couponsetup
