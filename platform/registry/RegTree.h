// The in-memory tree of a hive. Internal to the registry.
#pragma once

#include "platform/registry/Registry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace plat::reg {

// Names compare after this folding (ASCII and Latin-1 letters).
std::u16string foldName(std::u16string_view name);
bool sameName(std::u16string_view a, std::u16string_view b);

// The parts of a key path split at backslashes; empty parts are left out.
std::vector<std::u16string> splitPath(std::u16string_view path);

struct RegValue {
    std::u16string name;   // empty: the default value
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

struct RegNode;
using RegChildren = std::map<std::u16string, std::unique_ptr<RegNode>>;   // by folded name: name order

// Counts every change of a sub-key list in this process (a key made or removed, a hive's tree
// replaced): a node and a position in its list that were found while the count stood are good as
// long as it stays.
std::uint64_t keyListEdits();
void noteKeyListEdit();

struct RegNode {
    std::u16string name;
    std::vector<RegValue> values;   // in the order first set; both lists are changed only through
    RegChildren children;           // the members below
    RegKeySecurity security;

    RegNode* child(std::u16string_view name) const;
    RegNode* childOrCreate(std::u16string_view name, bool* created);
    bool removeChild(std::u16string_view name);
    void clearChildren();
    RegValue* value(std::u16string_view name);
    void setValue(std::u16string_view name, DWORD type, std::vector<BYTE> data);
    bool removeValue(std::u16string_view name);
    void clearValues();
    // The node at path below this one, or nullptr.
    RegNode* find(const std::vector<std::u16string>& path, size_t count) const;

private:
    // A key of many values finds one by name through this (folded name -> place in values), so
    // that reading or importing a key of n values is not n * n name comparisons.
    static constexpr size_t kIndexedFrom = 32;
    std::unique_ptr<std::unordered_map<std::u16string, size_t>> m_valueIndex;
    size_t placeOf(std::u16string_view name);   // values.size() when there is none
};

}   // namespace plat::reg
