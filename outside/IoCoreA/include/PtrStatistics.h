// Device statistics in the UnifiedPOS statistics form. Values are kept per device in
// <CommonAppData>/IoCoreA/Statistics/<device>.xml, so they survive the process.
#pragma once

#include "outside/IoCoreA/include/IoCoreExport.h"

#include <memory>
#include <span>

class IOCORE_EXPORT CBaseStatistics {
public:
    virtual ~CBaseStatistics();
    virtual LONG InitStatistics() = 0;
    virtual LONG ExitStatistics() = 0;
    virtual LONG ResetStatistics(const std::u16string& names, LONG* extended) = 0;
    virtual LONG RetrieveStatistics(std::u16string& xml, LONG* extended) = 0;
    virtual LONG UpdateStatistics(const std::u16string& settings, LONG* extended) = 0;
    virtual LONG SetValue(LONG id, const std::u16string& text) = 0;
    virtual LONG SetValue(LONG id, LONG count) = 0;
    virtual LONG InitInstance() = 0;
    virtual LONG SetAttribute(LONG id, LONG value) = 0;
    virtual LONG GetAttribute(LONG id, LONG* value) = 0;
    virtual LONG GetClaimedDevice() = 0;
    virtual LONG SetDeviceInfo(const std::u16string& name, const std::u16string& value) = 0;
};

// Statistic ids: 0x20000 + the position in the printer statistics list (0x20000 HoursPoweredCount
// ... 0x20016 StampFiredCount); ids below 0x20000 are the device information texts (0
// DeviceCategory ... 7 InstallationDate).
class IOCORE_EXPORT CPtrStatistics : public CBaseStatistics {
public:
    explicit CPtrStatistics(const std::u16string& deviceKey);
    ~CPtrStatistics() override;
    CPtrStatistics(const CPtrStatistics&);
    CPtrStatistics& operator=(const CPtrStatistics&);

    // Loads the kept values. 0, or OPOS_E_ILLEGAL when the device key is unusable.
    LONG InitStatistics() override;
    // Writes the values back.
    LONG ExitStatistics() override;
    // names: "" or "U_" or "M_" resets all resettable, otherwise a comma-separated list of names.
    // OPOS_E_ILLEGAL with badArgument(position) of a name that is unknown or cannot be reset.
    LONG ResetStatistics(const std::u16string& names, LONG* extended) override;
    LONG RetrieveStatistics(std::u16string& xml, LONG* extended) override;
    // "Name=value,Name=value".
    LONG UpdateStatistics(const std::u16string& settings, LONG* extended) override;
    LONG SetValue(LONG id, const std::u16string& text) override;
    // Adds count to a counting statistic.
    LONG SetValue(LONG id, LONG count) override;
    LONG InitInstance() override;
    LONG SetAttribute(LONG id, LONG value) override;
    LONG GetAttribute(LONG id, LONG* value) override;
    LONG GetClaimedDevice() override;
    LONG SetDeviceInfo(const std::u16string& name, const std::u16string& value) override;
    // HoursPoweredCount runs while the port is open.
    virtual LONG PortOpen();
    virtual LONG PortClose();

    // The value of a statistic by id (tests and the service's health text).
    virtual LONG Value(LONG id) const;

protected:
    // counters: the device kind's counter names in id order (static storage); category: its
    // DeviceCategory.
    CPtrStatistics(const std::u16string& deviceKey, std::span<const char* const> counters, const char* category);

private:
    struct Data;
    std::unique_ptr<Data> m_d;
};

// The MICR reader's statistics on the same engine, in <CommonAppData>/IoCoreA/Statistics/MICR.<name>.xml
// with "DeviceCategory" "MICR". Ids: 0x20000 HoursPoweredCount, 0x20001 CommunicationErrorCount,
// 0x20017 GoodReadCount, 0x20018 FailedReadCount, 0x20019 FailedDataParseCount; 0x10000..0x10009 the
// equipment texts (UnifiedPOSVersion, DeviceCategory, ManufacturerName, ModelName, SerialNumber,
// ManufactureDate, MechanicalRevision, FirmwareRevision, Interface, InstallationDate; the two dates
// of manufacture and revision are not kept). Any other name, also a printer counter's, is refused.
class IOCORE_EXPORT CMicrStatistics : public CPtrStatistics {
public:
    static constexpr LONG kHoursPoweredCount = 0x20000;
    static constexpr LONG kCommunicationErrorCount = 0x20001;
    static constexpr LONG kGoodReadCount = 0x20017;
    static constexpr LONG kFailedReadCount = 0x20018;
    static constexpr LONG kFailedDataParseCount = 0x20019;
    static constexpr LONG kFirstEquipment = 0x10000;

    // deviceKey: "MICR\<logical name>".
    explicit CMicrStatistics(const std::u16string& deviceKey);
    ~CMicrStatistics() override;

    LONG SetValue(LONG id, const std::u16string& text) override;
    LONG SetValue(LONG id, LONG count) override;
    LONG Value(LONG id) const override;
};
