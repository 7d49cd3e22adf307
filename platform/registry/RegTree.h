// The in-memory tree of a hive, and the .reg text format it is stored in. Internal to the registry.
#pragma once

#include "platform/registry/Registry.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat::reg {

// Names compare after this folding (ASCII and Latin-1 letters).
std::u16string foldName(std::u16string_view name);
bool sameName(std::u16string_view a, std::u16string_view b);

struct RegValue {
    std::u16string name;     // empty: the default value
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

struct RegNode {
    std::u16string name;
    std::vector<RegValue> values;                              // in the order first set
    std::map<std::u16string, std::unique_ptr<RegNode>> children;  // by folded name: name order
    RegKeySecurity security;

    RegNode* child(std::u16string_view name) const;
    RegNode* childOrCreate(std::u16string_view name, bool* created);
    bool removeChild(std::u16string_view name);
    RegValue* value(std::u16string_view name);
    void setValue(std::u16string_view name, DWORD type, std::vector<BYTE> data);
    bool removeValue(std::u16string_view name);
    // The node at path below this one, or nullptr.
    RegNode* find(const std::vector<std::u16string>& path, size_t count) const;
};

// One statement of a .reg text.
struct RegStatement {
    enum class Kind { Key, DeleteKey, Value, DeleteValue, Owner, Grant };
    Kind kind = Kind::Key;
    int line = 0;
    std::u16string path;         // Key, DeleteKey: the full name with its root ("HKEY_LOCAL_MACHINE\...")
    std::u16string name;         // Value, DeleteValue
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    std::string owner;           // Owner
    RegGrant grant;              // Grant
};

// Parses a whole text (UTF-8, or UTF-16LE with BOM). Values before the first key are an error.
// Rights lines (";@owner=", ";@grant=") are read only when withRights is set.
bool parseRegText(std::string_view text, bool withRights, std::vector<RegStatement>* out, std::string* error);

// Writing: the file header, a key line, a value line, rights lines.
extern const char kRegTextHeader[];
void writeKeyLine(std::string& out, std::u16string_view fullPath);
void writeValueLine(std::string& out, const RegValue& v);
void writeRightsLines(std::string& out, const RegKeySecurity& s);
// The node and everything below it, named from fullPath.
void writeTree(std::string& out, const RegNode& node, std::u16string_view fullPath, bool withRights);

} // namespace plat::reg
