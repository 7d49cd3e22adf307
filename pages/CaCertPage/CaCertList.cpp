/*
 * Holds the slots in two lists: the working one, which the page shows and marks, and the kept one,
 * from which Read takes the user's marks back after the printer's data has overwritten them.
 * Import and ToggleDelete only set marks; UploadPending and DeletePending act on them at the
 * printer, and FinishBatchSave turns them into settled states. The two command builders share one
 * step position and one buffer: ResetSteps starts a run, each build call appends at most one
 * slot's command, and TakeCommandBytes empties the buffer.
 */
#include "pages/CaCertPage/CaCertList.h"

#include "platform/crypto/Crypto.h"
#include "utility/include/IEngineManagerFaces.h"

#include <cstring>

namespace cacertpage {

using namespace pagekit;
using plat::crypto::CertError;
using plat::crypto::SecretBytes;

namespace {

bool pending(int state) { return state == certslot::ImportPending || state == certslot::DeletePending; }

// Resets the whole structure and puts the two states back, so a detail field added later is
// blanked without a change here.
void clearDetails(CertStatusInfo& s)
{
    const int status = s.status, asRead = s.statusAsRead;
    s = CertStatusInfo{};
    s.status = status;
    s.statusAsRead = asRead;
}

}   // namespace

std::string ItemName(int number) { return "ServerCert" + std::to_string(number) + "Pem"; }

const CertEntry* CCaCertList::Slot(int row) const
{
    return row >= 0 && std::size_t(row) < m_working.size() ? &m_working[std::size_t(row)] : nullptr;
}

// Marks are restored from the kept list only, so a caller must call Keep before a re-read or lose
// the marks made since the last one.
void CCaCertList::Read(const JsonParserRef* data, bool fromFile)
{
    if (data) {
        // The count is read only while the list is empty; row numbers held by the page therefore
        // stay valid over later reads.
        if (m_working.empty()) ReadServerCertCount(*data, m_working);
        if (fromFile)
            ReadCertListUnprefixed(*data, m_working);
        else
            ReadServerCertList(*data, m_working);
    }
    if (m_kept.empty()) {
        m_kept = m_working;
        return;
    }
    // The user's marks stay; every other state is the printer's as just read.
    for (std::size_t i = 0; i < m_working.size() && i < m_kept.size(); ++i) {
        CertEntry& now = m_working[i];
        const CertEntry& kept = m_kept[i];
        // An import mark survives whatever the printer reports. A delete mark is dropped once the
        // printer reports no certificate in the slot, as nothing is left to delete.
        const bool keepImport = kept.status.status == certslot::ImportPending;
        const bool keepDelete = kept.status.status == certslot::DeletePending &&
            now.status.statusAsRead != certslot::NoCertificate;
        if (keepImport || keepDelete) {
            now.status.status = kept.status.status;
            now.pageText1 = keepImport ? kept.pageText1 : std::u16string();
        } else {
            now.pageText1.clear();
        }
    }
}

bool CCaCertList::HasChanges() const
{
    for (const CertEntry& s : m_working)
        if (pending(s.status.status)) return true;
    return false;
}

int CCaCertList::Import(int row, const std::string& path, CertError* why)
{
    // Set first, so that a row outside the list also comes back with a reason.
    if (why) *why = CertError::NotCertificate;
    if (row < 0 || std::size_t(row) >= m_working.size()) return util::NoParser;
    // Checked before the slot is touched: a refused file leaves the earlier mark and path as they
    // were.
    if (CheckCertFile(CertFileRole::Certificate, path, {}, {}, why) != util::Ok) return util::NoParser;
    CertEntry& s = m_working[std::size_t(row)];
    s.pageText1 = Utf8ToWide(path);
    s.status.status = certslot::ImportPending;
    return util::Ok;
}

void CCaCertList::ToggleDelete(int row)
{
    if (row < 0 || std::size_t(row) >= m_working.size()) return;
    CertStatusInfo& s = m_working[std::size_t(row)].status;
    // An import chosen over a slot in use is undone by the first call, which returns it to InUse;
    // a second call marks it for deletion. A slot without certificate and without mark keeps its
    // state.
    if (s.status == certslot::NotInUse || s.status == certslot::InUse)
        s.status = certslot::DeletePending;
    else if (pending(s.status))
        s.status = s.statusAsRead;
    m_working[std::size_t(row)].pageText1.clear();
}

void CCaCertList::FinishBatchSave(INT_PTR result)
{
    if (result != 1) return;
    for (CertEntry& s : m_working) {
        if (s.status.status == certslot::ImportPending) {
            // Both states are set, so that undoing a later mark returns to the stored certificate
            // and not to the state before the save.
            s.status.status = s.status.statusAsRead = certslot::InUse;
            clearDetails(s.status);
            s.pageText1.clear();
        } else if (s.status.status == certslot::DeletePending) {
            s.status.status = s.status.statusAsRead = certslot::NoCertificate;
            clearDetails(s.status);
        }
    }
    // Without this the kept list would still hold the old marks and the next Read would bring them
    // back.
    Keep();
}

int CCaCertList::SealSlotFile(std::size_t i, Bytes& sealed) const
{
    sealed.clear();
    SecretBytes bytes;
    if (ReadCertFile(WideToUtf8(m_working[i].pageText1), bytes) != util::Ok) return util::NoParser;
    if (plat::crypto::readCertificates(bytes.data(), bytes.size()).error != CertError::None)
        return util::NoParser;
    // This copy is an ordinary buffer, so it is wiped by hand below, whether or not sealing
    // worked.
    Bytes plain(bytes.data(), bytes.data() + bytes.size());
    const int r = SealUploadData(plain, std::string(), sealed);
    plat::crypto::wipe(plain.data(), plain.size());
    return r;
}

int CCaCertList::UploadPending(IDeviceInfoManager* manager)
{
    // Every pending file is read, checked and sealed before the first one is sent.
    std::vector<std::pair<std::size_t, Bytes>> items;
    for (std::size_t i = 0; i < m_working.size(); ++i)
        if (m_working[i].status.status == certslot::ImportPending) items.emplace_back(i, Bytes{});
    // With nothing pending the result is Ok even without a manager.
    if (items.empty()) return util::Ok;
    if (!manager) return util::NoParser;
    for (auto& [i, sealed] : items)
        if (const int r = SealSlotFile(i, sealed); r != util::Ok) return r;
    // A failed send ends the loop and leaves all marks in place, including those of slots already
    // sent; only FinishBatchSave clears them.
    for (const auto& [i, sealed] : items) {
        const std::string name = ItemName(m_working[i].number);
        const int r = manager->SetBlockData(NetworkBlockName().c_str(), name.c_str(), sealed.data(),
                                            DWORD(sealed.size()), 0);
        if (r != util::Ok) return r;
    }
    return util::Ok;
}

int CCaCertList::DeletePending(IDeviceInfoManager* manager)
{
    for (const CertEntry& s : m_working) {
        if (s.status.status != certslot::DeletePending) continue;
        if (!manager) return util::NoParser;
        const int r = manager->DeleteBlockData(NetworkBlockName().c_str(), ItemName(s.number).c_str());
        // An item the printer does not hold counts as deleted, so the loop goes on.
        if (r != util::Ok && r != certslot::NotFound) return r;
    }
    return util::Ok;
}

void CCaCertList::ReportSize(DWORD* size) const
{
    if (size) *size = DWORD(m_buffer.size());
}

int CCaCertList::BuildNextImportCommand(IDeviceInfoManager* manager, DWORD* size)
{
    for (; m_step < m_working.size(); ++m_step) {
        if (m_working[m_step].status.status != certslot::ImportPending) continue;
        // The position moves on before sealing, so a slot that fails is not tried again by the
        // next call.
        const std::size_t i = m_step++;
        Bytes sealed, command;
        int r = SealSlotFile(i, sealed);
        if (r == util::Ok) r = MakeUploadCommand(manager, ItemName(m_working[i].number), sealed, command);
        if (r != util::Ok) return r;
        // Appended to what has not been taken yet, and the total is reported: 300 bytes waiting
        // and a new command of 200 give 500.
        m_buffer.insert(m_buffer.end(), command.begin(), command.end());
        ReportSize(size);
        return util::Ok;
    }
    return certslot::NothingLeft;
}

int CCaCertList::BuildNextExportCommand(IDeviceInfoManager* manager, DWORD* size)
{
    int failed = certslot::NothingLeft;
    for (; m_step < m_working.size(); ++m_step) {
        // Only certificates in use are exported; unused and pending slots are passed over.
        if (m_working[m_step].status.status != certslot::InUse) continue;
        const std::string item = ItemName(m_working[m_step].number);
        Bytes plain, command;
        int r = ReadNetworkBlockData(manager, item, plain);
        if (r == util::Ok) r = BuildCertUploadCommand(manager, plain, std::string(), item, command);
        plat::crypto::wipe(plain.data(), plain.size());
        if (r != util::Ok) {
            // A slot that cannot be read is skipped; the error is told when nothing follows. An
            // item the printer does not hold has nothing to export.
            if (r != certslot::NotFound) failed = r;
            continue;
        }
        // The return below skips the loop's own increment; without this step the next call would
        // export the same slot again.
        ++m_step;
        m_buffer.insert(m_buffer.end(), command.begin(), command.end());
        ReportSize(size);
        return util::Ok;
    }
    return failed;
}

int CCaCertList::TakeCommandBytes(void* buffer, DWORD capacity)
{
    if (!buffer) return util::NoParser;
    if (m_buffer.empty()) return certslot::NothingLeft;
    // The buffer is left untouched here, so the caller can come back with more room.
    if (capacity < m_buffer.size()) return util::NeedsSize;
    std::memcpy(buffer, m_buffer.data(), m_buffer.size());
    // Wiped before clear(), which only sets the length to zero and leaves the bytes in memory.
    plat::crypto::wipe(m_buffer.data(), m_buffer.size());
    m_buffer.clear();
    return util::Ok;
}

}   // namespace cacertpage
