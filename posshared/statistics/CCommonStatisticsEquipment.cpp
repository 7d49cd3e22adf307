// The equipment information, the powered time and the place of the statistics file.
#include "posshared/statistics/CCommonStatistics.h"

#include "platform/base/Clock.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "platform/ui/MessageBox.h"
#include "posshared/COposMisc.h"
#include "posshared/COposRegistry.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>

namespace posshared {

using namespace plat::opos;
using namespace stats;

namespace {

// Host-counted powered time is kept twice: as hours under the statistic's own name, and as seconds
// under that name plus this suffix. The seconds are the running total; the hours are derived from
// them, so part hours are not lost between periods.
constexpr const char* kSecondsSuffix = "_Second";

// portHolds is looked for anywhere in the port name, case-sensitively; name is the text stored as
// the "Interface" item, which ExtractDeviceName later compares literally.
struct InterfaceRow {
    const char* portHolds;
    const char* name;
};
// First match wins.
constexpr InterfaceRow kInterfaces[] = {
    {"COM", "RS232"}, {"LPT", "Parallel"}, {"USB", "USB"}, {"NET", "Network"}, {"WIR", "Network"},
};

// The table order decides when a name holds two markers: "USBCOM1" gives "RS232", because "COM" is
// tried before "USB". An empty or unmatched port gives "Other".
const char* interfaceOf(const std::string& port)
{
    for (const InterfaceRow& row : kInterfaces)
        if (port.find(row.portHolds) != std::string::npos) return row.name;
    return "Other";
}

CStringEx textOf(const std::string& text)
{
    CStringEx bytes;
    bytes.AssignString(text);
    return bytes;
}

// A file name from outside texts (model name, serial number, logical name): letters, digits,
// '.', '-' and '_' stay, every other byte and a leading '.' become '_'.
std::string safeFileName(const std::string& name)
{
    std::string safe = name;
    for (char& c : safe) {
        const unsigned char u = static_cast<unsigned char>(c);
        // The 0x80 test keeps out bytes that isalnum may accept as letters under some locales.
        // Path separators are replaced here too: "..\a b" becomes ".._a_b", and the leading dot
        // then makes it "_._a_b".
        if (!(std::isalnum(u) && u < 0x80) && c != '.' && c != '-' && c != '_') c = '_';
    }
    if (!safe.empty() && safe.front() == '.') safe.front() = '_';
    return safe;
}

// "UNKNOWN" is the default FillEquipment gives a serial number the printer did not supply, so it
// counts as no text at all.
bool hasKnownText(const CStringEx& text) { return !text.empty() && text.ToCString() != "UNKNOWN"; }

}   // namespace

// Gives both vectors their full size. FillEquipment and OpenInfoFile index m_equipment without a
// check, so this must have run before them.
void CCommonStatistics::InitEquipment()
{
    m_equipment.assign(kEquipmentItems, CStringEx());
    m_equipmentAttributes.assign(kEquipmentItems, kDefaultAttribute);
}

void CCommonStatistics::FillEquipment(const std::string& port)
{
    // Must come first: ExtractDeviceName reads the interface to decide whether the last letter of
    // the logical name stands for the port.
    m_equipment[kItemInterface].AssignString(interfaceOf(port));
    auto item = [](LONG index) { return static_cast<LONG>(kEquipmentBase) + index; };
    GenerateEquipmentInfo(item(kItemUnifiedPOSVersion), "1.11");
    GenerateEquipmentInfo(item(kItemDeviceCategory),
                          m_deviceKeyPath.substr(0, m_deviceKeyPath.find('\\')).c_str());
    GenerateEquipmentInfo(item(kItemManufacturerName), "TALVO");
    // Sets m_modelName, which the next line passes on as the default model text, so the two must
    // stay in this order.
    ExtractDeviceName();
    GenerateEquipmentInfo(item(kItemModelName), m_modelName.c_str());
    GenerateEquipmentInfo(item(kItemManufactureDate), "1970-01-01");
    GenerateEquipmentInfo(item(kItemMechanicalRevision), "UNKNOWN");
    GenerateEquipmentInfo(item(kItemSerialNumber), "UNKNOWN");
    GenerateEquipmentInfo(item(kItemFirmwareRevision), "UNKNOWN");
}

// Derives the model name from the logical name in two steps: a last underscore followed by a digit
// is cut off with all after it, then one port letter is dropped if it fits the interface. On a
// "Parallel" port "ABCP_1" becomes "ABCP", then "ABC"; on "USB" it stays "ABCP". "ABC_X" keeps its
// ending, as no digit follows the underscore.
void CCommonStatistics::ExtractDeviceName()
{
    std::string name = LogicalDeviceName();
    const size_t underscore = name.rfind('_');
    if (underscore != std::string::npos && underscore + 1 < name.size() &&
        std::isdigit(static_cast<unsigned char>(name[underscore + 1])))
        name.resize(underscore);
    // A letter the logical name carries for its port is no part of the model name.
    const std::string interfaceName =
        m_equipment.size() > kItemInterface ? m_equipment[kItemInterface].ToCString() : "";
    if (!name.empty()) {
        const char last = name.back();
        if ((interfaceName == "Parallel" && last == 'P') || (interfaceName == "USB" && last == 'U') ||
            (interfaceName == "Network" && (last == 'E' || last == 'W')))
            name.pop_back();
    }
    m_modelName = name;
}

// Takes the printer's answer when the item's attribute says the printer keeps it, else the
// default. A failed request, an unclaimed port, an empty reply or one starting with a zero byte
// also falls back to the default.
void CCommonStatistics::GenerateEquipmentInfo(LONG id, const char* defaultText)
{
    // An id below kEquipmentBase wraps to a huge unsigned value, so the single upper bound check
    // rejects it as well.
    const DWORD item = static_cast<DWORD>(id) - kEquipmentBase;
    if (item >= m_equipment.size()) return;
    CStringEx text;
    const DWORD attribute = m_equipmentAttributes[item];
    if (attribute & kAttrFromPrinter) {
        LONG ext = 0;
        CStringEx reply;
        if (InquireDevice(requestKind(attribute), requestNumber(attribute), reply, ext) == OPOS_SUCCESS &&
            !reply.empty() && reply[0] != 0)
            text = reply;
    }
    if (text.empty()) text.AppendText(defaultText);
    m_equipment[item] = text;
}

LONG CCommonStatistics::UpdateEquipmentInfo()
{
    LONG result = OPOS_SUCCESS;
    for (size_t item = 0; item < m_equipment.size(); ++item)
        result = SetValueToXMLInfo(static_cast<LONG>(kEquipmentBase + item), m_equipment[item]);
    return result;
}

LONG CCommonStatistics::GetValueFromXMLInfoEquipment(LONG id, CStringEx& value)
{
    const DWORD item = static_cast<DWORD>(id) - kEquipmentBase;
    if (item >= static_cast<DWORD>(kEquipmentItems) || !m_statisticsFile ||
        m_statisticsFile->GetEquipment(static_cast<LONG>(item), value) != OPOSStatistics::kOk)
        return OPOS_E_FAILURE;
    return OPOS_SUCCESS;
}

LONG CCommonStatistics::SetValueToXMLInfoEquipment(LONG id, const CStringEx& value)
{
    const DWORD item = static_cast<DWORD>(id) - kEquipmentBase;
    if (item >= static_cast<DWORD>(kEquipmentItems) || !m_statisticsFile ||
        m_statisticsFile->SetEquipment(static_cast<LONG>(item), value) != OPOSStatistics::kOk)
        return OPOS_E_FAILURE;
    return OPOS_SUCCESS;
}

LONG CCommonStatistics::FindStatisticsFolder(std::string& folder)
{
    folder.clear();
    COposRegistry kit;
    if (kit.OpenKey(kKitKey, "", 0) != kRegOk) return OPOSStatistics::kFailed;
    std::string temporary;
    // The presence of "TemporaryDir" selects the layout. With it, "Statistics" is required and the
    // folder is the two joined by a backslash; without it, the single-value places below are tried
    // in turn.
    if (kit.QueryString("TemporaryDir", temporary) == kRegOk) {
        std::string statistics;
        if (kit.QueryString("Statistics", statistics) != kRegOk) return OPOSStatistics::kFailed;
        DWORD enabled = 1;
        // Only a stored 0 switches the statistics off; a missing value leaves them on.
        if (kit.QueryDword("EnableStatistics", &enabled) == kRegOk && enabled == 0)
            return OPOSStatistics::kFailed;
        folder = temporary + "\\" + statistics;
        return OPOSStatistics::kOk;
    }
    kit.Close();
    COposRegistry kitRoot;
    if (kitRoot.OpenKey(kKitRootKey, "", 0) != kRegOk) return OPOSStatistics::kFailed;
    if (kitRoot.QueryString("StatisticsInfo", folder) == kRegOk) return OPOSStatistics::kOk;
    COposRegistry again;
    if (again.OpenKey(kKitKey, "", 0) != kRegOk || again.QueryString("OposDir", folder) != kRegOk)
        return OPOSStatistics::kFailed;
    return OPOSStatistics::kOk;
}

LONG CCommonStatistics::OpenInfoFileNamed(const std::string& fileName)
{
    std::string folder;
    if (!m_statisticsFile || FindStatisticsFolder(folder) != OPOSStatistics::kOk)
        return OPOSStatistics::kFailed;
    // Folders are drive paths of this machine; the name stays inside its folder.
    if (!COposMisc::IsValidFolderPath(folder)) return OPOSStatistics::kFailed;
    const auto local = plat::ui::machinePathOfDrive(plat::decode(CP_ACP, folder));
    const auto path = local ? plat::safeChild(*local, safeFileName(fileName)) : std::nullopt;
    if (!path) return OPOSStatistics::kFailed;
    // Recorded before the open, so StatisticsFilePath names the file even if Open fails.
    m_statisticsFilePath = *path;
    return m_statisticsFile->Open(*path, m_equipment[kItemDeviceCategory].ToCString());
}

// The name is built from m_equipment, so FillEquipment has to run first. Category "POSPrinter",
// model "ABC" and serial "123" give "POSPrinterABC123.xml", the same file for each logical device
// of that category with these texts. Without a known serial number the logical name keeps devices
// apart.
LONG CCommonStatistics::OpenInfoFile()
{
    std::string name = m_equipment[kItemDeviceCategory].ToCString();
    if (hasKnownText(m_equipment[kItemSerialNumber]))
        name += m_equipment[kItemModelName].ToCString() + m_equipment[kItemSerialNumber].ToCString();
    else
        name += LogicalDeviceName();
    return OpenInfoFileNamed(name + ".xml");
}

namespace {

// Hours of a seconds count, as a statistic holds them.
unsigned long long hoursOf(unsigned long long seconds)
{
    return std::min<unsigned long long>(seconds / 3600, std::numeric_limits<LONG>::max());
}

}   // namespace

void CCommonStatistics::ProcHoursPoweredCountStart()
{
    // A period that runs already (another kind of the same printer started first) goes on.
    if (!(m_attributes[0] & kAttrFromPrinter) && !m_started) m_periodStart = GetTickCount();
}

// Only computes and stores nothing, so repeated calls do not count the running period twice.
LONG CCommonStatistics::PoweredSeconds(unsigned long long& seconds, std::string& secondsName, LONG& ext)
{
    const DWORD now = GetTickCount();
    std::string name;
    if (const LONG result = IDToStatistics(static_cast<LONG>(kHoursPoweredCount), name, ext);
        result != OPOS_SUCCESS)
        return result;
    secondsName = name + kSecondsSuffix;
    CStringEx stored;
    GetValueFromXMLInfo(secondsName, stored, kEntryMaker);
    // Unsigned 32-bit milliseconds: one wrap of the tick count is harmless.
    const DWORD elapsed = now - m_periodStart;
    // A missing or non-numeric entry reads as 0. Stored "7000" with 500000 ms elapsed gives 7500
    // seconds, which hoursOf turns into 2 hours.
    seconds = std::strtoull(stored.ToCString().c_str(), nullptr, 10) + elapsed / 1000;
    return OPOS_SUCCESS;
}

// Leaves m_periodStart as it is. A second call without a new start between them would add the same
// elapsed time again, because the first has already put it into the stored seconds.
void CCommonStatistics::ProcHoursPoweredCountEnd()
{
    if (m_attributes[0] & kAttrFromPrinter) return;
    unsigned long long seconds = 0;
    std::string secondsName;
    LONG ext = 0;
    if (PoweredSeconds(seconds, secondsName, ext) != OPOS_SUCCESS) return;
    // The merge that follows writes exactly the hours.
    m_pendingCounts[0] = static_cast<LONG>(hoursOf(seconds));
    // The file's hours go to 0 because the pending count already holds the whole total, not an
    // increment.
    SetValueToXMLInfo(static_cast<LONG>(kHoursPoweredCount), textOf("0"));
    // The full seconds are kept: of 7500, 2 hours are shown and the remaining 1500 seconds count
    // towards the next hour.
    SetValueToXMLInfo(secondsName, textOf(std::to_string(seconds)), kEntryMaker);
}

LONG CCommonStatistics::ProcHoursPoweredCountRetrieve(LONG& ext)
{
    ext = 0;
    if (m_attributes[0] & kAttrFromPrinter) {
        RetrieveStatisticsImpl(static_cast<LONG>(kHoursPoweredCount), ext);
        return OPOS_SUCCESS;
    }
    unsigned long long seconds = 0;
    std::string secondsName;
    if (const LONG result = PoweredSeconds(seconds, secondsName, ext); result != OPOS_SUCCESS) return result;
    // Refreshes just the hours in the file; the stored seconds and the period start stay
    // untouched, so the period runs on.
    return SetValueToXMLInfo(static_cast<LONG>(kHoursPoweredCount), textOf(std::to_string(hoursOf(seconds))));
}

LONG CCommonStatistics::ProcHoursPoweredCountUpdate(LONG hours, LONG& ext)
{
    ext = 0;
    // A count the printer keeps cannot be set from here, so the call is refused with an extended
    // error.
    if (m_attributes[0] & kAttrFromPrinter) {
        ext = OPOS_ESTATS_ERROR;
        return OPOS_E_EXTENDED;
    }
    // Negative hours count as 0. The product is formed in 64 bits, since a large LONG times 3600
    // would not fit in 32. The hours entry is not written here; it is derived at the next retrieve
    // or end.
    return SetPoweredSeconds(static_cast<unsigned long long>(std::max<LONG>(hours, 0)) * 3600ull, ext);
}

LONG CCommonStatistics::ProcHoursPoweredCountReset(LONG& ext)
{
    ext = 0;
    if (m_attributes[0] & kAttrFromPrinter) {
        ResetStatisticsImpl(static_cast<LONG>(kHoursPoweredCount), ext);
        return OPOS_SUCCESS;
    }
    return SetPoweredSeconds(0, ext);
}

LONG CCommonStatistics::SetPoweredSeconds(unsigned long long seconds, LONG& ext)
{
    // Without the restart, time already run would be added to the new value: setting 7200 after
    // 600 seconds would read back as 7800.
    m_periodStart = GetTickCount();
    std::string name;
    if (const LONG result = IDToStatistics(static_cast<LONG>(kHoursPoweredCount), name, ext);
        result != OPOS_SUCCESS)
        return result;
    return SetValueToXMLInfo(name + kSecondsSuffix, textOf(std::to_string(seconds)), kEntryMaker);
}

}   // namespace posshared
