/*
 * Serves several device kinds from one engine object by noting which kind is calling. Each
 * ForDevice operation takes m_lock, records its kind through TakeKind and then runs the engine's
 * ordinary operation; the overrides for names, registry values and the category walk read
 * m_currentKind to pick that kind's share of the statistics. m_startedKinds tells the first start,
 * which checks the folder and opens the file, from later ones, and the last exit ends the engine
 * and releases the port. The objects themselves live in a list keyed by device key and port.
 */
#include "posshared/statistics/CQVStatistics.h"

#include "platform/opos/OposConstants.h"
#include "posshared/COposRegistry.h"
#include "posshared/SharedByKey.h"
#include "posshared/statistics/StatisticsPortRecord.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace posshared {

using namespace plat::opos;
using namespace stats;

namespace {

// The position is the statistic's index, and its id is kStatisticBase plus that index, so the
// order must agree with kKinds and with the ids of the two readers. GoodReadCount stands at 23 and
// 26 and FailedReadCount at 24 and 27: a name alone does not settle the index.
constexpr const char* kNames[CQVStatistics::kStatistics] = {
    "HoursPoweredCount",            "CommunicationErrorCount",   "BarcodePrintedCount",
    "FormInsertionCount",           "HomeErrorCount",            "JournalCharacterPrintedCount",
    "JournalLinePrintedCount",      "MaximumTempReachedCount",   "NVRAMWriteCount",
    "PaperCutCount",                "FailedPaperCutCount",       "PrinterFaultCount",
    "PrintSideChangeCount",         "FailedPrintSideChangeCount", "ReceiptCharacterPrintedCount",
    "ReceiptCoverOpenCount",        "ReceiptLineFeedCount",      "ReceiptLinePrintedCount",
    "SlipCharacterPrintedCount",    "SlipCoverOpenCount",        "SlipLineFeedCount",
    "SlipLinePrintedCount",         "StampFiredCount",           "GoodReadCount",
    "FailedReadCount",              "FailedDataParseCount",      "GoodReadCount",
    "FailedReadCount",              "WriteCount",                "FailedWriteCount",
    "EraseCount",                   "MediumRemovedCount",        "MediumSize",
    "MediumFreeSpace",
};

// The statistic indexes each kind owns, and its category text.
struct KindRange {
    LONG kind;
    // Both ends belong to the range: the MICR's 23 to 25 are three statistics.
    size_t first, last;
    const char* category;
};
constexpr KindRange kKinds[] = {
    {CQVStatistics::kKindPrinter, 2, 22, "POSPrinter"},
    {CQVStatistics::kKindMicr, 23, 25, "MICR"},
    {CQVStatistics::kKindCheckScanner, 26, 27, "CheckScanner"},
    {CQVStatistics::kKindJournal, 28, 33, "ElectronicJournal"},
};
// Matches one kind exactly. A combination such as 3 (printer and MICR) finds nothing, so an OR-ed
// mask cannot pass for a kind.
const KindRange* rangeOf(LONG kind)
{
    for (const KindRange& r : kKinds)
        if (r.kind == kind) return &r;
    return nullptr;
}

// The names the MICR and the check scanner share: each kind reads the attributes of its own.
constexpr DWORD kMicrGoodRead = 0x20017, kMicrFailedRead = 0x20018, kScannerGoodRead = 0x2001A,
                kScannerFailedRead = 0x2001B;

constexpr DWORD kStatisticsPortWaitMs = 1000;
constexpr LONG kEveryCallback = 15;

// The shared objects of this module: created and deleted as service objects open and close.
SharedByKey<CQVStatistics>& sharedList()
{
    // Made at the first call, which the language guards against two threads arriving together.
    static SharedByKey<CQVStatistics> list;
    return list;
}

// The flag speaks for the key alone: a key that opens but has no "Port" still counts as opened.
std::string portOf(const std::string& deviceKeyPath, bool* opened)
{
    COposRegistry key;
    *opened = key.OpenKey("\\ServiceOPOS", deviceKeyPath.c_str(), 0) == kRegOk;
    std::string port;
    if (*opened) key.QueryString("Port", port);
    return port;
}

}   // namespace

CQVStatistics::CQVStatistics(const std::string& deviceKeyPath) : CCommonStatistics(deviceKeyPath) {}

// The port calls this object's receivers from its own thread: it goes before this class's part of
// the object does.
CQVStatistics::~CQVStatistics() { DestroyPortObjects(); }

const char* CQVStatistics::CategoryOf(LONG kind)
{
    const KindRange* r = rangeOf(kind);
    return r ? r->category : nullptr;
}

CQVStatistics* CQVStatistics::AcquireShared(const std::string& deviceKeyPath)
{
    bool opened = false;
    const std::string port = portOf(deviceKeyPath, &opened);
    if (!opened) return nullptr;
    // The port is part of the key, so the same device set to another port gets an object of its
    // own.
    return sharedList().Acquire(SharedDeviceKey(deviceKeyPath, port), [&]() -> CQVStatistics* {
        auto* made = new (std::nothrow) CQVStatistics(deviceKeyPath);
        // Kept so that ReleaseShared builds the same key even if the registry's "Port" has changed
        // since.
        if (made) made->m_portName = port;
        return made;
    });
}

void CQVStatistics::ReleaseShared(const std::string& deviceKeyPath)
{
    // The last release deletes this very object, so nothing of it may be touched after this call.
    sharedList().Release(SharedDeviceKey(deviceKeyPath, m_portName), this);
}

size_t CQVStatistics::SharedCount() { return sharedList().Count(); }

// Call it with m_lock held: the kind stays in m_currentKind for the whole operation that follows,
// and another thread's kind would turn its names and ranges into those of another device. An
// unknown kind leaves the former one in place.
bool CQVStatistics::TakeKind(LONG kind)
{
    if (!rangeOf(kind)) return false;
    m_currentKind = kind;
    return true;
}

// ---- the engine's steps as this printer takes them

LONG CQVStatistics::InitStatistics(LONG& ext)
{
    ext = 0;
    // InitStatisticsForDevice already holds this lock on the same thread, so m_lock has to be
    // recursive.
    std::lock_guard guard(m_lock);
    if (!m_port) return OPOS_E_FAILURE;
    // Statistics that have no folder for their file cannot start: the printer is not asked.
    std::string folder;
    if (m_startedKinds == 0 && FindStatisticsFolder(folder) != OPOSStatistics::kOk) return OPOS_E_FAILURE;
    // A further kind finds the port claimed by the first and does not claim it again.
    if (!m_portClaimed) {
        if (ClaimStatisticsPort() != OPOS_SUCCESS) return OPOS_E_FAILURE;
        m_portClaimed = 1;
    }
    const LONG result = CCommonStatistics::InitStatistics(ext);
    if (result != OPOS_SUCCESS && m_portClaimed) {
        ReleaseStatisticsPort();
        m_portClaimed = 0;
    }
    return result;
}

LONG CQVStatistics::ExitStatistics(LONG& ext)
{
    std::lock_guard guard(m_lock);
    // The engine ends its work while the port is still claimed; only then is the port given up,
    // and the flag cleared so that the next start claims it anew.
    const LONG result = CCommonStatistics::ExitStatistics(ext);
    if (m_port) {
        ReleaseStatisticsPort();
        m_portClaimed = 0;
    }
    return result;
}

// One file for every kind of the printer: the model name, and the serial number once known.
LONG CQVStatistics::OpenInfoFile()
{
    // With a kind already started the file is open and stays as it is. During the first start the
    // count is still 0, because InitStatisticsForDevice raises it only afterwards.
    if (m_startedKinds > 0) return 0;
    std::string name = m_equipment[kItemModelName].ToCString();
    const std::string serial = m_equipment[kItemSerialNumber].ToCString();
    // Model "ABC" with serial "123" gives "ABC123.xml"; an empty serial or "UNKNOWN" gives
    // "ABC.xml".
    if (!serial.empty() && serial != "UNKNOWN") name += serial;
    return OpenInfoFileNamed(name + ".xml");
}

LONG CQVStatistics::IDToStatistics(LONG id, std::string& name, LONG& ext)
{
    // As an unsigned word a negative id becomes very large, fails the upper bound and goes to the
    // engine instead of indexing kNames.
    const DWORD word = static_cast<DWORD>(id);
    if (word >= kFirstDeviceStatistic && word < kStatisticBase + kStatistics) {
        ext = 0;
        name = kNames[word - kStatisticBase];
        return OPOS_SUCCESS;
    }
    return CCommonStatistics::IDToStatistics(id, name, ext);
}

LONG CQVStatistics::GetRegValueName(LONG id, std::string& name)
{
    const DWORD word = static_cast<DWORD>(id);
    if (word < kFirstDeviceStatistic || word >= kStatisticBase + kStatistics)
        return CCommonStatistics::GetRegValueName(id, name);
    // Both readers would get the same value name, "StatsGoodReadCount" for instance. The counter
    // of the reader that is not calling therefore gets an empty name, still with success.
    const bool otherReader = (m_currentKind == kKindMicr && (word == kScannerGoodRead || word == kScannerFailedRead)) ||
                             (m_currentKind == kKindCheckScanner && (word == kMicrGoodRead || word == kMicrFailedRead));
    name = otherReader ? std::string() : std::string("Stats") + kNames[word - kStatisticBase];
    return OPOS_SUCCESS;
}

void CQVStatistics::InitEvent()
{
    // The engine adds its own statistics first; the loop then fills up to 34, so each index of
    // kNames has an entry.
    CCommonStatistics::InitEvent();
    while (StatisticCount() < kStatistics) AddStatistic();
}

LONG CQVStatistics::StatisticsToID(const std::string& name, LONG& id, LONG& ext)
{
    // The calling kind's range is searched first, which settles the doubled names: "GoodReadCount"
    // is index 23 for the MICR and 26 for the check scanner. A name outside the range is left to
    // the engine.
    if (const KindRange* r = rangeOf(m_currentKind))
        for (size_t index = r->first; index <= r->last; ++index)
            if (name == kNames[index]) {
                ext = 0;
                id = static_cast<LONG>(kStatisticBase + index);
                return OPOS_SUCCESS;
            }
    return CCommonStatistics::StatisticsToID(name, id, ext);
}

bool CQVStatistics::IsInCategoryWalk(size_t index) const
{
    // Indexes 0 and 1, the hours powered and the communication errors, belong to every kind.
    if (index < 2) return true;
    const KindRange* r = rangeOf(m_currentKind);
    return r && index >= r->first && index <= r->last;
}

// The port of the device key's "Port", through the port library of this module's folder. The
// base keeps its own copy of the record.
LONG CQVStatistics::PortSetup()
{
    // The block ends the registry key's life before the port work starts. A registry failure is
    // returned with its own code.
    std::string port;
    {
        COposRegistry key;
        if (const int rc = key.OpenKey("\\ServiceOPOS", m_deviceKeyPath.c_str(), 0); rc != kRegOk) return rc;
        if (const int rc = key.QueryString("Port", port); rc != kRegOk) return rc;
    }
    PORT_INIT_INFO* record = SetPortInfo(port.c_str());
    if (!record) return OPOS_E_FAILURE;
    LONG ext = 0;
    // The port reports to this object through its CPortEvents part, which is why the destructor
    // takes the port down first.
    m_port->InitPort(record, CSoPort::ModeRecord, static_cast<CPortEvents*>(this), &ext);
    FreePortInfo(record);
    return OPOS_SUCCESS;
}

// ---- per kind

LONG CQVStatistics::InitInstanceForDevice(LONG kind, const std::string& deviceKeyPath)
{
    std::lock_guard guard(m_lock);
    if (!TakeKind(kind)) return OPOS_E_FAILURE;
    m_deviceKeyPath = deviceKeyPath;
    // The first kind sets the engine up; a later one only loads the attributes again, now under
    // its own kind and device key. A failed setup leaves the flag at 0, so the next kind tries in
    // full.
    if (m_instanceSetUp) {
        LoadAttribute();
        return OPOS_SUCCESS;
    }
    const LONG result = InitInstance();
    if (result == OPOS_SUCCESS) m_instanceSetUp = 1;
    return result;
}

void CQVStatistics::SetValueForDevice(LONG id, LONG count, LONG kind)
{
    std::lock_guard guard(m_lock);
    if (TakeKind(kind)) SetValue(id, count);
}

void CQVStatistics::SetValueForDevice(LONG id, const char* text, LONG kind)
{
    std::lock_guard guard(m_lock);
    // A null text becomes an empty one, since a std::string must not be built from null.
    if (TakeKind(kind)) SetValue(id, std::string(text ? text : ""));
}

LONG CQVStatistics::InitStatisticsForDevice(LONG kind, LONG& ext)
{
    ext = 0;
    std::lock_guard guard(m_lock);
    if (!TakeKind(kind)) return OPOS_E_FAILURE;
    const LONG result = InitStatistics(ext);
    // Counted only after success, because InitStatistics and OpenInfoFile take a count of 0 as the
    // first start. The printer and then the MICR give counts 1 and 2 and masks 1 and 3.
    if (result == OPOS_SUCCESS) {
        ++m_startedKinds;
        m_kindMask |= kind;
    }
    return result;
}

LONG CQVStatistics::ExitStatisticsForDevice(LONG kind, LONG& ext)
{
    ext = 0;
    std::lock_guard guard(m_lock);
    if (!TakeKind(kind)) return OPOS_E_FAILURE;
    // The count before this exit decides. With printer and MICR started (count 2, mask 3) the
    // MICR's exit sees 2, leaves mask 1 and returns; the printer's exit then sees 1 and ends the
    // engine.
    const LONG before = m_startedKinds--;
    m_kindMask &= ~kind;
    if (before != 1) {
        // An exit without a start brings the count to -1; put back to 0, it cannot hide the next
        // first start.
        if (m_startedKinds < 0) m_startedKinds = 0;
        return OPOS_SUCCESS;
    }
    return ExitStatistics(ext);
}

LONG CQVStatistics::UpdateStatisticsForDevice(const std::string& list, LONG kind, LONG& ext)
{
    ext = 0;
    std::lock_guard guard(m_lock);
    if (!TakeKind(kind)) return OPOS_E_FAILURE;
    return UpdateStatistics(list, ext);
}

LONG CQVStatistics::ResetStatisticsForDevice(const std::string& list, LONG kind, LONG& ext)
{
    ext = 0;
    std::lock_guard guard(m_lock);
    if (!TakeKind(kind)) return OPOS_E_FAILURE;
    return ResetStatistics(list, ext);
}

LONG CQVStatistics::RetrieveStatisticsForDevice(std::string& buffer, LONG kind, LONG& ext)
{
    ext = 0;
    std::lock_guard guard(m_lock);
    if (!TakeKind(kind)) return OPOS_E_FAILURE;
    CStringEx category;
    category.AppendText(CategoryOf(kind));
    // All kinds share one set of equipment values and one document, so the category there may be
    // that of the kind that asked before. Both are set to the caller's before the retrieval reads
    // them.
    if (m_equipment.size() > kItemDeviceCategory) m_equipment[kItemDeviceCategory] = category;
    SetValueToXMLInfo(static_cast<LONG>(kEquipmentBase + kItemDeviceCategory), category);
    return RetrieveStatistics(buffer, ext);
}

// Neither call touches m_portClaimed, which records only the claim that InitStatistics makes.
LONG CQVStatistics::PortOpen() { return ClaimStatisticsPort(); }
LONG CQVStatistics::PortClose() { return ReleaseStatisticsPort(); }
LONG CQVStatistics::GetClaimedDeviceKinds() { return m_kindMask; }

LONG CQVStatistics::ClaimStatisticsPort()
{
    if (!m_port) return OPOS_E_FAILURE;
    m_port->Claim(kStatisticsPortWaitMs);
    m_port->Enable(kEveryCallback);
    return OPOS_SUCCESS;
}

LONG CQVStatistics::ReleaseStatisticsPort()
{
    if (!m_port) return OPOS_E_FAILURE;
    m_port->Release();
    return OPOS_SUCCESS;
}

}   // namespace posshared
