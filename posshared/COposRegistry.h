// The registry accessor of every service object. One object holds at most one open key. It knows
// the key layout below "SOFTWARE\OLEforRetail" (the "\ServiceOPOS" keys of the device categories
// and logical devices, the "\ServiceInfo" keys of the service-object kit) and answers every
// operation with a small code (kRegOk ...) instead of raising errors.
//
// Texts are narrow, in the "ANSI" code page; queries hand their results out through std::string
// and byte vectors, emptied first, so a failed query always leaves an empty result.
#pragma once

#include "platform/base/Types.h"
#include "platform/registry/Registry.h"

#include <string>
#include <vector>

namespace posshared {

enum : int {
    kRegOk = 0,
    kRegFailed = 1,        // a registry function failed
    kRegBadArgument = 2,   // wrong value type, root or key name not allowed, malformed text
    kRegNotOpen = 3,
    kRegReadOnly = 4,
    kRegNoMoreItems = 5,
};

class COposRegistry {
public:
    COposRegistry() = default;
    COposRegistry(HKEY root, const char* keyName, const char* subKey, int writable);
    COposRegistry(const char* keyName, const char* subKey, int writable);
    virtual ~COposRegistry();
    COposRegistry(const COposRegistry&) = delete;
    COposRegistry& operator=(const COposRegistry&) = delete;

    int Open(HKEY root, const char* keyName, const char* subKey, int writable);
    int OpenKey(const char* keyName, const char* subKey, int writable);
    int OpenPath(const char* path, int writable);
    int Close();
    static int MakeKeyPath(const char* keyName, const char* subKey, std::string& path, int writable);

    int QueryString(const char* name, std::string& text);
    int QueryDword(const char* name, DWORD* value);
    int QueryBinary(const char* name, std::vector<BYTE>& bytes);
    int SetString(const char* name, const char* text);
    int SetDword(const char* name, DWORD value);
    int SetBinary(const char* name, const BYTE* bytes, DWORD size);

    // bufferSize in characters, as the longest name plus 1.
    int EnumValue(DWORD index, std::string& name, DWORD bufferSize);
    int EnumKey(DWORD index, std::string& name, DWORD bufferSize);
    int GetMaxValueNameLength(DWORD* length);
    int GetMaxSubKeyLength(DWORD* length);
    int GetValueCount(DWORD* count);
    int GetSubKeyCount(DWORD* count);

    // null: every value of the key.
    int DeleteValue(const char* name);
    // With a sub key: that sub key and its whole tree. With null: every sub key, and with
    // deleteSelf the open key itself too (the object is closed then).
    int DeleteKey(const char* subKey, int deleteSelf);

    // "int:-5", "dword:1F", "hex:0a,0b", "string:x", "\"x\"", "12", "abc" (the INI value forms).
    int SetValueFromText(const char* name, const char* text);
    // Every value of the file's sections (or of one section, or one key) into the open key.
    int ImportIni(const char* fileName, const char* section, const char* key);

    static int ParseHexBytes(const std::string& text, std::vector<BYTE>& bytes);
    // list: names separated by zero bytes.
    static int TakeNextString(std::string& list, std::string& item);

    bool isOpen() const { return m_open != 0; }
    const std::string& fullPath() const { return m_fullPath; }

private:
    int queryRaw(const char* name, DWORD wantedType, std::vector<BYTE>& data);
    int checkWritable() const;
    int deleteAllSubKeys();

    int m_open = 0;
    int m_writable = 0;
    HKEY m_key = nullptr;
    std::string m_keyName;
    std::string m_subKeyName;
    std::string m_fullPath;
    HKEY m_root = nullptr;
};

}   // namespace posshared
