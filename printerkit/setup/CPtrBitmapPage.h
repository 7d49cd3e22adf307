// The "Bitmap" page: where bitmaps are held in the printer (download memory, NVRAM), and the start
// of the logo registration tool for the same printer and port.
//
// The tool is started with an argument vector, never through a shell or a search path, and only
// when it is a regular executable that neither group nor others may write. By path: the
// ProgramFiles folder followed by "LogoToolPath" ('\' read as '/', ".exe" dropped), which must stay
// inside ProgramFiles. By port: "LogoTool" in the folder of the service module. The receipt-only form
// reads the receipt's bitmap flags alone.
#pragma once

#include "printerkit/setup/SetupPageSupport.h"
#include "printerkit/setup/SetupPages.h"

#include <string>
#include <vector>

namespace printerkit {

class CPtrBitmapPage : public CPropertyPage {
public:
    CPtrBitmapPage(const std::u16string& deviceKey, CPtrBaseProperty** propertyHolder,
                   CPtrBaseOptions* options, SetupStations stations = SetupStations::All);
    // toolFolder: where the by-port start finds "LogoTool" (the module's folder by default).
    CPtrBitmapPage(const std::u16string& deviceKey, CPtrBaseProperty** propertyHolder,
                   CPtrBaseOptions* options, std::string toolFolder,
                   SetupStations stations = SetupStations::All);
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnApply() override { return setup::applyPage(*this, m_writes, m_device); }

    // "LogoToolPath" in the device key: by path, else by port.
    virtual void StartLogoTool();

protected:
    void StartLogoToolByPort();
    // Whether a port (upper case) starts the tool by port: "COM", "LPT", "USB", "NET", "WIR" and
    // "QVPORT"; any other port says "Registry value invalid.".
    virtual bool PortStartsTool(const std::string& port) const;

private:
    void StartLogoToolAtPath(const std::string& toolPath);
    // Starts program with args: 0, or the message of the failure (missing: missingMessage).
    UINT Launch(const std::string& program, const std::vector<std::string>& args, UINT missingMessage);
    void Say(UINT message);

    std::u16string m_deviceKey;
    setup::DeviceValues m_device;
    CPtrBaseOptions* m_options;
    setup::OptionWrites m_writes;
    std::string m_toolFolder;
    SetupStations m_stations;
};

}   // namespace printerkit
