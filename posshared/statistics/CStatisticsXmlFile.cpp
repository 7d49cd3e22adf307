/*
 * Passes the engine's file operations on to the one OPOSStatistics it owns, which does the locking
 * and saving. Only the equipment calls add something: they turn an item number into its element
 * name and convert between CStringEx and std::string.
 */
#include "posshared/statistics/CStatisticsXmlFile.h"

#include "posshared/statistics/StatisticsIds.h"

namespace posshared {

namespace {
// Guards the index into kEquipmentNames, negative numbers included.
bool isItem(LONG item) { return item >= 0 && item < stats::kEquipmentItems; }
}   // namespace

// The document object exists from here to the destructor, so no method needs a null check; whether
// a file is open is for OPOSStatistics to tell.
CStatisticsXmlFile::CStatisticsXmlFile() : m_document(std::make_unique<OPOSStatistics>()) {}

CStatisticsXmlFile::~CStatisticsXmlFile() = default;

LONG CStatisticsXmlFile::Open(const std::string& path, const std::string& category)
{
    return m_document->Open(path, category);
}

LONG CStatisticsXmlFile::GetValue(const std::string& name, std::string& value, std::string& unit, LONG kind)
{
    return m_document->GetStatistic(name, value, unit, kind);
}

LONG CStatisticsXmlFile::Retrieve(const std::vector<std::string>& standardNames,
                                  const std::vector<std::string>& makerNames, std::string& xmlText)
{
    return m_document->Retrieve(standardNames, makerNames, xmlText);
}

LONG CStatisticsXmlFile::SetValues(const std::vector<std::string>& names,
                                   const std::vector<std::string>& values,
                                   const std::vector<std::string>& units, LONG kind)
{
    return m_document->SetValues(names, values, units, kind);
}

LONG CStatisticsXmlFile::Save(const std::string& path) { return m_document->SaveFile(path); }

LONG CStatisticsXmlFile::Close() { return m_document->Close(); }

LONG CStatisticsXmlFile::SetEquipment(LONG item, const CStringEx& value)
{
    if (!isItem(item)) return OPOSStatistics::kFailed;
    return m_document->SetEquipmentValue(stats::kEquipmentNames[item], value.ToCString());
}

LONG CStatisticsXmlFile::GetEquipment(LONG item, CStringEx& value)
{
    // Emptied first, so a bad item number does not leave the caller an old value.
    value.Clear();
    if (!isItem(item)) return OPOSStatistics::kFailed;
    std::string text;
    const LONG result = m_document->GetEquipmentValue(stats::kEquipmentNames[item], text);
    // Assigned on failure too: the text is then still empty.
    value.AssignString(text);
    return result;
}

}   // namespace posshared
