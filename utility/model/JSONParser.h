// One JSON document whose top level is an object, read and changed by slash-separated key paths
// ("PaperWidth/80mm/Standard/PrintableArea/val"). Parsing and the value tree are picojson's.
#pragma once

#include "platform/base/Types.h"

#include <picojson.h>

#include <string>
#include <vector>

class CJSONParser {
public:
    // Results.
    static constexpr int kOk = 1;
    static constexpr int kBadPath = -1;    // empty path; from Parse: empty input or a parse error
    static constexpr int kNotFound = -2;   // missing or empty component, or not an object on the way
    static constexpr int kWrongType = -3;
    static constexpr int kNoDocument = -4;
    static constexpr int kRemoved = 0x7FFFFFFF;

    CJSONParser() = default;
    virtual ~CJSONParser() = default;

    virtual bool LoadFile(const std::u16string& path);
    virtual int Parse(const std::vector<BYTE>& text);
    virtual int Serialize(std::vector<BYTE>& out) const;
    virtual int GetString(const std::string& path, std::string& out) const;
    virtual int GetArraySize(const std::string& path, int* count) const;
    virtual int GetArrayString(const std::string& path, unsigned index, const std::string& subpath,
                               std::string& out) const;
    virtual int SetString(const std::string& path, const std::string& value);
    virtual int AddString(const std::string& path, const std::string& value);
    virtual int Remove(const std::string& path);

    bool HasDocument() const { return !m_root.empty(); }
    // The result of reading the value at path: 1 and the value, or a failure code.
    int Find(const std::string& path, const picojson::value** out) const;

private:
    // Walks to the object that holds the last component of path; names that component.
    int Walk(const picojson::object& start, const std::string& path, const picojson::object** holder,
             std::string* key) const;

    picojson::object m_root;
};
