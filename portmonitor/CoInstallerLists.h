// What the printer-class co-installer reads: its registration for the printer setup class, the
// driver names of the package's setup INI files and the hardware ids of its INF files
// (<ProgramFilesX86>/TALVO/TALVO Zone Raster Writer 6/DriverPack/Driver/<model>/*.INF).
#pragma once

#include <string>
#include <vector>

namespace portmonitor {

inline constexpr char16_t kCoInstallersKey[] = u"SYSTEM\\CurrentControlSet\\Control\\CoDeviceInstallers";
inline constexpr char16_t kPrinterClassGuid[] = u"{4D36E979-E325-11CE-BFC1-08002BE10318}";
inline constexpr char16_t kCoInstallerEntry[] = u"DriverPortMonitor.dll,TalvoQVCoInstaller";

// The package's driver folder, ending in a separator.
std::u16string DriverFolder();
// Every comma-separated piece of every setup INI's DriverNames (empty pieces too), sorted, with
// neighbouring duplicates removed; false when no file had a value.
bool CreateDriverList(std::vector<std::u16string>* names);
// The ids of the lines between "[TALVO_DRV]" and "[TALVO_DRV.NTamd64]" of every INF: after the
// first comma up to the second, and after the second to the line end. A file without the closing
// line ends only itself. False when no id was found.
bool CreateDeviceIDList(std::vector<std::u16string>* ids);

// The port of a local printer (opened for use); false when it cannot be read.
bool GetPrinterPortName(const std::u16string& printer, std::u16string* port);
// Deletes a queue the installation left behind, logging the outcome with the system error.
bool DeleteQueue(const std::u16string& printer);

}   // namespace portmonitor
