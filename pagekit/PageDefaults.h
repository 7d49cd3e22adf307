// The factory contents of the pages' plug-in data blocks, chosen by plug-in id: the one routine
// that the utility and every page with a block call before the block is registered with the host.
#pragma once

#include "utility/include/IPluginDataMgr.h"

#include "platform/base/Types.h"

#include <cstddef>

// The interface page's block (plug-in id 0x10004), as the host stores it and the settings files
// keep it. Texts are UTF-16 with a terminator unless said otherwise; numbers little-endian.
constexpr DWORD kInterfaceBlockId = 0x10004;
constexpr DWORD kInterfaceBlockSize = 328;
struct InterfaceBlock {
    PluginDataBlock head;         //   0
    BYTE reserved32[4];           //  32
    BYTE usbClass;                //  36: 1 printer class, 0 vendor class
    BYTE usbPowerDelivery;        //  37: 0 Normal, 1 SourceFixed, 2 SinkFixed
    BYTE reserved38[2];           //  38
    DWORD baudRate;               //  40
    char parity;                  //  44: '0' none, '1' odd, '2' even
    char flowControl;             //  45: '0' DTR/DSR, '1' XON/XOFF
    char dataBits;                //  46: '7' or '8'
    BYTE reserved47;              //  47
    WORD interfaceSelect;         //  48: the interface selection code
    WCHAR btAddress[13];          //  50
    WCHAR btPasskey[17];          //  76
    WCHAR btDeviceName[65];       // 110
    BYTE reserved240[40];         // 240
    char btAutoReconnect;         // 280: '1' or '0'
    BYTE btSecurity[24];          // 281: 16 bytes, then the 8-character switch text
    BYTE reserved305[3];          // 305
    DWORD btSecurityWrite;        // 308
    WORD switchWaitTime;          // 312: seconds
    WORD mainInterface;           // 314
    BYTE btLowPowerPresent;       // 316
    char btLowPowerInterval[9];   // 317: no terminator
    BYTE reserved326[2];          // 326
};
static_assert(sizeof(InterfaceBlock) == kInterfaceBlockSize);
static_assert(offsetof(InterfaceBlock, usbClass) == 36 && offsetof(InterfaceBlock, baudRate) == 40);
static_assert(offsetof(InterfaceBlock, parity) == 44 && offsetof(InterfaceBlock, dataBits) == 46);
static_assert(offsetof(InterfaceBlock, interfaceSelect) == 48 && offsetof(InterfaceBlock, btAddress) == 50);
static_assert(offsetof(InterfaceBlock, btPasskey) == 76 && offsetof(InterfaceBlock, btDeviceName) == 110);
static_assert(offsetof(InterfaceBlock, btAutoReconnect) == 280 &&
              offsetof(InterfaceBlock, btSecurity) == 281);
static_assert(offsetof(InterfaceBlock, btSecurityWrite) == 308 &&
              offsetof(InterfaceBlock, switchWaitTime) == 312);
static_assert(offsetof(InterfaceBlock, mainInterface) == 314 &&
              offsetof(InterfaceBlock, btLowPowerPresent) == 316);
static_assert(offsetof(InterfaceBlock, btLowPowerInterval) == 317);

// Writes the defaults of the block of pluginId over the caller's block (which the caller has
// zero-filled and made as large as that block): 0 when written (ids whose block has no defaults
// write nothing and give 0 too), -1 for an id without a block of defaults (0x1000F among them),
// -5 for a null block. The block needs no alignment.
int FillPluginDataDefaults(DWORD pluginId, void* block);
