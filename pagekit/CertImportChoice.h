// The choices of the certificate import dialog without its window: which controls are enabled,
// which files a Browse takes (each checked for its role), and what OK does to the page's slots
// (a PKCS#12 file must open with the typed password and a key must belong to its certificate,
// else nothing changes). The typed password lives in a wiping holder.
#pragma once

#include "pagekit/CertSlots.h"

namespace pagekit {

enum class CertField { Certificate, Key, Ca1, Ca2 };

struct CertImportControls {
    bool password = false, key = false, keyClear = false, certClear = false;
    bool ca1 = false, ca1Clear = false, ca2 = false, ca2Clear = false, ok = false;
};

class CCertImportChoice {
public:
    // Fills the inputs from the slots, as the dialog shows them on opening.
    explicit CCertImportChoice(const std::vector<CertEntry>& slots);

    int Kind() const { return m_kind; }
    void SetKind(int kind) { m_kind = kind == certslot::KindPkcs12 ? kind : certslot::KindPem; }
    const std::string& Path(CertField field) const;
    // At most 32 UTF-8 bytes; a longer text is refused and the password stays as it was.
    bool SetPassword(std::string_view utf8);
    const plat::crypto::SecretBytes& Password() const { return m_password; }

    CertImportControls Controls() const;
    // Takes the file when it passes for the field's role (a PKCS#12 file only needs to be one:
    // its password is checked at OK); else the field keeps its file and the reason is returned.
    plat::crypto::CertError Choose(CertField field, const std::string& path);
    void Clear(CertField field);   // clearing CA certificate 1 also clears CA certificate 2
    // OK: checks what belongs together, then marks the slots. Nothing changes on a refusal.
    plat::crypto::CertError Commit(std::vector<CertEntry>& slots) const;

private:
    bool ca1Registered() const
    {
        return m_slot1State == certslot::NotInUse || m_slot1State == certslot::InUse;
    }
    bool ca2Enabled() const;

    int m_kind = certslot::KindPem;
    std::string m_paths[4];
    plat::crypto::SecretBytes m_password;
    int m_slot0State = 0, m_slot1State = 0;
};

}   // namespace pagekit
