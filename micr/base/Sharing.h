// What the MICR core uses of a base's device sharing: the factory of the printer's preparation,
// the preparation itself, the MICR parts handed to it, and the record of flags every service of
// one physical device shares.
#pragma once

#include "platform/base/Types.h"

#include <string>

namespace posshared {
class CBaseStatistics;
}

namespace micr {
class IMICRPreparation;
}

namespace micr::base {

class IPrinterState;

// The MICR category's parts (made by the base's binding, over its own parts class).
class IPreparationParts {
public:
    virtual ~IPreparationParts() = default;
    // Neither owned.
    virtual void SetLinks(posshared::CBaseStatistics* statistics, IMICRPreparation* service) = 0;
    virtual LONG IsStatisticsReady() const = 0;
};

class IPreparation {
public:
    virtual ~IPreparation() = default;
    // Brings the category up on the preparation's thread, with the parts and the printer state
    // the binding made; done is signalled when the first bringing up ended.
    virtual LONG StartWithParts(LONG category, HANDLE done, IPreparationParts* parts, IPrinterState* state) = 0;
    virtual LONG Stop(LONG category) = 0;
};

class IPreparationFactory {
public:
    virtual ~IPreparationFactory() = default;
    // Null for a key that names no device; owned by the factory.
    virtual IPreparation* CreateInstance(const std::string& deviceKey) = 0;
    virtual void ReleaseInstance(const std::string& deviceKey) = 0;
};

// The shared record of one physical device, as one user holds it.
class ISharedRecord {
public:
    virtual ~ISharedRecord() = default;
    virtual LONG GetFlags() = 0;
    // Sets the mask's bits when on is non-zero, clears them otherwise.
    virtual void SetFlag(LONG mask, LONG on) = 0;
    // This user leaves the record of deviceKey; the last one deletes it.
    virtual void ReleaseInstance(const std::string& deviceKey) = 0;
};

}   // namespace micr::base
