// The certificate slots of a network security page (own certificate, CA certificates 1 and 2)
// and what the host's function codes do with them: store pending files on the printer as sealed
// "Network" block items, delete marked ones, build upload commands one at a time for a settings
// file. Every file is read whole (at most 1 MiB) and checked for its role before it is sealed,
// so a file that changed since it was chosen is refused (-5000) and nothing is sent.
#pragma once

#include "pagekit/FrameworkUtil.h"
#include "platform/crypto/Certificate.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace pagekit {

namespace certslot {
constexpr int NoCertificate = 0;
constexpr int NotInUse = 1;
constexpr int InUse = 2;
constexpr int ImportPending = 3;
constexpr int DeletePending = 4;
constexpr int KindPem = 1;   // the own certificate as PEM/DER with an optional key file
constexpr int KindPkcs12 = 2;
constexpr int NothingLeft = -6000;
constexpr int NotFound = -5003;
constexpr std::size_t kMaxPasswordBytes = 32;
}   // namespace certslot

enum class CertFileRole { Certificate, Pkcs12, PrivateKey };

// Reads a regular file (no link followed) of 1 byte to 1 MiB; util::NoParser when it cannot
// (the reason: Empty, or TooLarge).
int ReadCertFile(const std::string& path, plat::crypto::SecretBytes& out,
                 plat::crypto::CertError* why = nullptr);
// Checks a file for its role: a certificate file, a PKCS#12 file that opens with the password
// and holds a matching certificate and key, or a private key that belongs to the first
// certificate of certPath when one is given. util::Ok or util::NoParser, with the reason.
int CheckCertFile(CertFileRole role, const std::string& path, std::string_view password = {},
                  const std::string& certPath = {}, plat::crypto::CertError* why = nullptr);

// Clears a secret text in place.
void WipeText(std::string& text);

// The five item names in their order: PKCS#12, own PEM/DER, own key, CA 1, CA 2.
using CertItemNames = std::array<std::string, 5>;
CertItemNames CertItemNamesFor(const std::string& family);   // "Ipsec": "OwnCertIpsecClientCertPkcs12", ...

// A slot is a CertEntry: pageValue the own certificate's kind, pageText1 the chosen file,
// pageText2 the key file, pkcs12Password the PKCS#12 password, status.status the current state,
// status.statusAsRead what the printer reported.
class CCertSlotSet {
public:
    CCertSlotSet(std::vector<CertEntry>* slots, CertItemNames names);

    bool HasChanges() const;
    // The Delete button: marks every registered slot, or withdraws the marks of a second press.
    void ToggleDeleteMarks();
    // Clears a slot's choice and its password (a slot that leaves the pending state).
    static void ClearChoice(CertEntry& slot);

    int UploadPending(IDeviceInfoManager* manager);
    int DeletePending(IDeviceInfoManager* manager);
    void ResetSteps() { m_step = 0; }
    int BuildNextImportCommand(IDeviceInfoManager* manager, DWORD* size);
    int BuildNextExportCommand(IDeviceInfoManager* manager, DWORD* size);
    int TakeCommandBytes(void* buffer, DWORD capacity);
    std::size_t PendingBytes() const { return m_buffer.size(); }

private:
    CertEntry& slot(int i) { return (*m_slots)[std::size_t(i)]; }
    const CertEntry& slot(int i) const { return (*m_slots)[std::size_t(i)]; }
    bool keyDue() const;
    // Reads and checks the file of slot i for item position, then seals it.
    int SealSlotFile(int i, int position, Bytes& sealed) const;
    void SetStored(int i, int state);

    std::vector<CertEntry>* m_slots;
    CertItemNames m_names;
    Bytes m_buffer;
    int m_step = 0;
};

}   // namespace pagekit
