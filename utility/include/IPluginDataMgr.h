// The plug-in data store as the pages see it (interface type 8 of the application's broker): one
// data block per page, "PND" head first, kept by the host and saved per printer.
#pragma once

#include "platform/base/Types.h"

#include <cstddef>

// The head of every plug-in data block; the plug-in's own data follows it. Its bytes reach the
// settings file unchanged (little-endian). Pages write it with CFormViewCtrl::GetPluginDataHeader.
struct PluginDataBlock {
    char signature[4];   // "PND" and a zero byte
    DWORD id0;           // the plug-in id
    DWORD id1;           // the plug-in's data version
    DWORD size;          // the whole block, head included (the store keeps it)
    BYTE reserved[16];
};
constexpr char kPluginDataSignature[4] = {'P', 'N', 'D', '\0'};
constexpr DWORD kPluginDataVersion = 0x10000;
static_assert(sizeof(PluginDataBlock) == 32);
static_assert(offsetof(PluginDataBlock, id0) == 4 && offsetof(PluginDataBlock, id1) == 8);
static_assert(offsetof(PluginDataBlock, size) == 12 && offsetof(PluginDataBlock, reserved) == 16);

struct PluginDataEntry {
    DWORD id0;
    DWORD id1;
    DWORD reserved;   // 0
    DWORD size;
};
static_assert(sizeof(PluginDataEntry) == 16 && offsetof(PluginDataEntry, size) == 12);

// What a plug-in fills in FORMVIEWDLL_GetPluginInfo.
struct PluginInfo {
    DWORD id0;
    DWORD id1;
    DWORD size;
};
static_assert(sizeof(PluginInfo) == 12 && offsetof(PluginInfo, size) == 8);

class IPluginDataMgr {
public:
    // A block is always larger than its head.
    static constexpr DWORD kMinBlockSize = 33;

    virtual ~IPluginDataMgr() = default;
    // 0; -5 when the size is below 33; -7 when memory runs out.
    virtual int Register(const PluginDataEntry* entry) = 0;
    virtual int RegisterInfo(const PluginInfo* info) = 0;
    // Index of the first block with that id, -1 when none.
    virtual int Find(DWORD id0) = 0;
    // Writes size into bytes 12 to 15 of block, then keeps the size bytes; 0, or -1 when no
    // block has that id.
    virtual int SetData(DWORD id0, BYTE* block, DWORD size) = 0;
    // Clears the buffer, then copies what fits of the block; 0, or -1 when no block has that id.
    virtual int GetData(DWORD id0, BYTE* buffer, DWORD size) = 0;
    virtual int GetCount() = 0;
    virtual bool SettingFileExists(const char16_t* deviceName, const char16_t* portName) = 0;
};
