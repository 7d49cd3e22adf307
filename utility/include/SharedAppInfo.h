// The shared application block: the host fills it at start-up and hands its address to every page
// plug-in, which reads it by position. Fields keep their order; the pointers are native, so the
// fixed offsets hold up to the first pointer (pPortLibrary).
#pragma once

#include "outside/PortCommLib/PortCommLib.h"
#include "platform/base/Types.h"

#include <cstddef>

class IPortLibrary;
class IPluginDataMgr;
class IEngineManager;
struct CRITICAL_SECTION;

// Interface type numbers of PortEntry::szInterface, and 6 for a remote port of the command line.
namespace iftype {
constexpr INT Com = 1;
constexpr INT Lpt = 2;
constexpr INT Usb = 3;
constexpr INT Net = 4;
constexpr INT Bt = 5;
constexpr INT Remote = 6;
}   // namespace iftype

// Run modes of the switch "m".
namespace runmode {
constexpr INT Normal = 0;
constexpr INT L = 1;
constexpr INT S = 2;
constexpr INT Remote = 3;
constexpr INT Reserved4 = 4;     // never produced by the command-line reader; kept with its branches
constexpr INT SettingFile = 5;   // "C" + file
constexpr INT File = 6;          // "F" + file
constexpr INT FileCert = 7;      // "FCERT" + file: no printer is opened
constexpr INT Zrw5 = 100;
constexpr INT Zrw5Logo = 110;
}   // namespace runmode

struct SharedAppInfo {
    INT nLangId;                       //     0
    WCHAR szLangId[MAX_PATH];          //     4
    INT nInterfaceType;                //   524
    PortEntry portEntry;               //   528
    INT nRunMode;                      //  6356
    WCHAR szPortArg[MAX_PATH];         //  6360
    WCHAR szQueueArg[MAX_PATH];        //  6880
    WCHAR szRemotePortArg[MAX_PATH];   //  7400
    INT nLaunchSource;                 //  7920
    INT nResolution;                   //  7924
    WCHAR szPrinterName[MAX_PATH];     //  7928
    INT anDeviceId[10];                //  8448
    BYTE reserved8488[4];              //  8488
    INT nPaperWidth;                   //  8492
    INT nPaperSize;                    //  8496
    INT nColumnCompatibleMode;         //  8500
    WCHAR szFilePath[MAX_PATH];        //  8504
    INT nVariableContrast;             //  9024
    INT nNVBitImage;                   //  9028
    IPortLibrary* pPortLibrary;        //  9032, the first pointer
    IPluginDataMgr* pPluginDataMgr;
    WCHAR szProgramFolder[MAX_PATH];
    WCHAR szTempFolder[MAX_PATH];
    WCHAR szDataFolder[MAX_PATH];
    WCHAR szLangFolder[MAX_PATH];
    WCHAR szFileArg[MAX_PATH];
    BYTE reserved11640[520];
    CRITICAL_SECTION* pCommLock;
    INT bEnableFlexibleFont;
    INT bEnableFontA;
    INT bEnableFontB;
    INT bEnableIFSelect;
    INT bAutoKeycodeNumbering;
    INT bSupportWM;
    INT bSupportARP;
    INT bEnableBTSearch;
    BYTE reserved12196[4];
    // The flags marked "outer" the host writes for pages that are not part of this suite; no page
    // here reads them.
    INT nOuterStartFlag;   // 12200: 0 at start-up
    INT nOuterSelectionFlag;   // 12204: 1 after the printer selection
    INT bFeature6Supported;
    INT bBtCommand49Enabled;
    INT bHasBluetooth;
    INT nOuterClearedFlag;   // 12220: 0 after the printer selection, as are the pair and the trio
    INT anInterfaceTypes[5];
    INT nDefaultInterfaceType;
    INT anOuterClearedPair[2];   // 12248
    INT bBtCommand52Enabled;
    INT anOuterClearedTrio[3];   // 12260
    INT bSecondIndicatorSet;   // 12272: the status pane shows the second set of indicator bitmaps
    INT nDeviceId;
    IEngineManager* pEngineManager;
    INT nAuthStateB;
    INT nAuthState;
    char szAdminPassword[260];
    BYTE bSavingFile;
    BYTE reservedTail[3];
};

static_assert(offsetof(SharedAppInfo, nLangId) == 0);
static_assert(offsetof(SharedAppInfo, szLangId) == 4);
static_assert(offsetof(SharedAppInfo, nInterfaceType) == 524);
static_assert(offsetof(SharedAppInfo, portEntry) == 528);
static_assert(offsetof(SharedAppInfo, portEntry) + offsetof(PortEntry, szPortName) == 1048);
static_assert(offsetof(SharedAppInfo, portEntry) + offsetof(PortEntry, szDeviceName) == 2620);
static_assert(offsetof(SharedAppInfo, nRunMode) == 6356);
static_assert(offsetof(SharedAppInfo, szPortArg) == 6360);
static_assert(offsetof(SharedAppInfo, szQueueArg) == 6880);
static_assert(offsetof(SharedAppInfo, szRemotePortArg) == 7400);
static_assert(offsetof(SharedAppInfo, nLaunchSource) == 7920);
static_assert(offsetof(SharedAppInfo, nResolution) == 7924);
static_assert(offsetof(SharedAppInfo, szPrinterName) == 7928);
static_assert(offsetof(SharedAppInfo, anDeviceId) == 8448);
static_assert(offsetof(SharedAppInfo, nPaperWidth) == 8492);
static_assert(offsetof(SharedAppInfo, nPaperSize) == 8496);
static_assert(offsetof(SharedAppInfo, nColumnCompatibleMode) == 8500);
static_assert(offsetof(SharedAppInfo, szFilePath) == 8504);
static_assert(offsetof(SharedAppInfo, nVariableContrast) == 9024);
static_assert(offsetof(SharedAppInfo, nNVBitImage) == 9028);
static_assert(offsetof(SharedAppInfo, pPortLibrary) == 9032);
