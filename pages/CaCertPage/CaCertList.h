// The CA certificates the printer trusts: a numbered list of slots ("ServerCert_<n>/" status keys,
// block item "ServerCert<n>Pem" of the category "Network"), each without a certificate, unused,
// used, import pending or delete pending. Choices only mark slots; the host's function codes store
// the pending files, delete the marked slots and build upload commands one at a time. A file is
// taken only when it reads as certificates, and read and checked again before it is sealed, so a
// file that changed since it was chosen sends nothing (-5000).
#pragma once

#include "pagekit/CertSlots.h"
#include "pagekit/FrameworkUtil.h"

#include <string>
#include <vector>

namespace cacertpage {

// "ServerCert<n>Pem".
std::string ItemName(int number);

class CCaCertList {
public:
    // The printer's data (null: none is there), read from the unprefixed keys of a settings file
    // when fromFile. The list is made on the first read with the printer's count and keeps that
    // length; the marks the user made (import and delete pending) survive a re-read.
    void Read(const pagekit::JsonParserRef* data, bool fromFile);
    const std::vector<pagekit::CertEntry>& Slots() const { return m_working; }
    std::size_t Count() const { return m_working.size(); }
    const pagekit::CertEntry* Slot(int row) const;

    // Kept list := working list (the page's CollectSettings and CommitSettings).
    void Keep() { m_kept = m_working; }
    // A slot is import or delete pending.
    bool HasChanges() const;

    // Import into a row: the file must read as certificates (util::NoParser with the reason).
    int Import(int row, const std::string& path, plat::crypto::CertError* why = nullptr);
    // Delete on a row: a registered slot becomes delete pending; a pending one goes back to what
    // the printer reported; the chosen file is dropped.
    void ToggleDelete(int row);
    // After the batch save (argument 1): stored slots are used, deleted ones empty, details blank
    // until the printer is read again; then kept := working. Other arguments change nothing.
    void FinishBatchSave(INT_PTR result);

    int UploadPending(IDeviceInfoManager* manager);                         // code 36
    int DeletePending(IDeviceInfoManager* manager);                         // code 37
    void ResetSteps() { m_step = 0; }                                       // code 19
    int BuildNextImportCommand(IDeviceInfoManager* manager, DWORD* size);   // code 25
    int BuildNextExportCommand(IDeviceInfoManager* manager, DWORD* size);   // code 26
    // Code 18: -6000 when nothing was built, -5001 when the capacity is too small (kept).
    int TakeCommandBytes(void* buffer, DWORD capacity);
    std::size_t PendingBytes() const { return m_buffer.size(); }

private:
    // The file of row i read, checked as certificates and sealed.
    int SealSlotFile(std::size_t i, pagekit::Bytes& sealed) const;
    void ReportSize(DWORD* size) const;

    std::vector<pagekit::CertEntry> m_working, m_kept;
    pagekit::Bytes m_buffer;
    std::size_t m_step = 0;
};

}   // namespace cacertpage
