// Statistics of core B over the shared engine (outside/IoCoreCommon).
#include "outside/IoCoreB/include/PtrStatistics.h"

#include "outside/IoCoreCommon/Statistics.h"

#include "platform/opos/OposConstants.h"

namespace iocoreb {

namespace {

// The printer counters by id from 0x20000; what the printer service counts under each: README.md.
constexpr const char* kPrinterCounters[] = {
    "HoursPoweredCount",     "CommunicationErrorCount",
    "BarcodePrintedCount",   "FormInsertionCount",
    "HomeErrorCount",        "NVRAMWriteCount",
    "PaperCutCount",         "FailedPaperCutCount",
    "PrinterFaultCount",     "ReceiptCharacterPrintedCount",
    "ReceiptCoverOpenCount", "ReceiptLinePrintedCount",
    "ReceiptLineFeedCount",  "JournalLinePrintedCount",
};
// Entries are names without ids, so position alone ties a name to its counter, as in the printer
// table, where index 6, PaperCutCount, is 0x20006. Reordering or inserting in the middle shifts
// the ids after it; append instead.
constexpr const char* kDrawerCounters[] = {
    "HoursPoweredCount",
    "CommunicationErrorCount",
    "DrawerGoodOpenCount",
    "DrawerFailedOpenCount",
};
constexpr const char* kDisplayCounters[] = {
    "HoursPoweredCount",
    "CommunicationErrorCount",
};

}   // namespace

// The counter tables have static storage, so the span handed to the engine never dangles.
CBaseStatistics::CBaseStatistics(const std::u16string& deviceKey, std::span<const char* const> counters,
                                 const char* category)
    : m_engine(std::make_unique<iocore::StatisticsEngine>("IoCoreB", deviceKey, counters, category))
{}
// Defined here because unique_ptr can delete the engine only where StatisticsEngine is a complete
// type.
CBaseStatistics::~CBaseStatistics() = default;
// Copies the engine itself, so the two objects never share one.
CBaseStatistics::CBaseStatistics(const CBaseStatistics& o)
    : m_engine(std::make_unique<iocore::StatisticsEngine>(*o.m_engine))
{}
CBaseStatistics& CBaseStatistics::operator=(const CBaseStatistics& o)
{
    // Assigns into the existing engine; m_engine keeps pointing at the same object.
    if (this != &o) *m_engine = *o.m_engine;
    return *this;
}

// Leaves the engine alone: the constructor has already created it, and InitStatistics runs its
// init.
LONG CBaseStatistics::InitInstance() { return plat::opos::OPOS_SUCCESS; }
LONG CBaseStatistics::InitStatistics() { return m_engine->init(); }
LONG CBaseStatistics::ExitStatistics() { return m_engine->exit(); }
LONG CBaseStatistics::ResetStatistics(const std::u16string& names, LONG* extended)
{
    return m_engine->reset(names, extended);
}
LONG CBaseStatistics::RetrieveStatistics(std::u16string& xml, LONG* extended)
{
    return m_engine->retrieve(xml, extended);
}
LONG CBaseStatistics::UpdateStatistics(const std::u16string& settings, LONG* extended)
{
    return m_engine->update(settings, extended);
}
LONG CBaseStatistics::SetValue(LONG id, const std::u16string& text) { return m_engine->setText(id, text); }
// Unlike the text overload, this one adds: count is an increment, so 1 records one more event.
LONG CBaseStatistics::SetValue(LONG id, LONG count) { return m_engine->add(id, count); }
LONG CBaseStatistics::SetDeviceInfo(const std::u16string& name, const std::u16string& value)
{
    return m_engine->setDeviceInfo(name, value);
}
// The engine call yields no result here, so the answer is OPOS_SUCCESS every time; PortClose does
// the same.
LONG CBaseStatistics::PortOpen()
{
    m_engine->portOpen();
    return plat::opos::OPOS_SUCCESS;
}
LONG CBaseStatistics::PortClose()
{
    m_engine->portClose();
    return plat::opos::OPOS_SUCCESS;
}
LONG CBaseStatistics::GetClaimedDevice() { return m_engine->claimed(); }
LONG CBaseStatistics::Value(LONG id) const { return m_engine->value(id); }
std::string CBaseStatistics::NameOf(LONG id) const { return m_engine->nameOf(id); }

// The span takes its length from the array, here 14, so a new counter needs no separate count.
CPtrStatistics::CPtrStatistics(const std::u16string& deviceKey)
    : CBaseStatistics(deviceKey, kPrinterCounters, "POSPrinter")
{}
CPtrStatistics::~CPtrStatistics() = default;

CDrawerStatistics::CDrawerStatistics(const std::u16string& deviceKey)
    : CBaseStatistics(deviceKey, kDrawerCounters, "CashDrawer")
{}
CDrawerStatistics::~CDrawerStatistics() = default;

CDispStatistics::CDispStatistics(const std::u16string& deviceKey)
    : CBaseStatistics(deviceKey, kDisplayCounters, "LineDisplay")
{}
CDispStatistics::~CDispStatistics() = default;

// Attributes live in this object's own map and bypass the engine. An unknown id is added, a known
// one overwritten.
LONG CDispStatistics::SetAttribute(LONG id, LONG value)
{
    m_attributes[id] = value;
    return plat::opos::OPOS_SUCCESS;
}

LONG CDispStatistics::GetAttribute(LONG id, LONG* value)
{
    if (!value) return plat::opos::OPOS_E_ILLEGAL;
    // find, unlike operator[], adds no entry on a read. An id never set reads as 0 with
    // OPOS_SUCCESS, the same as a stored 0.
    auto it = m_attributes.find(id);
    *value = it == m_attributes.end() ? 0 : it->second;
    return plat::opos::OPOS_SUCCESS;
}

}   // namespace iocoreb
