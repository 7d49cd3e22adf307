// The list of the NV images this service believes the printer holds, in the order they were
// defined, kept in "<DeviceName>.nvi" so that it outlives the service object. It hands out free
// keys, finds an image stored already that equals a new one, and compares the printer's key list.
//
// The file follows the kit's rules (printerkit/factories/CPtrNVInfo.h): used only with OptionBmpNvram
// (13) 1, in the kit's TemporaryDir/NVInfo folder or else its OposDir, an absolute existing folder
// others cannot write into and plain names; every write is atomic (0600) under the file's
// machine-wide mutex and reads the file again first, keeping the images another object added;
// files above 64 MiB are not read. This service's records hold no SetBitmap number (60 bytes and
// the three byte strings each) and are checked against this service's commands; any length field
// running past the file, or a record that fails the check, leaves the list empty.
#pragma once

#include "posprinterlegacy/graphics/CPtrBmpNV.h"
#include "printerkit/factories/CPtrNVInfo.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace posprinterlegacy {

// This service's record table and command ids (define 66, delete 67).
inline constexpr printerkit::NviFormat kNviFormat{false, 66, 67};

class CPtrNVInfo {
public:
    // deviceName: the device key name ("POSPrinter\<logical name>"). Reads the check level
    // (OptionNvinfoCheckLevel, 25) and the file.
    CPtrNVInfo(const std::u16string& deviceName, printerkit::CPtrBaseProperty** propertyHolder,
               printerkit::CPtrCommonRcmd** rcmdHolder, printerkit::CPtrBaseOptions* options);
    virtual ~CPtrNVInfo();
    CPtrNVInfo(const CPtrNVInfo&) = delete;
    CPtrNVInfo& operator=(const CPtrNVInfo&) = delete;

    // The listed image; null when index is outside the list.
    virtual CPtrBmpNV* GetImage(LONG index);
    virtual LONG GetCheckLevel();
    virtual LONG GetImageCount();
    // keyText: two characters a key. -1 unless it holds the listed keys first and at most one
    // more; 0 without one more, else that key's number.
    virtual LONG MatchKeyCodes(const CStringEx& keyText);
    // A key 0..8836 no listed image has, drawn by the platform's random generator; -1 when every
    // key is in use.
    virtual LONG NewKeyCode();
    // For an NV bitmap: a new copy (owned by the caller, the print speed the bitmap's) of the
    // first listed image with the same file name (any case), alignment, width, letter quality and
    // checksums; with check level 2 or more also the file length, with 3 or more also the file
    // time (equal low or equal high halves). Null when none matches.
    virtual CPtrBmpNV* FindRegistered(CPtrBaseBmp* bitmap);

    // Takes the image and writes the file.
    void AddImage(CPtrBmpNV* image);
    // The list position of the first image with the key, or -1.
    LONG FindByKey(LONG key) const;
    // -1: every image; otherwise every image with that key (none: nothing changes). Writes the file.
    void RemoveImages(LONG key);
    void LoadNvInfoFile();
    void SaveNvInfoFile();

    // The file the list is kept in; empty when it cannot be used.
    const std::string& FilePath() const { return m_path; }

private:
    bool enabled() const;
    std::unique_ptr<CPtrBmpNV> imageFrom(const PTR_NVIMAGE_INFO& record);
    std::set<LONG> listedKeys() const;

    printerkit::CPtrBaseProperty** m_propertyHolder;
    printerkit::CPtrCommonRcmd** m_rcmdHolder;
    printerkit::CPtrBaseOptions* m_options;
    LONG m_checkLevel = -1;
    std::vector<std::unique_ptr<CPtrBmpNV>> m_images;
    std::u16string m_deviceName;
    std::string m_path;
    // The keys the file held when this object last read or wrote it: a key the file holds now
    // that is not among them was added by another object.
    std::set<LONG> m_fileKeys;
};

}   // namespace posprinterlegacy
