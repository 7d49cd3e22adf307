// Statistics kept per device and written as the UnifiedPOS statistics XML (outside/IoCoreCommon).
#include "outside/IoCoreA/include/PtrStatistics.h"

#include "outside/IoCoreCommon/Statistics.h"

#include "platform/opos/OposConstants.h"

#include <iterator>

CBaseStatistics::~CBaseStatistics() = default;

namespace {

// The printer's counter names, handed to the engine by the one-argument constructor together with
// the category POSPrinter.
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

// The MICR reader's counters, in engine id order.
constexpr const char* kMicrCounters[] = {
    "HoursPoweredCount", "CommunicationErrorCount", "GoodReadCount", "FailedReadCount", "FailedDataParseCount",
};
constexpr LONG kMicrOwnFirst = 0x20017;
// The first two entries of kMicrCounters are the shared counters, so the reader's own start two
// places further on. An entry put in before GoodReadCount must move this offset too.
constexpr LONG kMicrOwnEngineFirst = iocore::StatisticsEngine::kFirstCounter + 2;
// The equipment texts by id from 0x10000; empty: not kept.
constexpr const char16_t* kMicrEquipment[] = {
    u"UnifiedPOSVersion", u"DeviceCategory", u"ManufacturerName", u"ModelName", u"SerialNumber",
    u"", u"", u"FirmwareRevision", u"Interface", u"InstallationDate",
};

// A MICR counter id as the engine numbers it, -1 for another.
LONG micrEngineId(LONG id)
{
    if (id == CMicrStatistics::kHoursPoweredCount || id == CMicrStatistics::kCommunicationErrorCount) return id;
    // The reader's own ids are shifted as a block: 0x20017 becomes kMicrOwnEngineFirst
    // (GoodReadCount), 0x20018 the one after it (FailedReadCount).
    if (id >= kMicrOwnFirst && id <= CMicrStatistics::kFailedDataParseCount)
        return kMicrOwnEngineFirst + (id - kMicrOwnFirst);
    return -1;
}

}   // namespace

struct CPtrStatistics::Data {
    Data(const std::u16string& key, std::span<const char* const> counters, const char* category)
        : engine("IoCoreA", key, counters, category)
    {}
    iocore::StatisticsEngine engine;
};

CPtrStatistics::CPtrStatistics(const std::u16string& deviceKey) : CPtrStatistics(deviceKey, kCounters, "POSPrinter") {}
// CMicrStatistics comes in here with its own table and category, so both devices run the same
// forwarding methods over different counters.
CPtrStatistics::CPtrStatistics(const std::u16string& deviceKey, std::span<const char* const> counters,
                               const char* category)
    : m_d(std::make_unique<Data>(deviceKey, counters, category))
{}
CPtrStatistics::~CPtrStatistics() = default;
// A copy gets an engine object of its own rather than sharing the pointer, so destroying one
// leaves the other usable.
CPtrStatistics::CPtrStatistics(const CPtrStatistics& o)
    : CBaseStatistics(o), m_d(std::make_unique<Data>(*o.m_d))
{}
CPtrStatistics& CPtrStatistics::operator=(const CPtrStatistics& o)
{
    if (this != &o) m_d->engine = o.m_d->engine;
    return *this;
}

// Nothing to prepare for an instance: the engine is started by InitStatistics and ended by
// ExitStatistics.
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
// The count goes to the engine's add, so it is an amount to count up by, not a new total: passing
// 3 means three more.
LONG CPtrStatistics::SetValue(LONG id, LONG count) { return m_d->engine.add(id, count); }
// Attributes are not kept: setting one is accepted and dropped, and reading one gives 0.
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

// ---- CMicrStatistics

CMicrStatistics::CMicrStatistics(const std::u16string& deviceKey) : CPtrStatistics(deviceKey, kMicrCounters, "MICR") {}
CMicrStatistics::~CMicrStatistics() = default;

LONG CMicrStatistics::SetValue(LONG id, const std::u16string& text)
{
    const LONG k = id - kFirstEquipment;
    // The range test stands before the table access and guards it. Offset 7 gives
    // FirmwareRevision; 5 and 6 hit empty entries and 10 lies past the end, so these are refused.
    if (k < 0 || k >= static_cast<LONG>(std::size(kMicrEquipment)) || !*kMicrEquipment[k])
        return plat::opos::OPOS_E_ILLEGAL;
    // The reader's texts are filed by name through the device info, not by id through setText as
    // in the base class.
    return SetDeviceInfo(kMicrEquipment[k], text);
}

// An id the reader does not count is refused before it reaches the engine, whereas the base class
// passes every id on.
LONG CMicrStatistics::SetValue(LONG id, LONG count)
{
    const LONG engineId = micrEngineId(id);
    return engineId < 0 ? plat::opos::OPOS_E_ILLEGAL : CPtrStatistics::SetValue(engineId, count);
}

LONG CMicrStatistics::Value(LONG id) const
{
    const LONG engineId = micrEngineId(id);
    // An unknown id reads as 0, which looks the same as a counter that stands at zero.
    return engineId < 0 ? 0 : CPtrStatistics::Value(engineId);
}
