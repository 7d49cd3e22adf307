// Printer data as a key map, as the device-information engine's parsers hold it. Without test
// framework or windows, so that the picture programs open their dialogs on it too.
#pragma once

#include "utility/include/IEngineManagerFaces.h"

#include <cstring>
#include <map>
#include <set>
#include <string>

namespace pvtest {

// A missing key reads and writes as -5003, a buffer too small as -5001 (with the size needed);
// writes of the keys in `refused` fail, and every write fails (-5000) while `readOnly` is set.
class MapParser : public IDeviceJsonParser {
public:
    int Reserved1() override { return 0; }
    int Reserved2() override { return 0; }
    int Reserved3() override { return 0; }
    int ReadKey(const char* key, DWORD n, char* buffer, DWORD size, DWORD* needed) override
    {
        auto it = values.find(std::string(key, n));
        if (it == values.end()) return -5003;
        *needed = DWORD(it->second.size() + 1);
        if (!buffer || size < *needed) return -5001;
        std::memcpy(buffer, it->second.c_str(), *needed);
        return 1;
    }
    int Reserved5() override { return 0; }
    int Reserved6() override { return 0; }
    int WriteKey(const char* key, DWORD n, const char* v, DWORD vn) override
    {
        if (readOnly) return -5000;
        auto it = values.find(std::string(key, n));
        if (it == values.end()) return -5003;
        if (refused.count(it->first)) return -5000;
        it->second.assign(v, vn);
        return 1;
    }
    int AddKey(const char* key, DWORD n, const char* v, DWORD vn) override
    {
        if (readOnly) return -5000;
        const std::string k(key, n);
        if (refused.count(k)) return -5000;
        values[k].assign(v, vn);
        return 1;
    }
    std::map<std::string, std::string> values;
    std::set<std::string> refused;   // writes of these keys fail
    bool readOnly = false;           // every write fails
};

}   // namespace pvtest
