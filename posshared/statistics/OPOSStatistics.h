// The statistics document: one libxml2 document per statistics file (and one more while a
// retrieval is built), every read and write under one re-entrant lock.
//
// Layout: the declaration; "UPOSStat" with "version", "xmlns:xsi", "xmlns" and
// "xsi:schemaLocation" in that order; "Event" with the entries ("Parameter" for kind 0 before
// every "ManufacturerSpecific" for kind 1, each with "Name", "Value" and maybe "unitofmeasure");
// "Equipment" with its ten items. Elements are in the statistics namespace without a prefix,
// attributes without one. Texts cross this class in the "ANSI" code page and live in the document
// as UTF-8.
//
// A save writes a temporary file beside the statistics file and renames it over the file, so a
// crash leaves the old file or the new one, never half of one. Inside a DeferSaves scope the saves
// that SetValues and SetEquipmentValue make wait until the outermost scope ends, which saves once.
#pragma once

#include "platform/base/Sync.h"
#include "platform/base/Types.h"

#include <string>
#include <vector>

struct _xmlDoc;
struct _xmlNode;

namespace posshared {

// The W3C schema-instance namespace and the one UnifiedPOS publishes for its statistics schema.
extern const char kSchemaInstanceNamespace[];
extern const char kStatisticsNamespace[];
extern const char kStatisticsSchemaFile[];
extern const char kStatisticsVersion[];

class OPOSStatistics {
public:
    enum : LONG { kFileDocument = 0, kRetrievalDocument = 1 };
    // Results: 0 done, 1 failed; Open also 3 (a new file was made).
    enum : LONG { kOk = 0, kFailed = 1, kCreated = 3 };

    OPOSStatistics();
    virtual ~OPOSStatistics();
    OPOSStatistics(const OPOSStatistics&) = delete;
    OPOSStatistics& operator=(const OPOSStatistics&) = delete;

    // path: the file on this machine (not a drive path). A folder the process cannot write to
    // fails even when the file could be read; a file that is not well formed is left alone (1).
    LONG Open(const std::string& path, const std::string& category);
    LONG GetStatistic(const std::string& name, std::string& value, std::string& unit, LONG kind);
    LONG SetValues(const std::vector<std::string>& names, const std::vector<std::string>& values,
                   const std::vector<std::string>& units, LONG kind);
    // A name the file lacks is reported as "0" without a unit.
    LONG Retrieve(const std::vector<std::string>& standardNames, const std::vector<std::string>& makerNames,
                  std::string& xmlText);
    virtual LONG GetEquipmentValue(const std::string& name, std::string& value);
    LONG SetEquipmentValue(const std::string& name, const std::string& value);
    LONG SaveFile(const std::string& path);
    LONG Close();

    // Saves are held back from BeginDeferredSaves until the matching EndDeferredSaves, which
    // saves once when something changed: 0 saved or nothing to save, 1 the save failed.
    void BeginDeferredSaves();
    LONG EndDeferredSaves();

    // The document as it would be saved (for the tests and the retrieval text).
    std::string SerializeFile();

private:
    LONG CreateDocument(LONG documentKind, const std::string& category);
    LONG GetRootElement(LONG documentKind);
    _xmlNode* FindEventNode(LONG documentKind);
    _xmlNode* CreateElementNS(LONG documentKind, const char* name);
    _xmlNode* AddTextElement(LONG documentKind, const char* name, const std::string& text, _xmlNode* parent);
    LONG SetStatistic(const std::string& name, const std::string& value, const std::string& unit, LONG kind);
    LONG WriteEntry(const std::string& name, const std::string& value, const std::string& unit,
                    _xmlNode* entry);
    std::string ReadEntry(const std::string& name, _xmlNode* entry, std::string& unit);
    void FindStatistic(const std::string& name, std::string& value, std::string& unit, LONG kind);
    _xmlNode* FindEquipmentElement(const std::string& name);
    bool CopyInto(_xmlNode* source, _xmlNode* parent);
    LONG SaveOrDefer();
    void ReleaseRetrieval();

    _xmlDoc*& document(LONG kind) { return kind == kFileDocument ? m_fileDoc : m_retrievalDoc; }
    _xmlNode*& root(LONG kind) { return kind == kFileDocument ? m_fileRoot : m_retrievalRoot; }

    _xmlDoc* m_fileDoc = nullptr;
    _xmlNode* m_fileRoot = nullptr;
    _xmlNode* m_fileEvent = nullptr;
    _xmlDoc* m_retrievalDoc = nullptr;
    _xmlNode* m_retrievalRoot = nullptr;
    _xmlNode* m_retrievalEvent = nullptr;
    std::string m_path;
    _xmlNode* m_firstMaker = nullptr;
    int m_deferDepth = 0;
    bool m_unsaved = false;
    plat::CriticalSection m_lock;
};

}   // namespace posshared
