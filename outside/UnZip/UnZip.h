// UnZip stand-in: the two exports the viewer and the installers call, and their records.
// Loaded by absolute path as UnZip.so; callers look the names up.
//
// Wiz_SingleEntryUnzip extracts a whole archive into a folder, safely: entry names must be
// relative ('/' separated; no "..", no leading '/', no drive, no '\\', no NUL); symbolic-link,
// device and encrypted entries are refused; every file is written to a new temporary beside its
// place and renamed over it (a planted link is replaced, never written through), with every path
// resolved beneath the folder without following links. At most 10,000 entries, 256 MiB each and
// 1 GiB in all, counted as inflated bytes. The first refused entry ends the extraction with a
// non-zero result; nothing is ever made outside the folder.
#pragma once

#include <cstddef>
#include <cstdint>

struct UzpVersionNumber {
    std::uint8_t major;
    std::uint8_t minor;
    std::uint8_t patchLevel;
    std::uint8_t reserved;
};

struct UzpVersionRecord {
    std::uint32_t length;          //  0: sizeof the record
    std::uint32_t flags;           //  4: 0
    UzpVersionNumber unzip;        //  8: 6.0.0
    char date[20];                 // 12: release date, zero-terminated
    UzpVersionNumber zlib;         // 32
    UzpVersionNumber apiMinimum;   // 36: the oldest caller interface served, 6.0.0
};
static_assert(sizeof(UzpVersionRecord) == 40);
static_assert(offsetof(UzpVersionRecord, unzip) == 8);
static_assert(offsetof(UzpVersionRecord, apiMinimum) == 36);

constexpr std::uint32_t kUzpOptionsVersion = 0x600;

struct UzpOptions {
    std::uint32_t structVersion;       //  0: kUzpOptionsVersion
    std::int32_t promptToOverwrite;    //  4: ask the replace callback for existing files
    std::int32_t quiet;                //  8: 0 lists each entry through the print callback
    std::int32_t verboseListing;       // 12: list the entries, extract nothing
    std::int32_t restoreDirectories;   // 16: keep the entries' folders (else every file lands in the folder)
    std::int32_t overwriteAll;         // 20: replace existing files without asking
    std::uint32_t entryLimitKiB;       // 24: a lower limit per entry, in KiB (0: kUzpMaxEntryBytes)
    std::int32_t reserved;             // 28: 0
    const char* archive;               // 32
    const char* folder;                // 40: the extraction folder (must exist)
};
static_assert(offsetof(UzpOptions, archive) == 32);
static_assert(offsetof(UzpOptions, folder) == 40);

struct UzpCallbacks {
    std::uint32_t structLength;                                                        //  0
    std::uint32_t reserved;                                                            //  4
    int (*print)(const char* text, unsigned long length);                              //  8
    int (*replace)(const char* entry);                                                 // 16: 1 replaces
    int (*password)(char* buffer, int size, const char* archive, const char* entry);   // 24: not used
    // 32: called after each extracted entry with its inflated size.
    std::uint64_t (*message)(const char* entry, std::uint64_t inflatedSize);
};
static_assert(offsetof(UzpCallbacks, print) == 8);
static_assert(offsetof(UzpCallbacks, message) == 32);

enum UzpResult : int {
    UZ_OK = 0,
    UZ_BAD_ARCHIVE = 2,   // damaged or unreadable archive
    UZ_REFUSED = 3,       // an entry refused: unsafe name or kind, encrypted, over a limit
    UZ_NO_ARCHIVE = 9,    // the archive cannot be opened
    UZ_BAD_PARAM = 10,
    UZ_DISK = 50,   // a file or folder cannot be made
};

constexpr std::uint32_t kUzpMaxEntries = 10000;
constexpr std::uint64_t kUzpMaxEntryBytes = 256ull << 20;
constexpr std::uint64_t kUzpMaxTotalBytes = 1ull << 30;

extern "C" {
using UzpVersion_t = const UzpVersionRecord* (*)();
using Wiz_SingleEntryUnzip_t = int (*)(int includeCount, char** include, int excludeCount, char** exclude,
                                       const UzpOptions* options, const UzpCallbacks* callbacks);
}
