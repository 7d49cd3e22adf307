// The printer-class co-installer (the module's export TalvoQVCoInstaller) and what it asks of the
// device being installed.
#pragma once

#include "platform/devices/Devices.h"

#include <string>

namespace portmonitor {

// Whether one of the device's hardware ids (else one of its compatible ids) is in the package's
// INF list (read by the last DIF_INSTALLDEVICE).
bool AllowDeviceReplacement(HDEVINFO set, PSP_DEVINFO_DATA element);
// The port of the first local queue whose driver is the device's selected driver (the port name
// with its NUL fits portChars).
bool FindPort(HDEVINFO set, PSP_DEVINFO_DATA element, std::u16string* port, size_t portChars);

}   // namespace portmonitor

// DIF_INSTALLDEVICE: with a queue of the device's driver, the device's "PortName" becomes that
// queue's port until post-processing (ERROR_DI_POSTPROCESSING_REQUIRED); otherwise a watcher
// looks for the queue the installation makes on the device's own port.
// DIF_NEWDEVICEWIZARD_FINISHINSTALL: ends the watcher and deletes that queue. Every other code
// and every failure: NO_ERROR.
extern "C" DWORD TalvoQVCoInstaller(DI_FUNCTION function, HDEVINFO set, PSP_DEVINFO_DATA element,
                                   PCOINSTALLER_CONTEXT_DATA context);
