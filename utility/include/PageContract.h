// What the host relies on of the page plug-ins: the FORMVIEWDLL_CallFunction codes it sends, the
// FORMVIEWDLL_ChangeMenuState codes, and the answers it understands. Every page satisfies this.
#pragma once

#include "utility/include/IPluginDataMgr.h"

#include "platform/base/Types.h"

#include <cstddef>

namespace pagefn {
constexpr int MenuName = 1;      // WM_PAGE_CALL only: the host answers with the item's name
constexpr int ListCount = 2;     // the settings list's number of entries (argument an int*)
constexpr int ListLines = 3;     // the settings list filled (argument a SettingsListRecord*)
constexpr int ListCheck = 6;     // -8000: not listed for the connected printer
constexpr int BatchBuild = 32;   // batch steps, argument 1, in menu order
constexpr int BatchStep33 = 33;
constexpr int BatchStep34 = 34;
constexpr int TakesPartInBatch = 35;   // 1: the host shows its batch-save button
constexpr int BatchStep36 = 36;
constexpr int BatchStep37 = 37;     // gets the result of the step before it
constexpr int CertRenew = 38;       // 1 from the certificate page: the host ends after its report
constexpr int BatchRefresh = 48;    // argument: the batch result so far
constexpr int Activate = 49;        // result ignored
constexpr int SaveIfChanged = 50;   // result returned to the sender of WM_ACTIVE_PAGE_SAVE
constexpr int BatchStep51 = 51;
// The certificate pages' codes: backup, the command bytes built so far (argument a
// CertCommandBuffer), the builders' step reset, the next import or export command (argument a
// DWORD* for the bytes held), and a code the pages answer with 1.
constexpr int Backup = 16;
constexpr int TakeCertCommands = 18;
constexpr int ResetCertSteps = 19;
constexpr int NextCertImportCommand = 25;
constexpr int NextCertExportCommand = 26;
constexpr int CertNoOp = 27;
// The customize-value pages' command bytes: their size (argument an int*) and their copy
// (argument a CommandBytesBuffer*).
constexpr int CommandSize = 20;
constexpr int CommandCopy = 21;
}   // namespace pagefn

// The argument of pagefn::TakeCertCommands.
struct CertCommandBuffer {
    void* buffer;
    DWORD capacity;
};

namespace pageresult {
constexpr int Done = 1;
constexpr int NotListed = -8000;
constexpr int InvalidInput = -5000;
constexpr int NotBound = -5002;
constexpr int NoFunction = -9995;   // the page lacks the step and is skipped
constexpr int AdminPasswordRefused = 100;
constexpr int LeaveRefused = -5;   // ChangeMenuState or CheckMenuState: the page is not left
}   // namespace pageresult

// Codes of FORMVIEWDLL_ChangeMenuState.
namespace pagestate {
constexpr int Leave = 1;
constexpr int Show = 2;
constexpr int Focus = 3;
}   // namespace pagestate

// How a controller answers a request to leave its page.
enum class LeaveForm {
    // A view whose input is not valid asks whether to leave anyway ("PLUGIN_COMMON" messages from
    // 100); changed settings are stored into the host's data.
    RefusalQuestion,
    // Changed settings make the controller ask whether to write them to the printer ("PLUGIN_COMMON"
    // message 0, or 2 in the settings-file run modes 4, 6 and 7, where Yes stores instead).
    SaveQuestion,
};

// A batch step answer: 1 goes on, -9995 skips the page, anything else stops with that result.
enum class BatchAnswer { Continue, Skip, Stop };
constexpr BatchAnswer classifyBatchAnswer(int result)
{
    return result == pageresult::Done      ? BatchAnswer::Continue
        : result == pageresult::NoFunction ? BatchAnswer::Skip
                                           : BatchAnswer::Stop;
}

// The printer-information block (plug-in data id 0x10001), which the status pane shows. Texts are
// UTF-16 of at most 89 characters and their terminator; numbers little-endian.
constexpr DWORD kPrinterInfoBlockId = 0x10001;
constexpr DWORD kPrinterInfoBlockSize = 1172;
constexpr size_t kPrinterInfoTextChars = 90;
struct PrinterInfoBlock {
    PluginDataBlock head;                           //    0
    WCHAR serialNumber[kPrinterInfoTextChars];      //   32
    WCHAR productName[kPrinterInfoTextChars];       //  212: the type name when given, else the product name
    WCHAR manufacturer[kPrinterInfoTextChars];      //  392
    WCHAR firmwareVersion[kPrinterInfoTextChars];   //  572
    WCHAR language[kPrinterInfoTextChars];          //  752
    BYTE reserved932[24];                           //  932
    INT reserved956;                                //  956: 0
    INT supportArp;                                 //  960: "Support" "ARP" of SETTING.INI
    INT isSupported3[2];                            //  964: QVC_IsSupported(3) in both
    INT throughEmulator;                            //  972: 1 when printing goes through the command emulator
    INT informationRead;                            //  976: 1 once read
    INT reserved980;                                //  980
    INT paperWidth;                                 //  984: default 80
    INT resolution;                                 //  988: default 180
    WCHAR modelName[kPrinterInfoTextChars];         //  992
};
static_assert(sizeof(PrinterInfoBlock) == kPrinterInfoBlockSize);
static_assert(offsetof(PrinterInfoBlock, serialNumber) == 32 &&
              offsetof(PrinterInfoBlock, productName) == 212);
static_assert(offsetof(PrinterInfoBlock, manufacturer) == 392 &&
              offsetof(PrinterInfoBlock, firmwareVersion) == 572);
static_assert(offsetof(PrinterInfoBlock, language) == 752 && offsetof(PrinterInfoBlock, reserved932) == 932);
static_assert(offsetof(PrinterInfoBlock, reserved956) == 956 &&
              offsetof(PrinterInfoBlock, supportArp) == 960);
static_assert(offsetof(PrinterInfoBlock, isSupported3) == 964 &&
              offsetof(PrinterInfoBlock, throughEmulator) == 972);
static_assert(offsetof(PrinterInfoBlock, informationRead) == 976 &&
              offsetof(PrinterInfoBlock, paperWidth) == 984);
static_assert(offsetof(PrinterInfoBlock, resolution) == 988 && offsetof(PrinterInfoBlock, modelName) == 992);

// The defaults the main program fills for a block: for the printer-information block, empty texts,
// bytes 932 to 983 zero, paper width 80 and resolution 180. -5 for a null record, 0 otherwise (ids
// without defaults are left as they are). The record needs no alignment.
int FillEngineDefaults(DWORD engineTypeId, void* record);
