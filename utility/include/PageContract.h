// What the host relies on of the page plug-ins: the FORMVIEWDLL_CallFunction codes it sends, the
// FORMVIEWDLL_ChangeMenuState codes, and the answers it understands. Every page satisfies this.
#pragma once

#include "platform/base/Types.h"

namespace pagefn {
constexpr int MenuName = 1;            // WM_PAGE_CALL only: the host answers with the item's name
constexpr int ListCheck = 6;           // -8000: not listed for the connected printer
constexpr int BatchBuild = 32;         // batch steps, argument 1, in menu order
constexpr int BatchStep33 = 33;
constexpr int BatchStep34 = 34;
constexpr int TakesPartInBatch = 35;   // 1: the host shows its batch-save button
constexpr int BatchStep36 = 36;
constexpr int BatchStep37 = 37;        // gets the result of the step before it
constexpr int CertRenew = 38;          // 1 from the certificate page: the host ends after its report
constexpr int BatchRefresh = 48;       // argument: the batch result so far
constexpr int Activate = 49;           // result ignored
constexpr int SaveIfChanged = 50;      // result returned to the sender of WM_ACTIVE_PAGE_SAVE
constexpr int BatchStep51 = 51;
} // namespace pagefn

namespace pageresult {
constexpr int Done = 1;
constexpr int NotListed = -8000;
constexpr int InvalidInput = -5000;
constexpr int NotBound = -5002;
constexpr int NoFunction = -9995;      // the page lacks the step and is skipped
constexpr int AdminPasswordRefused = 100;
constexpr int LeaveRefused = -5;       // ChangeMenuState or CheckMenuState: the page is not left
} // namespace pageresult

// Codes of FORMVIEWDLL_ChangeMenuState.
namespace pagestate {
constexpr int Leave = 1;
constexpr int Show = 2;
constexpr int Focus = 3;
} // namespace pagestate

// A batch step answer: 1 goes on, -9995 skips the page, anything else stops with that result.
enum class BatchAnswer { Continue, Skip, Stop };
constexpr BatchAnswer classifyBatchAnswer(int result)
{
    return result == pageresult::Done ? BatchAnswer::Continue
         : result == pageresult::NoFunction ? BatchAnswer::Skip
                                             : BatchAnswer::Stop;
}

// The printer-information block (plug-in data id 0x10001) and the defaults the main program fills
// for it; -5 for a null record, 0 otherwise (ids without defaults are left as they are).
constexpr DWORD kPrinterInfoBlockId = 0x10001;
constexpr DWORD kPrinterInfoBlockSize = 1172;
int FillEngineDefaults(DWORD engineTypeId, void* record);
