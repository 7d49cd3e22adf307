/*
 * Defines the equipment item names, indexed by item number.
 */
#include "posshared/statistics/StatisticsIds.h"

namespace posshared::stats {

// Must keep the kItem order: kItemSerialNumber is 4, so entry 4 is "SerialNumber".
const char* const kEquipmentNames[kEquipmentItems] = {
    "UnifiedPOSVersion", "DeviceCategory",     "ManufacturerName", "ModelName", "SerialNumber",
    "ManufactureDate",   "MechanicalRevision", "FirmwareRevision", "Interface", "InstallationDate",
};

}   // namespace posshared::stats
