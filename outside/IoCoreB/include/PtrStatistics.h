// Device statistics of core B in the UnifiedPOS statistics form, kept per device in
// <CommonAppData>/IoCoreB/Statistics/<class>.<name>.xml. Counter ids and names: README.md.
#pragma once

#include "outside/IoCoreB/include/IoCoreBExport.h"

#include <map>
#include <memory>
#include <span>

namespace iocore {
class StatisticsEngine;
}

namespace iocoreb {

class IOCOREB_EXPORT CBaseStatistics {
public:
    CBaseStatistics(const std::u16string& deviceKey, std::span<const char* const> counters,
                    const char* category);
    virtual ~CBaseStatistics();
    CBaseStatistics(const CBaseStatistics&);
    CBaseStatistics& operator=(const CBaseStatistics&);

    virtual LONG InitInstance();
    // Loads the kept values: 0, or OPOS_E_ILLEGAL when the device key makes no file name.
    virtual LONG InitStatistics();
    // Writes them back.
    virtual LONG ExitStatistics();
    // "" or "U_" or "M_": all; else a comma-separated list; OPOS_E_ILLEGAL with
    // OPOS_EX_BAD_ARGUMENT + position (from 0) of a bad name.
    virtual LONG ResetStatistics(const std::u16string& names, LONG* extended);
    virtual LONG RetrieveStatistics(std::u16string& xml, LONG* extended);
    // "Name=value,Name=value".
    virtual LONG UpdateStatistics(const std::u16string& settings, LONG* extended);
    // Ids 0..7: the device texts (DeviceCategory ... UnifiedPOSVersion).
    virtual LONG SetValue(LONG id, const std::u16string& text);
    // Adds count to a counter.
    virtual LONG SetValue(LONG id, LONG count);
    virtual LONG SetDeviceInfo(const std::u16string& name, const std::u16string& value);
    // HoursPoweredCount runs between PortOpen and PortClose.
    virtual LONG PortOpen();
    virtual LONG PortClose();
    // 1 between InitStatistics and ExitStatistics.
    virtual LONG GetClaimedDevice();

    // The value and the UnifiedPOS name of a counter (tests, health texts).
    LONG Value(LONG id) const;
    std::string NameOf(LONG id) const;

private:
    std::unique_ptr<iocore::StatisticsEngine> m_engine;
};

class IOCOREB_EXPORT CPtrStatistics : public CBaseStatistics {
public:
    explicit CPtrStatistics(const std::u16string& deviceKey);
    ~CPtrStatistics() override;
};

class IOCOREB_EXPORT CDrawerStatistics : public CBaseStatistics {
public:
    enum : LONG {
        HoursPoweredCount = 0x20000,
        CommunicationErrorCount = 0x20001,
        DrawerGoodOpenCount = 0x20002,
        DrawerFailedOpenCount = 0x20003,
    };
    explicit CDrawerStatistics(const std::u16string& deviceKey);
    ~CDrawerStatistics() override;
};

class IOCOREB_EXPORT CDispStatistics : public CBaseStatistics {
public:
    explicit CDispStatistics(const std::u16string& deviceKey);
    ~CDispStatistics() override;
    // Attributes the display keeps beside its counters (by id; 0 before set).
    LONG SetAttribute(LONG id, LONG value);
    LONG GetAttribute(LONG id, LONG* value);

private:
    std::map<LONG, LONG> m_attributes;
};

}   // namespace iocoreb

using iocoreb::CBaseStatistics;
using iocoreb::CDispStatistics;
using iocoreb::CDrawerStatistics;
using iocoreb::CPtrStatistics;
