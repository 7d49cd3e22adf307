// The statistics engine's handle on its document: one OPOSStatistics, each operation forwarded.
// Results 0 done, 1 failed; Open also 3 (a new file was made). Kinds: 0 "Parameter", 1
// "ManufacturerSpecific".
#pragma once

#include "platform/base/Types.h"
#include "posshared/CStringEx.h"
#include "posshared/statistics/OPOSStatistics.h"

#include <memory>
#include <string>
#include <vector>

namespace posshared {

class CStatisticsXmlFile {
public:
    CStatisticsXmlFile();
    ~CStatisticsXmlFile();
    CStatisticsXmlFile(const CStatisticsXmlFile&) = delete;
    CStatisticsXmlFile& operator=(const CStatisticsXmlFile&) = delete;

    LONG Open(const std::string& path, const std::string& category);
    // 0 when the file has its "Event" and the kind is 0 or 1, found or not.
    LONG GetValue(const std::string& name, std::string& value, std::string& unit, LONG kind);
    LONG Retrieve(const std::vector<std::string>& standardNames, const std::vector<std::string>& makerNames,
                  std::string& xmlText);
    LONG SetValues(const std::vector<std::string>& names, const std::vector<std::string>& values,
                   const std::vector<std::string>& units, LONG kind);
    LONG Save(const std::string& path);
    LONG Close();
    // item 0 to 9 (1 otherwise).
    LONG SetEquipment(LONG item, const CStringEx& value);
    LONG GetEquipment(LONG item, CStringEx& value);

    void BeginDeferredSaves() { m_document->BeginDeferredSaves(); }
    LONG EndDeferredSaves() { return m_document->EndDeferredSaves(); }
    OPOSStatistics& document() { return *m_document; }

private:
    std::unique_ptr<OPOSStatistics> m_document;
};

// Holds the saves of one public operation back until it ends (then one save).
class DeferredSaves {
public:
    explicit DeferredSaves(CStatisticsXmlFile* file) : m_file(file)
    {
        if (m_file) m_file->BeginDeferredSaves();
    }
    ~DeferredSaves() { Finish(); }
    DeferredSaves(const DeferredSaves&) = delete;
    DeferredSaves& operator=(const DeferredSaves&) = delete;
    // 0 saved (or nothing to save), 1 the save failed; once.
    LONG Finish()
    {
        CStatisticsXmlFile* file = m_file;
        m_file = nullptr;
        return file ? file->EndDeferredSaves() : 0;
    }

private:
    CStatisticsXmlFile* m_file;
};

}   // namespace posshared
