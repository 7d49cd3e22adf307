// Statistics kept per device and written as the UnifiedPOS statistics XML (outside/IoCoreCommon).
#include "outside/IoCoreA/include/PtrStatistics.h"

#include "outside/IoCoreCommon/Statistics.h"

#include "platform/opos/OposConstants.h"

CBaseStatistics::~CBaseStatistics() = default;

namespace {

constexpr const char* kCounters[] = {
    "HoursPoweredCount",
    "CommunicationErrorCount",
    "BarcodePrintedCount",
    "FormInsertionCount",
    "HomeErrorCount",
    "JournalCharacterPrintedCount",
    "JournalLinePrintedCount",
    "MaximumTempReachedCount",
    "NVRAMWriteCount",
    "PaperCutCount",
    "FailedPaperCutCount",
    "PrinterFaultCount",
    "PrintSideChangeCount",
    "FailedPrintSideChangeCount",
    "ReceiptCharacterPrintedCount",
    "ReceiptCoverOpenCount",
    "ReceiptLineFeedCount",
    "ReceiptLinePrintedCount",
    "SlipCharacterPrintedCount",
    "SlipCoverOpenCount",
    "SlipLineFeedCount",
    "SlipLinePrintedCount",
    "StampFiredCount",
};

}   // namespace

struct CPtrStatistics::Data {
    explicit Data(const std::u16string& key) : engine("IoCoreA", key, kCounters, "POSPrinter") {}
    iocore::StatisticsEngine engine;
};

CPtrStatistics::CPtrStatistics(const std::u16string& deviceKey) : m_d(std::make_unique<Data>(deviceKey)) {}
CPtrStatistics::~CPtrStatistics() = default;
CPtrStatistics::CPtrStatistics(const CPtrStatistics& o)
    : CBaseStatistics(o), m_d(std::make_unique<Data>(*o.m_d))
{}
CPtrStatistics& CPtrStatistics::operator=(const CPtrStatistics& o)
{
    if (this != &o) m_d->engine = o.m_d->engine;
    return *this;
}

LONG CPtrStatistics::InitInstance() { return plat::opos::OPOS_SUCCESS; }
LONG CPtrStatistics::InitStatistics() { return m_d->engine.init(); }
LONG CPtrStatistics::ExitStatistics() { return m_d->engine.exit(); }
LONG CPtrStatistics::ResetStatistics(const std::u16string& names, LONG* extended)
{
    return m_d->engine.reset(names, extended);
}
LONG CPtrStatistics::RetrieveStatistics(std::u16string& xml, LONG* extended)
{
    return m_d->engine.retrieve(xml, extended);
}
LONG CPtrStatistics::UpdateStatistics(const std::u16string& settings, LONG* extended)
{
    return m_d->engine.update(settings, extended);
}
LONG CPtrStatistics::SetValue(LONG id, const std::u16string& text) { return m_d->engine.setText(id, text); }
LONG CPtrStatistics::SetValue(LONG id, LONG count) { return m_d->engine.add(id, count); }
LONG CPtrStatistics::SetAttribute(LONG, LONG) { return plat::opos::OPOS_SUCCESS; }
LONG CPtrStatistics::GetAttribute(LONG, LONG* value)
{
    if (value) *value = 0;
    return plat::opos::OPOS_SUCCESS;
}
LONG CPtrStatistics::GetClaimedDevice() { return m_d->engine.claimed(); }
LONG CPtrStatistics::SetDeviceInfo(const std::u16string& name, const std::u16string& value)
{
    return m_d->engine.setDeviceInfo(name, value);
}
LONG CPtrStatistics::PortOpen()
{
    m_d->engine.portOpen();
    return plat::opos::OPOS_SUCCESS;
}
LONG CPtrStatistics::PortClose()
{
    m_d->engine.portClose();
    return plat::opos::OPOS_SUCCESS;
}
LONG CPtrStatistics::Value(LONG id) const { return m_d->engine.value(id); }
