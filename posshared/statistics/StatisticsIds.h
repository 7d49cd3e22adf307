// The numbers the statistics unit and its device classes agree on: statistic ids, the attribute
// word's bits, the operation modes of the checks, and the equipment items.
#pragma once

#include "platform/base/Types.h"

namespace posshared::stats {

// Ids: 0x10000 + item for the equipment information, 0x20000 + index for a statistic.
constexpr DWORD kEquipmentBase = 0x10000;
constexpr DWORD kStatisticBase = 0x20000;
constexpr DWORD kHoursPoweredCount = 0x20000;
constexpr DWORD kCommunicationErrorCount = 0x20001;
constexpr DWORD kFirstDeviceStatistic = 0x20002;

constexpr bool isEquipmentId(DWORD id) { return (id & kEquipmentBase) != 0; }
constexpr bool isStatisticId(DWORD id) { return !isEquipmentId(id) && (id & kStatisticBase) != 0; }

// The attribute word of a statistic or an equipment item.
enum : DWORD {
    kAttrRetrieve = 0x01,
    kAttrReset = 0x02,
    kAttrUpdate = 0x04,
    kAttrFromPrinter = 0x08,   // read from the printer; pending counts are not kept for it
    kAttrUnsupported = 0x10,   // reported and stored as -1; SetValue leaves it alone
    kAttrSecondPart = 0x20,    // the "_Expanded" registry value names a second request to add
    kAttrStandard = 0x100,     // category "U_", a "Parameter" entry
    kAttrMaker = 0x200,        // category "M_", a "ManufacturerSpecific" entry
    kAttrCategories = kAttrStandard | kAttrMaker,
    kDefaultAttribute = kAttrRetrieve,
};
// The printer request an attribute (or an "_Expanded" value) names.
constexpr LONG requestNumber(DWORD attribute) { return static_cast<LONG>((attribute >> 16) & 0xFF); }
constexpr LONG requestKind(DWORD attribute) { return static_cast<LONG>((attribute >> 24) & 0xFF); }
enum : LONG { kRequestInformation = 0x01, kRequestCounter = 0x02 };

// Operation modes of the checks: a mode is allowed when all its bits are in the attribute.
enum : LONG { kModeRetrieve = 1, kModeReset = 2, kModeUpdate = 4 };

// Entry kinds of the statistics file.
enum : LONG { kEntryParameter = 0, kEntryMaker = 1 };

// Equipment items, in their file order.
enum : LONG {
    kItemUnifiedPOSVersion,
    kItemDeviceCategory,
    kItemManufacturerName,
    kItemModelName,
    kItemSerialNumber,
    kItemManufactureDate,
    kItemMechanicalRevision,
    kItemFirmwareRevision,
    kItemInterface,
    kItemInstallationDate,
    kEquipmentItems
};
extern const char* const kEquipmentNames[kEquipmentItems];

}   // namespace posshared::stats
