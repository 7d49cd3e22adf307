// A settings tree addressed by slash-separated paths, behind the JSON object face the
// device-information engine hands out. Values are UTF-8 texts; a path segment that is a number
// selects an element of an array.
#pragma once

#include "outside/EngineAbi/EngineAbi.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace enginekit {

class JsonTree final : public engineabi::IJsonParser {
public:
    JsonTree();
    ~JsonTree() override;

    int Clear() override;
    int LoadText(const char* text, DWORD length) override;
    int GetText(char* buffer, DWORD size, DWORD* needed) override;
    int ReadKey(const char* key, DWORD keyLength, char* buffer, DWORD size, DWORD* needed) override;
    int GetArrayCount(const char* name, DWORD nameLength, DWORD* count) override;
    int GetArrayMember(const char* name, DWORD nameLength, DWORD index, const char* member,
                       DWORD memberLength, char* buffer, DWORD size, DWORD* needed) override;
    int WriteKey(const char* key, DWORD keyLength, const char* value, DWORD valueLength) override;
    int AddKey(const char* key, DWORD keyLength, const char* value, DWORD valueLength) override;
    int DeleteKey(const char* key, DWORD keyLength) override;

    // For the engine itself.
    bool load(const std::string& text);
    std::string text() const;
    bool empty() const;
    std::optional<std::string> get(const std::string& path) const;
    void set(const std::string& path, const std::string& value);   // adds what is missing
    // Leaves as path/value pairs.
    std::map<std::string, std::string> leaves() const;

private:
    struct Node;
    mutable std::mutex m_mutex;
    std::unique_ptr<Node> m_root;
};

// Copies a text out with the size protocol (terminator included in the size).
int copyText(const std::string& text, char* buffer, DWORD size, DWORD* needed);

}   // namespace enginekit
