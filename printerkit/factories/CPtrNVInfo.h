// The bookkeeping of the images the service object has stored in the printer's NV memory, and the
// fixed table of NV images another program stored (RelationKeycodeBitmapNumber).
//
// The list lives in "<DeviceName>.nvi" in the kit's TemporaryDir/NVInfo folder (else its OposDir),
// so that the next opening of the device, and every service object of the model using that folder,
// finds it. The folder must be an absolute path of an existing directory that is not
// world-writable and the names must be plain file names; otherwise nothing is read or written. The
// file is written after every change and at destruction: atomically, 0600 (0660 with the service
// group), under a machine-wide mutex named after the file, after reading it again so that the
// images another object added meanwhile are kept. An empty list removes the file.
//
// File layout (little-endian, no padding): year, month, day (UTC) as 16-bit fields, then records of
// 64 + N + D + P bytes: method, station, N, name (N bytes of the ANSI code page), file size, file
// time low and high, SetBitmap number, alignment, width, height, fine flag, checksum 1, checksum 2,
// key, D, define data, P, print data (each field 32-bit).
#pragma once

#include "printerkit/devcore/CPtrBaseProperty.h"
#include "printerkit/parts/PtrBaseInterfaces.h"
#include "printerkit/bitmap/CPtrBmpNV.h"
#include "printerkit/parts/PartHolders.h"
#include "platform/base/Sync.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace printerkit {

struct PTR_SHARING_NVIMAGE {
    LONG number = 0;   // SetBitmap number 1..20
    LONG kc1 = 0;
    LONG kc2 = 0;
    LONG key = 0;   // (kc1 - 32) * 94 + (kc2 - 32)
    LONG height = 0;
    LONG width = 0;
};

struct NviDate {
    LONG year = 0;
    LONG month = 0;
    LONG day = 0;
    bool operator==(const NviDate&) const = default;
};

// The contents of a bookkeeping file as read: `complete` is false when the file is shorter than its
// header or a record runs past the end (no record is kept then); reading ends at a record of an
// unknown method, keeping the records before it.
struct NviContents {
    bool complete = false;
    NviDate date;
    std::vector<NvImageRecord> records;
};

// Files above this size are not read.
constexpr std::size_t kNviMaxBytes = 64u << 20;

// The record table of a bookkeeping file and the command ids its records are built with. This
// kit's bitmaps keep the SetBitmap number in a record (64 + N + D + P bytes) and define, delete
// and print with the ids 65, 66 and 67; a service whose records hold no number (60 + N + D + P
// bytes) or whose builder numbers its commands otherwise gives its own (the print command's bytes
// are the printer's own and checked as they are).
struct NviFormat {
    bool bitmapNumber = true;
    LONG defineId = 65;
    LONG deleteId = 66;
};

NviContents ParseNvi(std::string_view bytes, const NviFormat& format = {});
std::string SerialiseNvi(const NviDate& date, const std::vector<NvImageRecord>& records,
                         const NviFormat& format = {});
// Whether a record is what the NV bitmaps build: station 0..2, key 0..8836, the define data exactly
// the definition of its key, size and plane count (raster: the key's delete first) with the
// checksums of its planes, the print data the print command of its key.
bool IsValidNvRecord(const NvImageRecord& record, CPtrCommonRcmd& rcmd, const NviFormat& format = {});

// The rules of the bookkeeping file, shared by every service that keeps one.
// The file of a device key ("POSPrinter\<name>"): the kit's TemporaryDir/NVInfo folder, else its
// OposDir, and the device's "DeviceName" with ".nvi"; empty when a value is missing, the folder
// is not an absolute existing directory closed to others' writes, or a name is not a plain name.
std::string NviFilePath(const std::u16string& deviceKey);
// The machine-wide mutex named after the file, held for one read or read-and-write.
class NviFileLock {
public:
    explicit NviFileLock(const std::string& path);
    ~NviFileLock();
    NviFileLock(const NviFileLock&) = delete;
    NviFileLock& operator=(const NviFileLock&) = delete;

private:
    plat::UniqueHandle m_handle;
    bool m_owned = false;
};
// The records of the file now, every one checked (IsValidNvRecord): none when the file is
// missing, above kNviMaxBytes, cut short, of another day than today with check level 3, or holds a
// record that fails the check. File names come back as UTF-8.
std::vector<NvImageRecord> ReadNviRecords(const std::string& path, LONG checkLevel, CPtrCommonRcmd* rcmd,
                                          const NviFormat& format = {});
// Replaces the file atomically (0600; 0660 with the service group) with today's header and the
// records (file names in UTF-8); no record removes it.
void WriteNviRecords(const std::string& path, std::vector<NvImageRecord> records, const NviFormat& format = {});
// The printer's key list (two characters a key) against the listed keys in order: -1 unless it
// holds the listed ones first and at most one more; 0 without one more, else that key's number.
LONG CompareNvKeyList(std::string_view keyList, const std::vector<LONG>& listed);
// A key number 0..8836 none of `used` has, from a start the platform's random generator draws;
// -1 when every key is used.
LONG DrawFreeNvKey(const std::set<LONG>& used);
// The pieces "number:kc1:kc2:height:width" separated by ","; invalid pieces are skipped.
std::vector<PTR_SHARING_NVIMAGE> ParseSharingTable(std::u16string_view text);

// The date written into the file's header; tests set their own (nullptr: today, UTC).
using NviDateSource = NviDate (*)();
void SetNviDateSource(NviDateSource source);
NviDate NviToday();

class CPtrNVInfo {
public:
    // format: the file's record table; ids and rules: those of the service's bitmaps, given to the
    // images built from the file (the first service's by default).
    CPtrNVInfo(const std::u16string& deviceKey, CPtrBaseProperty** propertyHolder,
               CPtrCommonRcmd** rcmdHolder, CPtrBaseOptions* options, const NviFormat& format = {},
               const BitmapCommandIds& ids = kServiceABitmapIds,
               const BitmapRules& rules = kServiceABitmapRules);
    virtual ~CPtrNVInfo();
    CPtrNVInfo(const CPtrNVInfo&) = delete;
    CPtrNVInfo& operator=(const CPtrNVInfo&) = delete;

    virtual CPtrBaseBmp* GetImage(LONG index);
    virtual LONG GetCheckLevel();
    virtual LONG GetImageCount();
    // 0: the printer reports the listed keys; -1: it differs; the key number of the one extra pair
    // it reports after the listed ones.
    virtual LONG CheckKeyList(const std::string& keyList);
    // A key number no listed image uses, drawn at random; -1 when every key is in use.
    virtual LONG CreateKey();
    // A new copy of the listed image equal to `bitmap`, owned by the caller; none when no image is.
    virtual CPtrBaseBmp* FindSameImage(CPtrBaseBmp* bitmap);
    virtual LONG IsSharingListLoaded();
    virtual LONG GetSharingImage(LONG number, PTR_SHARING_NVIMAGE& record);
    virtual LONG IsSharedBitmapNumber(LONG number);

    // Takes the image (an NV bitmap; anything else is deleted) and writes the file.
    void AddImage(LONG station, CPtrBaseBmp* image);
    // -1: every image; otherwise the first image with that key. Writes the file.
    void RemoveImages(LONG key);

    // The file the list is kept in, or empty when it cannot be used.
    const std::string& FilePath() const { return m_path; }
    const std::u16string& DeviceKey() const { return m_deviceKey; }
    CPtrBaseProperty** PropertyHolder() const { return m_propertyHolder; }
    CPtrCommonRcmd** RcmdHolder() const { return m_rcmdHolder; }
    CPtrBaseOptions* Options() const { return m_options; }

private:
    bool enabled();
    // The valid records of the file now (none when it holds none that can be used).
    std::vector<NvImageRecord> readRecords();
    std::unique_ptr<CPtrBmpNV> imageFrom(const NvImageRecord& record);
    void load();
    void save();
    std::set<LONG> listedKeys() const;

    std::u16string m_deviceKey;
    NviFormat m_format;
    const BitmapCommandIds* m_ids;
    const BitmapRules* m_rules;
    CPtrBaseProperty** m_propertyHolder;
    CPtrCommonRcmd** m_rcmdHolder;
    CPtrBaseOptions* m_options;
    LONG m_checkLevel = -1;
    std::vector<std::unique_ptr<CPtrBmpNV>> m_images;
    std::string m_path;
    // The keys the file held when this object last read or wrote it: a key missing from it when the
    // file is read again was added by another object.
    std::set<LONG> m_fileKeys;
    LONG m_sharingLoaded = 0;
    std::vector<PTR_SHARING_NVIMAGE> m_sharing;
};

}   // namespace printerkit
