// The model database: one JSON file per model, "ModelInfo_<model>.json" in the model folder, each
// naming its base model in the option of "ModelName"; the chain of the current model answers
// queries, the derived model first.
#pragma once

#include "utility/include/IModelInfo.h"
#include "utility/model/JSONParser.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The entry path of a model key, without "/val". The width of a paper key whose low byte names no
// width is the "PaperWidth/Default" of doc (null: no default). False when the key names no entry.
bool BuildModelKeyPath(DWORD key, const CJSONParser* doc, std::string& path);

// One loaded model file.
class CModelInfo {
public:
    CModelInfo() = default;
    virtual ~CModelInfo() = default;

    // folder is a path (UTF-8); the model name must be file-name safe.
    virtual bool Load(const std::u16string& folder, const std::string& modelName);
    virtual bool GetByPath(const std::string& path, std::string& value, std::string* option) const;
    virtual bool GetById(DWORD key, std::string& value, std::string* option) const;

    const std::string& ModelName() const { return m_modelName; }
    const std::string& BaseModelName() const { return m_baseModelName; }
    const CJSONParser& Parser() const { return m_parser; }

private:
    std::string m_modelName;
    std::string m_baseModelName;
    CJSONParser m_parser;
};

class CModelInfoManager : public IModelInfoManager {
public:
    CModelInfoManager() = default;
    ~CModelInfoManager() override = default;

    bool GetByPathA(const char* path, char* value, DWORD size, char* option, DWORD optionSize) override;
    bool GetInt(DWORD key, int* out, char* option, DWORD optionSize) override;
    bool GetStringW(DWORD key, char16_t* value, DWORD size, char16_t* option, DWORD optionSize) override;
    bool GetStringA(DWORD key, char* value, DWORD size, char* option, DWORD optionSize) override;
    bool IsSupported(DWORD key) override;
    bool Exists(const char* path) override;
    bool Load(const std::u16string& modelName) override;
    bool IsModelAvailable(const char16_t* modelName) override;
    bool GetByPath(const std::string& path, std::string& value, std::string* option) override;
    bool GetById(DWORD key, std::string& value, std::string* option) override;
    void SetFolder(const std::u16string& folder) override;
    bool LoadFile(const std::string& modelName) override;
    bool GetModelList(std::vector<std::string>& out) override;

    const std::string& CurrentModel() const { return m_currentModel; }
    size_t ChainLength() const { return m_models.size(); }
    // How many model files were parsed since construction (the cache keeps the rest).
    size_t ParseCount() const { return m_parseCount; }

private:
    // A parsed file, kept while the file's size and time stay the same.
    struct CacheEntry {
        std::int64_t size = -1;
        std::int64_t mtimeNs = 0;
        std::shared_ptr<const CModelInfo> model;   // null: the file did not load
    };
    std::shared_ptr<const CModelInfo> LoadModel(const std::string& modelName);
    template <typename Query> bool AskChain(Query&& ask) const;

    std::string m_currentModel;
    std::u16string m_folder;
    std::map<std::string, std::shared_ptr<const CModelInfo>> m_models;
    std::map<std::string, CacheEntry> m_cache;   // by file name
    size_t m_parseCount = 0;
};
