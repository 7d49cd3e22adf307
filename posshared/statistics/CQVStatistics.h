// The statistics of a printer that serves as several OPOS devices (the printer, its MICR reader,
// its check scanner, its electronic journal): one set of counters and one statistics file for all
// of them, each call answered on behalf of the device kind that makes it. It sets up and claims
// the engine's own port. The service objects of one printer and port in this module share one
// object (AcquireShared / ReleaseShared, under a lock of their own).
#pragma once

#include "posshared/statistics/CCommonStatistics.h"

#include <string>

namespace posshared {

class CQVStatistics : public CCommonStatistics {
public:
    // Device kinds, a bit each.
    enum : LONG { kKindPrinter = 1, kKindMicr = 2, kKindCheckScanner = 4, kKindJournal = 8 };
    // 34 statistics: the engine's two, then the kinds' own (printer 2 to 22, MICR 23 to 25, check
    // scanner 26 and 27, electronic journal 28 to 33).
    static constexpr size_t kStatistics = 34;

    explicit CQVStatistics(const std::string& deviceKeyPath);
    ~CQVStatistics() override;

    // The object of the device's key (its logical name up to the first "_", a backslash and its
    // "Port"), made for the first device and counted for each further one; null when the device
    // key cannot be opened.
    static CQVStatistics* AcquireShared(const std::string& deviceKeyPath);
    // One use given up; the last deletes the object.
    void ReleaseShared(const std::string& deviceKeyPath);
    // The objects the module shares now (tests).
    static size_t SharedCount();

    LONG InitStatistics(LONG& ext) override;
    LONG ExitStatistics(LONG& ext) override;
    LONG OpenInfoFile() override;
    LONG IDToStatistics(LONG id, std::string& name, LONG& ext) override;
    LONG PortSetup() override;
    LONG GetRegValueName(LONG id, std::string& name) override;
    void InitEvent() override;
    LONG StatisticsToID(const std::string& name, LONG& id, LONG& ext) override;

    // The operations of one kind (1, 2, 4 or 8; another kind gives 111, or does nothing for
    // SetValueForDevice). Each holds the lock while it runs for that kind.
    virtual LONG InitInstanceForDevice(LONG kind, const std::string& deviceKeyPath);
    virtual void SetValueForDevice(LONG id, LONG count, LONG kind);
    virtual void SetValueForDevice(LONG id, const char* text, LONG kind);
    virtual LONG ExitStatisticsForDevice(LONG kind, LONG& ext);
    virtual LONG InitStatisticsForDevice(LONG kind, LONG& ext);
    virtual LONG UpdateStatisticsForDevice(const std::string& list, LONG kind, LONG& ext);
    virtual LONG ResetStatisticsForDevice(const std::string& list, LONG kind, LONG& ext);
    // The retrieval names the kind's category in "DeviceCategory".
    virtual LONG RetrieveStatisticsForDevice(std::string& buffer, LONG kind, LONG& ext);
    // The statistics port claimed or released around the control's own exclusive printer work.
    virtual LONG PortOpen();
    virtual LONG PortClose();
    // The kinds whose statistics are started, OR-ed.
    virtual LONG GetClaimedDeviceKinds();
    virtual LONG ReleaseStatisticsPort();
    virtual LONG ClaimStatisticsPort();

    // The category text of a kind ("POSPrinter", "MICR", "CheckScanner", "ElectronicJournal"), null
    // for another.
    static const char* CategoryOf(LONG kind);
    const std::string& PortName() const { return m_portName; }

protected:
    bool IsInCategoryWalk(size_t index) const override;

private:
    bool TakeKind(LONG kind);

    std::string m_portName;
    LONG m_startedKinds = 0;
    LONG m_instanceSetUp = 0;
    LONG m_currentKind = kKindPrinter;
    LONG m_kindMask = 0;
};

}   // namespace posshared
