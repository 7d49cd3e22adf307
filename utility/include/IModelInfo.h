// The model database as the pages see it (interface types 6 and 7 of the application's broker).
// Model keys are 32-bit numbers naming an entry of the model file; key paths are slash-separated
// ("Support/FW12"). Every query clears the caller's buffers first and copies a text only when it
// is shorter than the buffer.
#pragma once

#include "platform/base/Types.h"

#include <string>
#include <vector>

class IModelInfo {
public:
    virtual ~IModelInfo() = default;
    virtual bool GetByPathA(const char* path, char* value, DWORD size, char* option, DWORD optionSize) = 0;
    virtual bool GetInt(DWORD key, int* out, char* option, DWORD optionSize) = 0;
    // Sizes in characters.
    virtual bool GetStringW(DWORD key, char16_t* value, DWORD size, char16_t* option, DWORD optionSize) = 0;
    virtual bool GetStringA(DWORD key, char* value, DWORD size, char* option, DWORD optionSize) = 0;
    virtual bool IsSupported(DWORD key) = 0;
    virtual bool Exists(const char* path) = 0;
};

class IModelInfoManager : public IModelInfo {
public:
    virtual bool Load(const std::u16string& modelName) = 0;
    virtual bool IsModelAvailable(const char16_t* modelName) = 0;
    virtual bool GetByPath(const std::string& path, std::string& value, std::string* option) = 0;
    virtual bool GetById(DWORD key, std::string& value, std::string* option) = 0;
    virtual void SetFolder(const std::u16string& folder) = 0;
    virtual bool LoadFile(const std::string& modelName) = 0;
    virtual bool GetModelList(std::vector<std::string>& out) = 0;
};

// Model keys the main program uses itself.
namespace modelkey {
constexpr DWORD ModelName = 0x00000001;         // option: the base model
constexpr DWORD ModelNameDleDc4 = 0x00010001;   // 0: the name is asked through the engines
constexpr DWORD DeviceId = 0x00000002;
constexpr DWORD Dpi = 0x00000003;
constexpr DWORD PrintableArea80 = 0x00000106;
constexpr DWORD DeviceInfoSupport = 0x00000300;   // with IsSupported
constexpr DWORD DeviceInfoCheckCommand = 0xF0020300;
constexpr DWORD Support = 0xF0010000;   // "0" hides a model from the list
}   // namespace modelkey
