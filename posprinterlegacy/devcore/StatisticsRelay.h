// The printer's statistics object (posshared's CPtrStatistics over the shared CQVStatistics) as the
// kit's parts and this control count and ask it: texts in UTF-16 here, in the ANSI page there;
// the retrieval text comes back from UTF-8, as its declaration says.
#pragma once

#include "posshared/statistics/CPtrStatistics.h"
#include "printerkit/devcore/ServiceFaces.h"

#include <memory>
#include <string>

namespace posprinterlegacy {

class StatisticsRelay final : public printerkit::CPtrStatistics {
public:
    // deviceKeyPath: "POSPrinter\<logical name>". Its InitInstance is the caller's to run.
    explicit StatisticsRelay(const std::string& deviceKeyPath);
    ~StatisticsRelay() override;

    LONG InitStatistics() override;
    LONG ExitStatistics() override;
    LONG ResetStatistics(const std::u16string& names, LONG* extended) override;
    LONG RetrieveStatistics(std::u16string& xml, LONG* extended) override;
    LONG UpdateStatistics(const std::u16string& settings, LONG* extended) override;
    LONG SetValue(LONG id, const std::u16string& text) override;
    LONG SetValue(LONG id, LONG count) override;
    LONG InitInstance() override;
    LONG SetAttribute(LONG id, LONG value) override;
    LONG GetAttribute(LONG id, LONG* value) override;
    LONG GetClaimedDevice() override;
    // An equipment item's text by its name ("SerialNumber", ...); 106 for another name.
    LONG SetDeviceInfo(const std::u16string& name, const std::u16string& value) override;
    LONG PortOpen() override;
    LONG PortClose() override;

    posshared::CPtrStatistics& Statistics() { return m_statistics; }

private:
    posshared::CPtrStatistics m_statistics;
};

}   // namespace posprinterlegacy
