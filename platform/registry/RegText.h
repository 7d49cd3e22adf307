// The .reg text format: reading it into statements and hive trees, and writing trees out again.
// Internal to the registry.
#pragma once

#include "platform/registry/RegTree.h"
#include "platform/registry/Registry.h"

#include <string>
#include <string_view>
#include <vector>

namespace plat::reg {

// One statement of a .reg text.
struct RegStatement {
    enum class Kind { Key, DeleteKey, Value, DeleteValue, Owner, Grant };
    Kind kind = Kind::Key;
    int line = 0;
    std::u16string path;   // Key, DeleteKey: the full name with its root ("HKEY_LOCAL_MACHINE\...")
    std::u16string name;   // Value, DeleteValue
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    std::string owner;      // Owner
    RegGrant grant;         // Grant
    bool offPath = false;   // Key: off the path a hive read builds; its path is left empty
};

// Import: a person's .reg text; rights lines are comments. It is also held to what the writer puts:
// value names of at most 255 characters, no escape but \\ and \" in quoted text, and no value whose
// last line is continued ('\') at the end of the file.
// HiveFile: a hive file; rights lines (";@owner=", ";@grant=") are read, and so are the seal line
// after the header and the end line, which together tell a whole file from one cut short.
enum class RegTextSource { Import, HiveFile };

// Parses a whole text (UTF-8, or UTF-16LE with BOM). Values before the first key, a NUL in a key
// or value name and a key deeper than kMaxKeyDepth below its root are errors. The first error ends the parse with ERROR_BAD_FORMAT
// and "line N: what was wrong".
RegTextResult parseRegText(std::string_view text, RegTextSource source, std::vector<RegStatement>* out);

// Reading a hive file into root, whose name is the hive's root name.
struct HiveReadResult {
    RegTextResult result;   // ERROR_REGISTRY_CORRUPT: the text cannot be read; root is left as it was
    std::string damage;     // not empty: what the file lost and where; root holds what was readable
};
// A file is damaged when it was cut short (a sealed file without its end line, a last value line
// that is not whole: "dword:00000", "hex:0a,0", a text without a key line), holds keys deeper than
// kMaxKeyDepth (skipped with their values) or text after its end line. Older files have no seal; they are whole unless their
// last value line is cut.
// only: the whole text is read and judged as above, but the tree keeps just the keys on this path
// below the root (each part of it a key, the last the key asked) with their values and rights;
// their other sub-keys are left out.
HiveReadResult buildTree(std::string_view text, RegNode& root,
                         const std::vector<std::u16string>* only = nullptr);

// Writing: the file header, a key line, a value line, rights lines.
extern const char kRegTextHeader[];
// The second and last lines of a hive file.
extern const char kHiveSealLine[];
extern const char kHiveEndLine[];
void writeKeyLine(std::string& out, std::u16string_view fullPath);
void writeValueLine(std::string& out, const RegValue& v);
void writeRightsLines(std::string& out, const RegKeySecurity& s);
// The node and everything below it, named from fullPath.
void writeTree(std::string& out, const RegNode& node, std::u16string_view fullPath, bool withRights);
// The whole text of a hive file: header, seal line, the tree with its rights, end line.
std::string hiveText(const RegNode& root);

}   // namespace plat::reg
