// The fiscal export's rules without windows: which entries let the export start, the transaction
// number steps, the proposed file name, the client id's characters, the messages a result gives,
// the page check, and the export itself into a file that appears only when every record arrived.
#pragma once

#include "pages/FiscalDePage/TSEManager.h"

#include "pagekit/LangResMgr.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

namespace fiscaldepage {

// The page's STR texts.
namespace text {
constexpr int Health = 1, Replacement = 2;
constexpr int SpareGroup = 10, SpareHealth = 11, SpareRemaining = 12;
constexpr int EraseGroup = 20, EraseHealth = 21, EraseRemaining = 22;
constexpr int IntegrityGroup = 30, IntegrityHealth = 31, IntegrityErrors = 32;
constexpr int NoReplacement = 90, ReplacementNeeded = 91;
constexpr int Failed = 100;
constexpr int AuthFailed = 200, WrongPin = 201, RetriesLeft = 202, PinBlocked = 203, UnblockHint = 204;
constexpr int UnblockFailed = 205, Unblocked = 206, PukUsedUp = 207, NewPinRefused = 208, WrongPuk = 209;
constexpr int Exported = 300, NoData = 301, NoDataFilter = 302, NoDataHint = 303;
}   // namespace text

// A failure of the export file (made, written, synced or renamed); message 100.
constexpr int kFileFailed = -30;

struct Day {
    int year = 2000, month = 1, day = 1;
};

// What the export button looks at.
struct ExportEntries {
    std::int32_t kind = TSEExportKind::Archive;
    bool userValid = false, pinValid = false, keyValid = false;
    std::uint32_t start = 0, end = 0;
    Day startDay, endDay;
};
bool ExportAllowed(const ExportEntries& e);

// An up-down step of a transaction number, kept within 0 to 4294967295.
std::uint32_t StepNumber(std::uint32_t value, long long delta);
// A decimal unsigned number as typed; beyond 4294967295 it stays at that; non-digits end it.
std::uint32_t ParseNumber(std::u16string_view text);
// "Export_%04d%02d%02d%02d%02d.tar" of a local time.
std::u16string ExportFileName(const std::tm& local);
// The characters of the client id: digits, A-Z, a-z, blank and ' ( ) + , - . / : = ?
bool IsClientIdChar(char16_t ch);
// The period's days as the TSE takes them.
std::string StartDateText(const Day& d);
std::string EndDateText(const Day& d);

// One message box: its text, its kind and what the dialog does after it.
struct ExportOutcome {
    std::u16string text;
    unsigned kind = 0;
    bool emptyPin = false, emptyKey = false, blocked = false;
};
ExportOutcome ExportMessage(int result, std::int32_t retries, const LangTextMap& texts);

struct UnblockOutcome {
    std::u16string text;
    unsigned kind = 0;
    bool emptyPuk = false, emptyNewPin = false, close = false;
};
UnblockOutcome UnblockMessage(int result, std::int32_t retries, const LangTextMap& texts);

// The page check: read gives util::Ok (1) and the text of a key of the printer's data. 1 or -8000.
int PageCheck(const std::function<int(const std::string& key, std::string& text)>& read);

// The export after the administrator logged in: the time set, the request started, every chunk
// streamed into an owner-only temporary file beside path, which is synced and renamed to path
// only when the fetch ended with 0; only then may the TSE delete the exported records
// (FinalizeExport(true)). Any failure finalizes without deleting and leaves no file (kFileFailed
// for the file's own failures). step gets the progress in percent.
int ExportToFile(ITSEManager& tse, const std::string& userId, const TSEExportRequest& request,
                 const std::string& path, const std::function<void(int)>& step = {});

}   // namespace fiscaldepage
