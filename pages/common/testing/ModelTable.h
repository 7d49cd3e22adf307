// The model database the pages' tests and picture programs give a page in the host's place (with
// PageHost.h, or alone where no test framework is linked).
#pragma once

#include "utility/include/IModelInfo.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace pagehost {

// A model database of tables: texts by path (also Exists and GetByPath), numbers by entry, the
// capabilities it supports and its name. The pages' tests derive from it where a model answers
// otherwise.
class ModelTable : public IModelInfoManager {
public:
    bool GetByPathA(const char* path, char* value, DWORD size, char*, DWORD) override
    {
        if (value && size) std::memset(value, 0, size);
        auto it = path ? keys.find(path) : keys.end();
        if (it == keys.end() || !value || it->second.size() >= size) return false;
        std::memcpy(value, it->second.data(), it->second.size());
        return true;
    }
    bool GetInt(DWORD key, int* out, char*, DWORD) override
    {
        auto it = numbers.find(key);
        if (it == numbers.end() || !out) return false;
        *out = it->second;
        return true;
    }
    bool GetStringW(DWORD, char16_t* value, DWORD size, char16_t*, DWORD) override
    {
        if (modelName.empty() || !value || size <= modelName.size()) return false;
        std::copy(modelName.begin(), modelName.end(), value);
        value[modelName.size()] = 0;
        return true;
    }
    bool GetStringA(DWORD, char*, DWORD, char*, DWORD) override { return false; }
    bool IsSupported(DWORD key) override { return supported.count(key) != 0; }
    bool Exists(const char* path) override { return path && keys.count(path) != 0; }
    bool Load(const std::u16string&) override { return true; }
    bool IsModelAvailable(const char16_t*) override { return true; }
    bool GetByPath(const std::string& path, std::string& value, std::string*) override
    {
        auto it = keys.find(path);
        if (it == keys.end()) return false;
        value = it->second;
        return true;
    }
    bool GetById(DWORD, std::string&, std::string*) override { return false; }
    void SetFolder(const std::u16string&) override {}
    bool LoadFile(const std::string&) override { return true; }
    bool GetModelList(std::vector<std::string>&) override { return false; }

    std::map<std::string, std::string> keys;
    std::map<DWORD, int> numbers;
    std::set<DWORD> supported;
    std::u16string modelName;   // empty: the model has no name
};

}   // namespace pagehost
