// Queues for a newly arrived printer, configured from its model's INI file in the driver package
// (<ProgramFilesX86>/TALVO/TALVO Zone Raster Writer 6/DriverPack/Setup/).
#pragma once

#include "platform/base/Types.h"

#include <string>
#include <vector>

namespace portmonitor {

inline constexpr char16_t kDefaultForm[] = u"Roll Paper 80 x 297 mm";
inline constexpr size_t kMaxQueueNumber = 99;

// The package's setup folder, ending in a separator.
std::u16string DriverPackFolder();
// The model's INI file name: an exact DeviceName or single RealModelName ends the search; of the
// files whose RealModelName list matches, the last one wins.
bool FindDriverIni(const std::u16string& model, std::u16string* iniName);
// The base queue names of an INI's DriverNames and ViewDriverNames ("QV-C46 Receipt" with
// "TALVO QV-C46 Receipt5" gives "QV-C46 Receipt5"); false when the view names hold no space.
bool BaseQueueNames(const std::u16string& driverNames, const std::u16string& viewNames,
                    std::vector<std::pair<std::u16string, std::u16string>>* driverAndName);
// The font code of a locale id: 1041 JP, 1042 KO, 2052 SC, 1028 and 3076 TC, any other ANK.
std::u16string FontCodeOfLocale(DWORD lcid);
// The user's default locale id, from LC_ALL / LC_CTYPE / LANG (ja_JP 1041, ko_KR 1042, zh_CN
// 2052, zh_TW 1028, zh_HK 3076, anything else 1033).
DWORD UserDefaultLocale();
// A new QVUSB port for the device key through the monitor's own Xcv commands, with its values
// Vendor, SL, DeviceID and IniFileName. *port gets the name. A port the spooler accepted but that
// cannot be completed is deleted again.
bool AddPnPPort(std::u16string* port, const std::u16string& model, const std::u16string& iniName,
                const std::u16string& deviceKey);
// One queue per driver of the INI's model on the port. A queue that fails in its data, device mode
// or driver setting write is deleted again; then every queue made by this call goes too and the
// answer is false, as when a name is refused for another reason than an existing queue.
bool AddPnPPrinter(const std::u16string& port, const std::u16string& iniName);

}   // namespace portmonitor
