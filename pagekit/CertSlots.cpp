#include "pagekit/CertSlots.h"

#include "platform/crypto/Crypto.h"
#include "utility/include/IEngineManagerFaces.h"

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pagekit {

using plat::crypto::CertError;
using plat::crypto::SecretBytes;

int ReadCertFile(const std::string& path, SecretBytes& out, CertError* why)
{
    out.clear();
    if (why) *why = CertError::Empty;
    UtilFile file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    struct stat st {};
    if (file.fd() < 0 || ::fstat(file.fd(), &st) != 0 || !S_ISREG(st.st_mode)) return util::NoParser;
    if (why && std::size_t(st.st_size) > plat::crypto::kMaxCertInput) *why = CertError::TooLarge;
    if (st.st_size <= 0 || std::size_t(st.st_size) > plat::crypto::kMaxCertInput) return util::NoParser;
    SecretBytes data;
    std::uint8_t chunk[4096];
    for (;;) {
        const ssize_t n = ::read(file.fd(), chunk, sizeof chunk);
        if (n < 0) return util::NoParser;
        if (n == 0) break;
        data.append(chunk, std::size_t(n));
        if (data.size() > plat::crypto::kMaxCertInput) break;
    }
    plat::crypto::wipe(chunk, sizeof chunk);
    if (why && data.size() > plat::crypto::kMaxCertInput) *why = CertError::TooLarge;
    if (data.empty() || data.size() > plat::crypto::kMaxCertInput) return util::NoParser;
    if (why) *why = CertError::None;
    out = std::move(data);
    return util::Ok;
}

namespace {

CertError CheckBytes(CertFileRole role, const SecretBytes& bytes, std::string_view password,
                     const std::string& certPath)
{
    using namespace plat::crypto;
    switch (role) {
    case CertFileRole::Certificate: return readCertificates(bytes.data(), bytes.size()).error;
    case CertFileRole::Pkcs12: return openPkcs12(bytes.data(), bytes.size(), password).error;
    case CertFileRole::PrivateKey: {
        KeyResult key = readPrivateKey(bytes.data(), bytes.size());
        if (key.error != CertError::None || certPath.empty()) return key.error;
        SecretBytes certBytes;
        if (ReadCertFile(certPath, certBytes) != util::Ok) return CertError::NotCertificate;
        CertificateList certs = readCertificates(certBytes.data(), certBytes.size());
        if (certs.error != CertError::None) return certs.error;
        return keyMatchesCertificate(key.key, certs.certificates.front()) ? CertError::None
                                                                          : CertError::KeyMismatch;
    }
    }
    return CertError::NotCertificate;
}

}   // namespace

int CheckCertFile(CertFileRole role, const std::string& path, std::string_view password,
                  const std::string& certPath, CertError* why)
{
    SecretBytes bytes;
    CertError error = CertError::Empty;
    if (ReadCertFile(path, bytes, &error) == util::Ok) error = CheckBytes(role, bytes, password, certPath);
    if (why) *why = error;
    return error == CertError::None ? util::Ok : util::NoParser;
}

void WipeText(std::string& text)
{
    plat::crypto::wipe(text.data(), text.size());
    text.clear();
}

CertItemNames CertItemNamesFor(const std::string& family)
{
    const std::string own = "OwnCert" + family;
    const bool server = family == "SslTls";
    const std::string cert = own + (server ? "ServerCert" : "ClientCert");
    return {cert + "Pkcs12", cert + "Pem", cert + "KeyPem", own + "CaCert1Pem", own + "CaCert2Pem"};
}

CCertSlotSet::CCertSlotSet(std::vector<CertEntry>* slots, CertItemNames names)
    : m_slots(slots), m_names(std::move(names))
{
    if (m_slots->size() < 3) m_slots->resize(3);
}

bool CCertSlotSet::HasChanges() const
{
    for (int i = 0; i < 3; ++i)
        if (slot(i).status.status != slot(i).status.statusAsRead) return true;
    return false;
}

void CCertSlotSet::ClearChoice(CertEntry& s)
{
    s.pageText1.clear();
    s.pageText2.clear();
    WipeText(s.pkcs12Password);
}

void CCertSlotSet::ToggleDeleteMarks()
{
    for (int i = 0; i < 3; ++i) {
        CertEntry& s = slot(i);
        if (s.status.status != certslot::DeletePending)
            s.status.status = s.status.statusAsRead != certslot::NoCertificate ? certslot::DeletePending
                                                                               : certslot::NoCertificate;
        else
            s.status.status = s.status.statusAsRead;
        ClearChoice(s);
    }
    slot(0).pageValue = certslot::KindPem;
}

bool CCertSlotSet::keyDue() const
{
    const CertEntry& s = slot(0);
    return s.status.status == certslot::ImportPending && s.pageValue != certslot::KindPkcs12 &&
        !s.pageText2.empty();
}

int CCertSlotSet::SealSlotFile(int i, int position, Bytes& sealed) const
{
    sealed.clear();
    const CertEntry& s = slot(i);
    const bool key = position == 2, pkcs12 = position == 0;
    const std::string path = WideToUtf8(key ? s.pageText2 : s.pageText1);
    const std::string password = pkcs12 ? s.pkcs12Password : std::string();
    SecretBytes bytes;
    if (ReadCertFile(path, bytes) != util::Ok) return util::NoParser;
    const CertFileRole role = pkcs12 ? CertFileRole::Pkcs12
        : key                        ? CertFileRole::PrivateKey
                                     : CertFileRole::Certificate;
    if (CheckBytes(role, bytes, password, key ? WideToUtf8(s.pageText1) : std::string()) != CertError::None)
        return util::NoParser;
    Bytes plain(bytes.data(), bytes.data() + bytes.size());
    const int r = SealUploadData(plain, password, sealed);
    plat::crypto::wipe(plain.data(), plain.size());
    return r;
}

void CCertSlotSet::SetStored(int i, int state)
{
    CertEntry& s = slot(i);
    s.status.status = s.status.statusAsRead = state;
    ClearChoice(s);
}

int CCertSlotSet::UploadPending(IDeviceInfoManager* manager)
{
    if (!manager) return util::NoParser;
    // Every pending file is read, checked and sealed before the first one is sent, so a file
    // that no longer passes sends nothing.
    struct Item {
        int slot, position;
        Bytes sealed;
    };
    std::vector<Item> items;
    const bool due = keyDue();
    if (slot(0).status.status == certslot::ImportPending)
        items.push_back({0, slot(0).pageValue == certslot::KindPkcs12 ? 0 : 1, {}});
    for (int i = 1; i < 3; ++i)
        if (slot(i).status.status == certslot::ImportPending) items.push_back({i, i + 2, {}});
    if (due) items.push_back({0, 2, {}});
    for (Item& item : items)
        if (const int r = SealSlotFile(item.slot, item.position, item.sealed); r != util::Ok) return r;

    for (const Item& item : items) {
        const std::string& name = m_names[std::size_t(item.position)];
        const int r = manager->SetBlockData(NetworkBlockName().c_str(), name.c_str(), item.sealed.data(),
                                            DWORD(item.sealed.size()), 0);
        if (r != util::Ok) return r;
        // With a key still to send the own certificate stays pending, so a repeated upload
        // sends both.
        if (item.slot != 0 || item.position == 2 || !due) SetStored(item.slot, certslot::InUse);
    }
    return util::Ok;
}

int CCertSlotSet::DeletePending(IDeviceInfoManager* manager)
{
    for (int i = 0; i < 3; ++i) {
        if (slot(i).status.status != certslot::DeletePending) continue;
        if (!manager) return util::NoParser;
        const std::vector<int> positions = i == 0 ? std::vector<int>{0, 1, 2} : std::vector<int>{i + 2};
        for (int p : positions) {
            const int r =
                manager->DeleteBlockData(NetworkBlockName().c_str(), m_names[std::size_t(p)].c_str());
            if (r != util::Ok && r != certslot::NotFound) return r;
        }
        SetStored(i, certslot::NoCertificate);
    }
    return util::Ok;
}

int CCertSlotSet::BuildNextImportCommand(IDeviceInfoManager* manager, DWORD* size)
{
    for (; m_step < 4; ++m_step) {
        int i = 0, position = 0;
        switch (m_step) {
        case 0:
            if (slot(0).status.status != certslot::ImportPending) continue;
            position = slot(0).pageValue == certslot::KindPkcs12 ? 0 : 1;
            break;
        case 1:
        case 2:
            i = m_step;
            if (slot(i).status.status != certslot::ImportPending) continue;
            position = i + 2;
            break;
        case 3:
            if (!keyDue()) continue;
            position = 2;
            break;
        }
        ++m_step;
        Bytes sealed, command;
        int r = SealSlotFile(i, position, sealed);
        if (r == util::Ok) r = MakeUploadCommand(manager, m_names[std::size_t(position)], sealed, command);
        if (r != util::Ok) return r;
        m_buffer.insert(m_buffer.end(), command.begin(), command.end());
        if (size) *size = DWORD(m_buffer.size());
        return util::Ok;
    }
    return certslot::NothingLeft;
}

int CCertSlotSet::BuildNextExportCommand(IDeviceInfoManager* manager, DWORD* size)
{
    if (m_step >= 4) return certslot::NothingLeft;
    static constexpr int slotOf[4] = {0, 1, 2, 0}, positionOf[4] = {1, 3, 4, 2};
    const int step = m_step++;
    const int state = slot(slotOf[step]).status.status;
    int r = certslot::NothingLeft;
    if (state == certslot::NotInUse || state == certslot::InUse) {
        Bytes plain, command;
        const std::string& item = m_names[std::size_t(positionOf[step])];
        r = ReadNetworkBlockData(manager, item, plain);
        if (r == util::Ok) r = BuildCertUploadCommand(manager, plain, std::string(), item, command);
        plat::crypto::wipe(plain.data(), plain.size());
        if (r == certslot::NotFound) r = certslot::NothingLeft;
        if (r == util::Ok) m_buffer.insert(m_buffer.end(), command.begin(), command.end());
    }
    if (r == certslot::NothingLeft && (step == 1 || step == 2)) r = util::Ok;
    if (r == util::Ok && size) *size = DWORD(m_buffer.size());
    return r;
}

int CCertSlotSet::TakeCommandBytes(void* buffer, DWORD capacity)
{
    if (m_buffer.empty()) return certslot::NothingLeft;
    if (!buffer) return util::NoParser;
    if (capacity < m_buffer.size()) return util::NeedsSize;
    std::memcpy(buffer, m_buffer.data(), m_buffer.size());
    plat::crypto::wipe(m_buffer.data(), m_buffer.size());
    m_buffer.clear();
    return util::Ok;
}

}   // namespace pagekit
