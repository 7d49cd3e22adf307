/*
 * Keeps a device's usage counts and equipment texts in memory, merges them into an XML statistics
 * file, and answers the reset, retrieve and update requests. An id is a base plus a position, so
 * attributes, pending counts and equipment texts are tables indexed by id. InitInstance builds the
 * tables, InitStatistics opens the file, and ExitStatistics merges and closes. A request list is
 * split into elements, checked as a whole against the attributes, and then carried out id by id.
 * Counts kept by the printer itself are not reset there: a baseline stored beside them is
 * subtracted.
 */
#include "posshared/statistics/CCommonStatistics.h"

#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posshared/COposRegistry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <mutex>

namespace posshared {

using namespace plat::opos;
using namespace stats;

namespace {

constexpr LONG kBadName = badArgument(1);   // a malformed or unknown element of a list
// Position is identity: entry i has the id kStatisticBase + i, and IDToStatistics indexes this
// array with the id. Reordering it would swap the names of stored counts.
constexpr const char* kCommonNames[] = {"HoursPoweredCount", "CommunicationErrorCount"};

// The C library's reading of a stored text: leading digits, 0 for none; saturated to 32 bits.
long long readCount(const std::string& text)
{
    // strtoll accepts leading blanks and a sign and stops at the first other character, so "12abc"
    // reads as 12 and "-1" as -1. Its own overflow result is a 64-bit limit, which the clamp then
    // brings down to the 32-bit one.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return std::clamp<long long>(value, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max());
}
long long readCount(const CStringEx& text) { return readCount(text.ToCString()); }

// A sum past the largest count is reported as the largest count.
LONG saturated(long long value)
{
    // Only the upper end is limited: 2147483647 + 5 stays 2147483647, where a plain cast could
    // turn negative.
    return static_cast<LONG>(std::min<long long>(value, std::numeric_limits<LONG>::max()));
}

CStringEx decimal(long long value)
{
    CStringEx text;
    text.AssignString(std::to_string(value));
    return text;
}

CStringEx textOf(const char* text)
{
    CStringEx bytes;
    bytes.AppendText(text);
    return bytes;
}

// Only the digits 0 to 9, at most 10 of them, not above 2147483647; an empty value passes.
bool isCountText(const std::string& value)
{
    // The length test comes first so that strtoll below sees a number that fits 64 bits. Leading
    // zeros count towards the length: "0000000012" passes, "00000000012" does not. "2147483648"
    // has 10 digits and fails on the final comparison.
    if (value.size() > 10) return false;
    for (char c : value)
        if (c < '0' || c > '9') return false;
    return value.empty() || std::strtoll(value.c_str(), nullptr, 10) <= std::numeric_limits<LONG>::max();
}

// The selection mask of a category, 0 for a statistic's name.
DWORD categoryMask(const std::string& name)
{
    // The empty name selects both categories at once. Since 0 means "not a category", callers go
    // on to look such a name up as a single statistic or equipment item.
    if (name.empty()) return kAttrCategories;
    if (name == "U_") return kAttrStandard;
    if (name == "M_") return kAttrMaker;
    return 0;
}

// Decides which group of the file an entry is read from and written to. Changing kAttrStandard on
// a statistic that already has a stored count makes later reads look in the other group.
LONG entryKind(DWORD attribute) { return (attribute & kAttrStandard) ? kEntryParameter : kEntryMaker; }

}   // namespace

CCommonStatistics::CCommonStatistics(const std::string& deviceKeyPath) : m_deviceKeyPath(deviceKeyPath) {}

// A derived part is already gone when this body runs, so a derived class has to free its own port
// objects in its own destructor.
CCommonStatistics::~CCommonStatistics()
{
    DestroyPortObjects();
    m_statisticsFile.reset();
}

std::string CCommonStatistics::LogicalDeviceName() const
{
    // Cuts at the first backslash: "POSPrinter\LP1" gives "LP1", and a path without a backslash
    // gives an empty name.
    const size_t cut = m_deviceKeyPath.find('\\');
    return cut == std::string::npos ? std::string() : m_deviceKeyPath.substr(cut + 1);
}

// Turns an id into its slot in one of the two attribute tables, or null when the id is in neither
// range or past the table's end. The pointer goes stale as soon as InitEvent or InitEquipment
// rebuilds the table, so use it at once and under the lock.
DWORD* CCommonStatistics::AttributeOf(LONG id)
{
    const DWORD word = static_cast<DWORD>(id);
    if (isEquipmentId(word)) {
        const DWORD item = word - kEquipmentBase;
        return item < m_equipmentAttributes.size() ? &m_equipmentAttributes[item] : nullptr;
    }
    if (isStatisticId(word)) {
        const DWORD index = word - kStatisticBase;
        return index < m_attributes.size() ? &m_attributes[index] : nullptr;
    }
    return nullptr;
}

// Order matters: the tables must exist before LoadAttribute, which walks them and overwrites their
// defaults. Calling this again discards pending counts, because InitEvent clears them, but keeps
// an existing file object.
LONG CCommonStatistics::InitInstance()
{
    std::lock_guard guard(m_lock);
    if (CreatePortObjects() != OPOS_SUCCESS || PortSetup() != OPOS_SUCCESS) return OPOS_E_FAILURE;
    if (!m_statisticsFile) m_statisticsFile = std::make_unique<CStatisticsXmlFile>();
    InitEquipment();
    InitEvent();
    LoadAttribute();
    return OPOS_SUCCESS;
}

// The same build as InitInstance without PortSetup. It takes no lock itself.
LONG CCommonStatistics::InitVariables()
{
    if (CreatePortObjects() != OPOS_SUCCESS) return OPOS_E_FAILURE;
    if (!m_statisticsFile) m_statisticsFile = std::make_unique<CStatisticsXmlFile>();
    InitEquipment();
    InitEvent();
    LoadAttribute();
    return OPOS_SUCCESS;
}

void CCommonStatistics::InitEvent()
{
    m_attributes.clear();
    m_pendingCounts.clear();
    // One AddStatistic for each common name, in array order, gives these statistics the first
    // positions and so the ids that StatisticsToID computes.
    for (size_t i = 0; i < std::size(kCommonNames); ++i) AddStatistic();
}

// Lays registry settings over the built-in attributes. A missing key or value is no error: the
// attribute keeps what it had.
void CCommonStatistics::LoadAttribute()
{
    COposRegistry key;
    if (key.OpenKey("\\ServiceOPOS", m_deviceKeyPath.c_str(), 0) != kRegOk) return;
    // The value name comes from GetRegValueName, for example "StatsHoursPoweredCount". An id it
    // refuses is passed over.
    auto load = [&](LONG id, DWORD& attribute) {
        std::string name;
        DWORD value = 0;
        if (GetRegValueName(id, name) == OPOS_SUCCESS && key.QueryDword(name.c_str(), &value) == kRegOk)
            attribute = value;
    };
    for (size_t index = 0; index < m_attributes.size(); ++index)
        load(static_cast<LONG>(kStatisticBase + index), m_attributes[index]);
    for (size_t item = 0; item < m_equipmentAttributes.size(); ++item)
        load(static_cast<LONG>(kEquipmentBase + item), m_equipmentAttributes[item]);
}

// Starts counting for a claimed device. A missing registry key or "Port" value ends it before the
// file is opened, with m_started still as it was.
LONG CCommonStatistics::InitStatistics(LONG& ext)
{
    ext = 0;
    std::lock_guard guard(m_lock);
    // Nothing to start before InitInstance built the tables.
    if (!m_statisticsFile || m_attributes.empty() ||
        m_equipment.size() != static_cast<size_t>(kEquipmentItems))
        return OPOS_E_FAILURE;
    std::string port;
    {
        COposRegistry key;
        if (key.OpenKey("\\ServiceOPOS", m_deviceKeyPath.c_str(), 0) != kRegOk ||
            key.QueryString("Port", port) != kRegOk)
            return OPOS_E_FAILURE;
    }
    DeferredSaves saves(m_statisticsFile.get());
    FillEquipment(port);
    const LONG opened = OpenInfoFile();
    if (opened == OPOSStatistics::kFailed) return OPOS_E_FAILURE;
    // Has to follow OpenInfoFile, since the installation date is taken from the file and not from
    // what FillEquipment supplied.
    if (m_equipment.size() > kItemInstallationDate)
        GetValueFromXMLInfo(static_cast<LONG>(kEquipmentBase + kItemInstallationDate),
                            m_equipment[kItemInstallationDate]);
    // A file just created has no equipment entries yet, so they are written now. For a file that
    // existed, they are written by StoreStatistics.
    if (opened == OPOSStatistics::kCreated) UpdateEquipmentInfo();
    ProcHoursPoweredCountStart();
    // Set before the result of Finish is known: even when this method then reports failure,
    // ExitStatistics still does its closing work.
    m_started = 1;
    return saves.Finish() == OPOSStatistics::kOk ? OPOS_SUCCESS : OPOS_E_FAILURE;
}

// Ends what InitStatistics began. Without a start it succeeds and touches nothing, so a second
// call is harmless.
LONG CCommonStatistics::ExitStatistics(LONG& ext)
{
    ext = 0;
    std::lock_guard guard(m_lock);
    if (!m_started) return OPOS_SUCCESS;
    DeferredSaves saves(m_statisticsFile.get());
    // The hours are closed before StoreStatistics, so that whatever this adds to the pending
    // counts is merged into the file.
    ProcHoursPoweredCountEnd();
    LONG result = StoreStatistics(ext);
    // An error from the store is kept in preference to one from Finish.
    if (saves.Finish() != OPOSStatistics::kOk && result == OPOS_SUCCESS) result = OPOS_E_FAILURE;
    if (m_statisticsFile) m_statisticsFile->Close();
    // Must come after the store, which reads these texts and counts. It runs even when the store
    // failed.
    MemoryClear();
    m_started = 0;
    return result;
}

// Empties the contents but keeps the table sizes, because positions are ids and InitStatistics
// checks the size of the equipment table. Attributes stay, so a new claim needs no new
// InitInstance.
void CCommonStatistics::MemoryClear()
{
    for (CStringEx& text : m_equipment) text.Clear();
    for (LONG& count : m_pendingCounts) count = 0;
}

// Writes the equipment texts, then adds each pending count to the stored one: 120 stored and 7
// pending become 127. An error ends the walk early, but counts already merged are 0 by then, so a
// repeated call does not add them twice.
LONG CCommonStatistics::StoreStatistics(LONG& ext)
{
    ext = 0;
    // ExitStatistics calls this with m_lock already held, so m_lock has to be a recursive mutex. A
    // plain one would deadlock here.
    std::lock_guard guard(m_lock);
    DeferredSaves saves(m_statisticsFile.get());
    for (size_t item = 0; item < m_equipment.size(); ++item) {
        const LONG result = SetValueToXMLInfo(static_cast<LONG>(kEquipmentBase + item), m_equipment[item]);
        if (result != OPOS_SUCCESS) return result;
    }
    for (size_t index = 0; index < m_attributes.size(); ++index) {
        const DWORD attribute = m_attributes[index];
        const LONG id = static_cast<LONG>(kStatisticBase + index);
        // Statistics in no category are not stored. Those counted by the printer have no pending
        // count to merge; their entries change when retrieved, reset or updated.
        if (!(attribute & kAttrCategories) || (attribute & kAttrFromPrinter)) continue;
        if (attribute & kAttrUnsupported) {
            SetValueToXMLInfo(id, textOf("-1"));
            continue;
        }
        CStringEx stored;
        // An entry that cannot be read counts as 0, so the first merge creates it with the pending
        // count alone.
        if (GetValueFromXMLInfo(id, stored) != OPOS_SUCCESS) stored = textOf("0");
        const LONG result =
            SetValueToXMLInfo(id, decimal(saturated(readCount(stored) + m_pendingCounts[index])));
        if (result != OPOS_SUCCESS) return result;
        // Merged: counting them again at the next merge would count them twice.
        m_pendingCounts[index] = 0;
    }
    if (m_statisticsFile) m_statisticsFile->Save(m_statisticsFilePath);
    return saves.Finish() == OPOSStatistics::kOk ? OPOS_SUCCESS : OPOS_E_FAILURE;
}

// Counts in memory; the file sees the sum at the next store or retrieval. Unknown and unsupported
// ids are ignored without an error.
void CCommonStatistics::SetValue(LONG id, LONG count)
{
    std::lock_guard guard(m_lock);
    const DWORD word = static_cast<DWORD>(id);
    if (!isStatisticId(word)) return;
    const DWORD index = word - kStatisticBase;
    if (index >= m_pendingCounts.size() || (m_attributes[index] & kAttrUnsupported)) return;
    // The sum is made in 64 bits before it is limited. With 5 pending, a count of 3 gives 8 and a
    // count of -4 gives 6.
    m_pendingCounts[index] =
        saturated(static_cast<long long>(m_pendingCounts[index]) + (count < 0 ? 1 : count));
}

void CCommonStatistics::SetValue(LONG id, const std::string& text)
{
    std::lock_guard guard(m_lock);
    const DWORD word = static_cast<DWORD>(id);
    if (!isEquipmentId(word) || word - kEquipmentBase >= m_equipment.size()) return;
    // Changes memory only. The text reaches the file when the item is retrieved or at the next
    // StoreStatistics.
    m_equipment[word - kEquipmentBase].AssignString(text);
}

void CCommonStatistics::SetAttribute(LONG id, LONG attribute)
{
    std::lock_guard guard(m_lock);
    // Replaces the whole attribute word, so a caller who wants to change one bit has to read the
    // word first. It is not written to the registry, and the next InitInstance rebuilds it.
    if (DWORD* word = AttributeOf(id)) *word = static_cast<DWORD>(attribute);
}

LONG CCommonStatistics::GetAttribute(LONG id)
{
    std::lock_guard guard(m_lock);
    const DWORD* word = AttributeOf(id);
    return word ? static_cast<LONG>(*word) : -1;
}

// Names must match exactly, including case. On failure id is -1 and ext marks a bad list element.
// Category names such as "U_" are not known here, so callers sort them out first.
LONG CCommonStatistics::StatisticsToID(const std::string& name, LONG& id, LONG& ext)
{
    ext = 0;
    id = -1;
    for (size_t i = 0; i < std::size(kCommonNames); ++i)
        if (name == kCommonNames[i]) {
            id = static_cast<LONG>(kStatisticBase + i);
            return OPOS_SUCCESS;
        }
    for (LONG item = 0; item < kEquipmentItems; ++item)
        if (name == kEquipmentNames[item]) {
            id = static_cast<LONG>(kEquipmentBase) + item;
            return OPOS_SUCCESS;
        }
    ext = kBadName;
    return OPOS_E_ILLEGAL;
}

// The reverse of StatisticsToID. An unknown id leaves the name empty and ext at 0, because it is
// not a fault in an application's list.
LONG CCommonStatistics::IDToStatistics(LONG id, std::string& name, LONG& ext)
{
    ext = 0;
    name.clear();
    const DWORD word = static_cast<DWORD>(id);
    if (isEquipmentId(word) && word - kEquipmentBase < static_cast<DWORD>(kEquipmentItems)) {
        name = kEquipmentNames[word - kEquipmentBase];
        return OPOS_SUCCESS;
    }
    if (word == kHoursPoweredCount || word == kCommunicationErrorCount) {
        name = kCommonNames[word - kStatisticBase];
        return OPOS_SUCCESS;
    }
    return OPOS_E_FAILURE;
}

LONG CCommonStatistics::GetRegValueName(LONG id, std::string& name)
{
    std::string statistic;
    LONG ext = 0;
    const DWORD word = static_cast<DWORD>(id);
    const bool engineId =
        (isEquipmentId(word) && word - kEquipmentBase < static_cast<DWORD>(kEquipmentItems)) ||
        word == kHoursPoweredCount || word == kCommunicationErrorCount;
    // The qualified call keeps to this class's own names even if a derived class overrides
    // IDToStatistics, and engineId keeps out ids beyond them.
    if (!engineId || CCommonStatistics::IDToStatistics(id, statistic, ext) != OPOS_SUCCESS)
        return OPOS_E_FAILURE;
    name = "Stats" + statistic;
    return OPOS_SUCCESS;
}

// Splits at commas. An empty element is kept because it is the name that selects everything:
// "A,,B" gives "A", "" and "B". For an update such an element has no '=' and makes DevideValue
// refuse the list, so "HoursPoweredCount=5," is an error.
void CCommonStatistics::DevideParam(const std::string& list, std::vector<std::string>& names)
{
    names.clear();
    if (list.empty()) {
        names.emplace_back();
        return;
    }
    std::string rest = list;
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        std::string element;
        if (comma == std::string::npos) {
            element = rest;
            rest.clear();
        } else {
            element = rest.substr(0, comma);
            rest = rest.substr(comma + 1);
        }
        names.push_back(plat::trim(element));
        // A list that ends in a comma names everything once more.
        if (comma != std::string::npos && rest.empty()) names.emplace_back();
    }
}

// Splits at the first '=', so "A=b=c" gives "A" and "b=c". "A=" is refused for lack of a value,
// but "=0" passes with an empty name, which applies the value 0 to everything that may be updated.
LONG CCommonStatistics::DevideValue(const std::string& item, std::string& name, std::string& value, LONG& ext)
{
    ext = 0;
    const size_t equals = item.find('=');
    if (item.empty() || equals == std::string::npos || equals + 1 == item.size()) {
        ext = kBadName;
        return OPOS_E_ILLEGAL;
    }
    name = plat::trim(item.substr(0, equals));
    value = plat::trim(item.substr(equals + 1));
    return OPOS_SUCCESS;
}

LONG CCommonStatistics::CheckAttribute(LONG id, LONG mode, LONG& ext)
{
    ext = 0;
    const DWORD* attribute = AttributeOf(id);
    if (!attribute) return OPOS_E_FAILURE;
    // All bits of mode must be present. An id outside the tables is a plain failure, while a known
    // one that does not permit the operation gives the extended statistics error.
    if ((*attribute & static_cast<DWORD>(mode)) == static_cast<DWORD>(mode)) return OPOS_SUCCESS;
    ext = OPOS_ESTATS_ERROR;
    return OPOS_E_EXTENDED;
}

// Stops at the first name that fails and returns its error. Category names fail here as unknown;
// an empty list succeeds.
LONG CCommonStatistics::CheckAttribute(const std::vector<std::string>& names, LONG mode, LONG& ext)
{
    for (const std::string& name : names) {
        LONG id = -1;
        LONG result = StatisticsToID(name, id, ext);
        if (result == OPOS_SUCCESS) result = CheckAttribute(id, mode, ext);
        if (result != OPOS_SUCCESS) return result;
    }
    return OPOS_SUCCESS;
}

// Lets every statistic be selected through a category. CheckParam does not ask this for a
// statistic that is named outright.
bool CCommonStatistics::IsInCategoryWalk(size_t) const { return true; }

// Turns list elements into ids in two passes: mark everything selected, then collect the marks.
// Ids are appended only after all elements have passed, so an error leaves the vector as it was;
// callers hand in an empty one.
LONG CCommonStatistics::CheckParam(const std::vector<std::string>& names, LONG mode, std::vector<DWORD>& ids,
                                   LONG& ext)
{
    ext = 0;
    std::vector<bool> equipmentMarks(m_equipmentAttributes.size()), statisticMarks(m_attributes.size());
    // A second selection of one id: an error when resetting or updating, passed over when retrieving.
    auto mark = [&](std::vector<bool>::reference selected) -> LONG {
        if (!selected) {
            selected = true;
            return OPOS_SUCCESS;
        }
        if (mode == kModeRetrieve) return OPOS_SUCCESS;
        ext = kBadName;
        return OPOS_E_ILLEGAL;
    };
    for (const std::string& name : names) {
        if (const DWORD mask = categoryMask(name); mask != 0 || name.empty()) {
            auto taken = [&](DWORD attribute) {
                // A category quietly leaves out members that do not permit the operation. The same
                // member named outright is an error, through CheckAttribute below.
                return (attribute & mask) && (attribute & static_cast<DWORD>(mode));
            };
            for (size_t item = 0; item < m_equipmentAttributes.size(); ++item)
                if (taken(m_equipmentAttributes[item]))
                    if (const LONG result = mark(equipmentMarks[item]); result != OPOS_SUCCESS) return result;
            for (size_t index = 0; index < m_attributes.size(); ++index)
                if (IsInCategoryWalk(index) && taken(m_attributes[index]))
                    if (const LONG result = mark(statisticMarks[index]); result != OPOS_SUCCESS)
                        return result;
            continue;
        }
        LONG id = -1;
        if (const LONG result = StatisticsToID(name, id, ext); result != OPOS_SUCCESS) return result;
        if (const LONG result = CheckAttribute(id, mode, ext); result != OPOS_SUCCESS) return result;
        const DWORD word = static_cast<DWORD>(id);
        // Stays a failure if the id is known by name but lies past the end of its table.
        LONG result = OPOS_E_FAILURE;
        if (isEquipmentId(word) && word - kEquipmentBase < equipmentMarks.size())
            result = mark(equipmentMarks[word - kEquipmentBase]);
        else if (isStatisticId(word) && word - kStatisticBase < statisticMarks.size())
            result = mark(statisticMarks[word - kStatisticBase]);
        if (result != OPOS_SUCCESS) return result;
    }
    // Ids in id order, whatever the order of the list.
    for (size_t item = 0; item < equipmentMarks.size(); ++item)
        if (equipmentMarks[item]) ids.push_back(static_cast<DWORD>(kEquipmentBase + item));
    // Equipment comes first, then statistics by position:
    // "CommunicationErrorCount,HoursPoweredCount" yields the hours first. CheckValue has to match
    // values to ids for this reason.
    for (size_t index = 0; index < statisticMarks.size(); ++index)
        if (statisticMarks[index]) ids.push_back(static_cast<DWORD>(kStatisticBase + index));
    return OPOS_SUCCESS;
}

// Pairs each id with its value, position by position.
// "CommunicationErrorCount=3,HoursPoweredCount=8" gives the ids in id order and the values "8" and
// "3". When it fails, ids and values may be partly filled and are not to be used.
LONG CCommonStatistics::CheckValue(const std::vector<std::string>& items, LONG mode, std::vector<DWORD>& ids,
                                   std::vector<CStringEx>& values, LONG& ext)
{
    ext = 0;
    std::vector<std::string> names(items.size()), texts(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        if (const LONG result = DevideValue(items[i], names[i], texts[i], ext); result != OPOS_SUCCESS)
            return result;
    if (const LONG result = CheckParam(names, mode, ids, ext); result != OPOS_SUCCESS) return result;
    values.assign(ids.size(), CStringEx());
    auto give = [&](size_t position, const std::string& text) -> bool {
        // Only statistics must be numbers; an equipment item takes any text.
        if (isStatisticId(ids[position]) && !isCountText(text)) return false;
        values[position].AssignString(text);
        return true;
    };
    for (size_t i = 0; i < names.size(); ++i) {
        const DWORD mask = categoryMask(names[i]);
        bool good = true;
        if (mask != 0) {
            // One value is given to each selected id of that category, so "U_=0" sets all
            // updatable standard entries to 0. A single statistic among them makes any non-numeric
            // value an error.
            for (size_t position = 0; position < ids.size() && good; ++position) {
                const DWORD* attribute = AttributeOf(static_cast<LONG>(ids[position]));
                if (attribute && (*attribute & mask)) good = give(position, texts[i]);
            }
        } else {
            LONG id = -1;
            if (const LONG result = StatisticsToID(names[i], id, ext); result != OPOS_SUCCESS) return result;
            for (size_t position = 0; position < ids.size(); ++position)
                if (ids[position] == static_cast<DWORD>(id)) {
                    good = give(position, texts[i]);
                    break;
                }
        }
        if (!good) {
            ext = kBadName;
            return OPOS_E_ILLEGAL;
        }
    }
    return OPOS_SUCCESS;
}

// Sorts by the same bit as entryKind, so that Retrieve looks for each name in the group where
// SetValueToXMLInfo wrote it.
void CCommonStatistics::SegmentStatistics(const std::vector<DWORD>& ids,
                                          std::vector<std::string>& standardNames,
                                          std::vector<std::string>& makerNames)
{
    for (DWORD id : ids) {
        if (!isStatisticId(id)) continue;   // the retrieval text always carries the whole equipment
        std::string name;
        LONG ext = 0;
        if (IDToStatistics(static_cast<LONG>(id), name, ext) != OPOS_SUCCESS) continue;
        const DWORD* attribute = AttributeOf(static_cast<LONG>(id));
        ((attribute && (*attribute & kAttrStandard)) ? standardNames : makerNames).push_back(name);
    }
}

LONG CCommonStatistics::ResetStatistics(const std::string& list, LONG& ext)
{
    ext = 0;
    std::lock_guard guard(m_lock);
    std::vector<std::string> names;
    std::vector<DWORD> ids;
    DevideParam(list, names);
    // The whole list is checked before anything is changed: one bad element and no statistic is
    // reset.
    if (const LONG result = CheckParam(names, kModeReset, ids, ext); result != OPOS_SUCCESS) return result;
    DeferredSaves saves(m_statisticsFile.get());
    // Cleared once per request, not per id. After one failed inquiry AskPrinter leaves the printer
    // alone for the remaining ids, which spares a wait on each of them.
    m_printerFailed = 0;
    for (DWORD id : ids) {
        const LONG result = id == kHoursPoweredCount ? ProcHoursPoweredCountReset(ext)
                                                     : ResetStatisticsImpl(static_cast<LONG>(id), ext);
        if (result != OPOS_SUCCESS) {
            // Ids handled before the failing one stay reset; Finish closes the deferred saving for
            // them too.
            saves.Finish();
            return OPOS_E_FAILURE;
        }
    }
    return saves.Finish() == OPOSStatistics::kOk ? OPOS_SUCCESS : OPOS_E_FAILURE;
}

// Fetches a printer's count, which may come in two parts that the callers add. An empty present
// means no usable answer, and a failure in either part leads to it, so a sum lacking one part is
// not used.
void CCommonStatistics::AskPrinter(LONG id, DWORD attribute, CStringEx& expanded, CStringEx& present)
{
    // With no second part configured, "0" adds nothing to the sum.
    expanded = textOf("0");
    present.Clear();
    LONG ext = 0;
    std::string name;
    if ((attribute & kAttrSecondPart) && GetRegValueName(id, name) == OPOS_SUCCESS) {
        COposRegistry key;
        DWORD second = 0;
        // The attribute word describes the first request. The second one's word is a registry
        // value of its own, such as "StatsHoursPoweredCount_Expanded"; without it the second part
        // stays "0".
        if (key.OpenKey("\\ServiceOPOS", m_deviceKeyPath.c_str(), 0) == kRegOk &&
            key.QueryDword((name + "_Expanded").c_str(), &second) == kRegOk && !m_printerFailed) {
            CStringEx reply;
            if (InquireDevice(requestKind(second), requestNumber(second), reply, ext) == OPOS_SUCCESS)
                expanded = reply;
            else
                m_printerFailed = 1;
        }
    }
    if (!m_printerFailed &&
        InquireDevice(requestKind(attribute), requestNumber(attribute), present, ext) != OPOS_SUCCESS) {
        m_printerFailed = 1;
        present.Clear();
    }
    if (m_printerFailed) present.Clear();
}

LONG CCommonStatistics::ResetStatisticsImpl(LONG id, LONG& ext)
{
    ext = 0;
    DWORD* attribute = AttributeOf(id);
    if (!attribute) return OPOS_E_FAILURE;
    const DWORD word = static_cast<DWORD>(id);
    // Both places must go to 0. If the pending count stayed, the next merge would add counts from
    // before the reset.
    if (!(*attribute & kAttrFromPrinter)) {
        if (isEquipmentId(word))
            m_equipment[word - kEquipmentBase] = textOf("0");
        else
            m_pendingCounts[word - kStatisticBase] = 0;
        SetValueToXMLInfo(id, textOf("0"));
        return OPOS_SUCCESS;
    }
    // The printer's counter is left alone: its present count becomes the baseline.
    std::string name;
    if (const LONG result = IDToStatistics(id, name, ext); result != OPOS_SUCCESS) return result;
    CStringEx expanded, present, baseline;
    AskPrinter(id, *attribute, expanded, present);
    long long newBaseline = 0;
    if (!present.empty()) {
        // With 1000 expanded and 250 present the baseline becomes 1250, so a retrieval straight
        // afterwards gives 0.
        newBaseline = readCount(expanded) + readCount(present);
    } else {
        // Without the printer the count is what was last retrieved, which is counted from the old
        // baseline: the new one is the old one moved on by it.
        CStringEx stored;
        // With an old baseline of 1250 and 40 last retrieved, the new one is 1290. If nothing was
        // ever stored there is nothing to move, and the baseline stays.
        if (GetValueFromXMLInfo(id, stored) != OPOS_SUCCESS || stored.empty()) return OPOS_SUCCESS;
        GetValueFromXMLInfo(name + "_Reset", baseline, kEntryMaker);
        newBaseline = readCount(baseline) + readCount(stored);
    }
    // The baseline is a maker entry whatever group the statistic belongs to; each read of "_Reset"
    // has to ask for that same kind.
    SetValueToXMLInfo(name + "_Reset", decimal(newBaseline), kEntryMaker);
    SetValueToXMLInfo(id, textOf("0"));
    return OPOS_SUCCESS;
}

// Brings the selected entries in the file up to date, then builds the text from the file. The
// buffer is replaced only at the very end, so after any error it still holds the caller's list.
LONG CCommonStatistics::RetrieveStatistics(std::string& buffer, LONG& ext)
{
    ext = 0;
    std::lock_guard guard(m_lock);
    std::vector<std::string> names;
    std::vector<DWORD> ids;
    DevideParam(buffer, names);
    if (const LONG result = CheckParam(names, kModeRetrieve, ids, ext); result != OPOS_SUCCESS) return result;
    DeferredSaves saves(m_statisticsFile.get());
    m_printerFailed = 0;
    for (DWORD id : ids) {
        const LONG result = id == kHoursPoweredCount ? ProcHoursPoweredCountRetrieve(ext)
                                                     : RetrieveStatisticsImpl(static_cast<LONG>(id), ext);
        if (result != OPOS_SUCCESS) {
            saves.Finish();
            return OPOS_E_FAILURE;
        }
    }
    std::vector<std::string> standardNames, makerNames;
    SegmentStatistics(ids, standardNames, makerNames);
    std::string text;
    if (!m_statisticsFile ||
        m_statisticsFile->Retrieve(standardNames, makerNames, text) != OPOSStatistics::kOk) {
        saves.Finish();
        return OPOS_E_FAILURE;
    }
    if (saves.Finish() != OPOSStatistics::kOk) return OPOS_E_FAILURE;
    buffer = std::move(text);
    return OPOS_SUCCESS;
}

LONG CCommonStatistics::RetrieveStatisticsImpl(LONG id, LONG& ext)
{
    ext = 0;
    DWORD* attribute = AttributeOf(id);
    if (!attribute) return OPOS_E_FAILURE;
    const DWORD word = static_cast<DWORD>(id);
    if (isEquipmentId(word)) {
        const CStringEx& text = m_equipment[word - kEquipmentBase];
        // An empty text in memory does not wipe out the one in the file.
        if (!text.empty()) SetValueToXMLInfo(id, text);
        return OPOS_SUCCESS;
    }
    const DWORD index = word - kStatisticBase;
    if (!(*attribute & kAttrFromPrinter)) {
        long long value = -1;
        if (!(*attribute & kAttrUnsupported)) {
            CStringEx stored;
            GetValueFromXMLInfo(id, stored);
            // An unreadable entry counts as 0, since GetValueFromXMLInfo leaves the text empty.
            // With 120 stored and 7 pending, 127 is written, and a second retrieval gives 127
            // again because the pending count is then 0.
            value = saturated(readCount(stored) + m_pendingCounts[index]);
        }
        // The pending count goes only once it is in the file.
        if (SetValueToXMLInfo(id, decimal(value)) == OPOS_SUCCESS) m_pendingCounts[index] = 0;
        return OPOS_SUCCESS;
    }
    std::string name;
    if (const LONG result = IDToStatistics(id, name, ext); result != OPOS_SUCCESS) return result;
    CStringEx expanded, present, baseline;
    AskPrinter(id, *attribute, expanded, present);
    if (present.empty()) return OPOS_SUCCESS;   // the stored value stays
    GetValueFromXMLInfo(name + "_Reset", baseline, kEntryMaker);
    // With 300 present, 1000 expanded and a baseline of 1250 the result is 50, the count since the
    // last reset. A missing baseline reads as 0, so the printer's full count is shown.
    SetValueToXMLInfo(
        id, decimal(static_cast<LONG>(readCount(present) - readCount(baseline) + readCount(expanded))));
    return OPOS_SUCCESS;
}

LONG CCommonStatistics::UpdateStatistics(const std::string& list, LONG& ext)
{
    ext = 0;
    std::lock_guard guard(m_lock);
    std::vector<std::string> items;
    std::vector<DWORD> ids;
    std::vector<CStringEx> values;
    DevideParam(list, items);
    // As with a reset, a single bad name or value means that nothing is updated.
    if (const LONG result = CheckValue(items, kModeUpdate, ids, values, ext); result != OPOS_SUCCESS)
        return result;
    DeferredSaves saves(m_statisticsFile.get());
    for (size_t i = 0; i < ids.size(); ++i) {
        // The hours procedure takes a number. CheckValue has passed the text as a count, so this
        // conversion does not clip it.
        const LONG result = ids[i] == kHoursPoweredCount
            ? ProcHoursPoweredCountUpdate(static_cast<LONG>(readCount(values[i])), ext)
            : UpdateStatisticsImpl(ids[i], values[i], ext);
        if (result != OPOS_SUCCESS) {
            saves.Finish();
            return OPOS_E_FAILURE;
        }
    }
    return saves.Finish() == OPOSStatistics::kOk ? OPOS_SUCCESS : OPOS_E_FAILURE;
}

// The new value replaces the count and is not added to it. With 7 pending, an update to 50 must
// give 50; keeping the pending count would make it 57 at the next merge.
LONG CCommonStatistics::UpdateStatisticsImpl(DWORD id, const CStringEx& value, LONG& ext)
{
    ext = 0;
    if (!AttributeOf(static_cast<LONG>(id))) return OPOS_E_FAILURE;
    if (isEquipmentId(id))
        m_equipment[id - kEquipmentBase] = value;
    else
        m_pendingCounts[id - kStatisticBase] = 0;
    return SetValueToXMLInfo(static_cast<LONG>(id), value);
}

// Both a missing file object and a refused write come back as OPOS_E_FAILURE, so callers need not
// test m_statisticsFile first.
LONG CCommonStatistics::SetValueToXMLInfo(const std::string& name, const CStringEx& value, LONG kind)
{
    if (!m_statisticsFile ||
        m_statisticsFile->SetValues({name}, {value.ToCString()}, {std::string()}, kind) !=
            OPOSStatistics::kOk)
        return OPOS_E_FAILURE;
    return OPOS_SUCCESS;
}

// Equipment has its own storage path; for a statistic the attribute picks the group. An id outside
// the tables fails without a write.
LONG CCommonStatistics::SetValueToXMLInfo(LONG id, const CStringEx& value)
{
    const DWORD word = static_cast<DWORD>(id);
    if (isEquipmentId(word)) return SetValueToXMLInfoEquipment(id, value);
    const DWORD* attribute = AttributeOf(id);
    if (!isStatisticId(word) || !attribute) return OPOS_E_FAILURE;
    std::string name;
    LONG ext = 0;
    if (const LONG result = IDToStatistics(id, name, ext); result != OPOS_SUCCESS) return result;
    return SetValueToXMLInfo(name, value, entryKind(*attribute));
}

LONG CCommonStatistics::GetValueFromXMLInfo(const std::string& name, CStringEx& value, LONG kind)
{
    // Cleared before the read, so a failed read leaves an empty text that readCount takes as 0.
    // Callers that ignore the result depend on this.
    value.Clear();
    std::string text, unit;
    if (!m_statisticsFile || m_statisticsFile->GetValue(name, text, unit, kind) != OPOSStatistics::kOk)
        return OPOS_E_ILLEGAL;
    value.AssignString(text);
    return OPOS_SUCCESS;
}

// Must choose the group exactly as the writing counterpart does, through entryKind, or a count
// just written would not be found.
LONG CCommonStatistics::GetValueFromXMLInfo(LONG id, CStringEx& value)
{
    const DWORD word = static_cast<DWORD>(id);
    if (isEquipmentId(word)) return GetValueFromXMLInfoEquipment(id, value);
    const DWORD* attribute = AttributeOf(id);
    if (!isStatisticId(word) || !attribute) return OPOS_E_FAILURE;
    std::string name;
    LONG ext = 0;
    if (const LONG result = IDToStatistics(id, name, ext); result != OPOS_SUCCESS) return result;
    return GetValueFromXMLInfo(name, value, entryKind(*attribute));
}

}   // namespace posshared
