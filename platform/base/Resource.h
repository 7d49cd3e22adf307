// Raw-data resources carried in a program file: FindResourceW and its companions read a table that
// `posres` appends to a copy of the program (our own form, below), so that a program can carry
// archives and libraries without files beside it. Dialogs and texts are the class library's
// resources (platform/ui), not these.
//
// Form: the program's own bytes, then every resource's bytes, then the table, then a 32-byte
// trailer: "POSRES\0\1", the size of the program's own bytes, the table's offset and its size (three
// little-endian 64-bit numbers). The table is a 32-bit count and per resource: type length (16
// bits), type (UTF-8), id (32 bits), language (16 bits), offset and size (64 bits each).
#pragma once

#include "platform/base/Types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#ifndef MAKEINTRESOURCEW
#define MAKEINTRESOURCEW(i) (reinterpret_cast<LPCWSTR>(static_cast<std::uintptr_t>(static_cast<WORD>(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEW
#endif

struct HRSRC__;
using HRSRC = HRSRC__*;
using HGLOBAL = void*;

// module: nullptr for the running program, or a module loaded by LoadLibraryW. name: an id
// (MAKEINTRESOURCEW) or "#123"; type: a name ("ZIP") or an id. nullptr with
// ERROR_RESOURCE_NAME_NOT_FOUND (or ERROR_RESOURCE_TYPE_NOT_FOUND) when there is none.
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
// The resource's bytes, read once and kept for the life of the process.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
void* LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);

constexpr DWORD ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;
constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;

namespace plat {

struct ResourceEntry {
    std::string type;   // "ZIP", or "#<id>" for a numbered type
    std::uint32_t id = 0;
    std::uint16_t language = 0;
    std::string bytes;
};

// The program's own bytes and its resources, or nullopt when the file cannot be read or its table
// is damaged. A file without a table has no resources.
struct ResourceFile {
    std::string program;
    std::vector<ResourceEntry> entries;
};
std::optional<ResourceFile> readResourceFile(const std::string& path);
// The program's bytes followed by the resources in the form above.
std::string writeResourceFile(const ResourceFile& file);

}   // namespace plat
