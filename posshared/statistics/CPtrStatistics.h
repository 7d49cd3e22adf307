// The statistics object the legacy printer's control holds: every call forwarded to the printer's
// shared statistics (CQVStatistics) as the device kind of the service (the printer, 1). Without a
// shared object (no device key) the operations give 111, SetValue and SetAttribute do nothing,
// GetAttribute gives -1 and GetClaimedDevice 0.
#pragma once

#include "posshared/statistics/CBaseStatistics.h"
#include "posshared/statistics/CQVStatistics.h"

#include <string>

namespace posshared {

class CPtrStatistics : public CBaseStatistics {
public:
    explicit CPtrStatistics(const std::string& deviceKeyPath, LONG kind = CQVStatistics::kKindPrinter);
    ~CPtrStatistics() override;
    CPtrStatistics(const CPtrStatistics&) = delete;
    CPtrStatistics& operator=(const CPtrStatistics&) = delete;

    // Started again when started already: this kind's statistics are ended first.
    LONG InitStatistics(LONG& ext) override;
    LONG ExitStatistics(LONG& ext) override;
    LONG ResetStatistics(const std::string& list, LONG& ext) override;
    LONG RetrieveStatistics(std::string& buffer, LONG& ext) override;
    LONG UpdateStatistics(const std::string& list, LONG& ext) override;
    void SetValue(LONG id, const std::string& text) override;
    void SetValue(LONG id, LONG count) override;
    LONG InitInstance() override;
    void SetAttribute(LONG id, LONG attribute) override;
    LONG GetAttribute(LONG id) override;
    LONG GetClaimedDevice() override;
    virtual LONG PortOpen();
    virtual LONG PortClose();

    CQVStatistics* Shared() const { return m_shared; }

private:
    LONG m_started = 0;
    std::string m_deviceKeyPath;
    CQVStatistics* m_shared = nullptr;
    LONG m_kind;
};

}   // namespace posshared
