#include "pagekit/CertImportChoice.h"

namespace pagekit {

using plat::crypto::CertError;

CCertImportChoice::CCertImportChoice(const std::vector<CertEntry>& slots)
{
    if (slots.size() < 3) return;
    m_slot0State = slots[0].status.status;
    m_slot1State = slots[1].status.status;
    SetKind(slots[0].pageValue);
    if (m_slot0State == certslot::NoCertificate) return;
    m_paths[0] = WideToUtf8(slots[0].pageText1);
    if (m_kind == certslot::KindPkcs12)
        m_password.assign(slots[0].pkcs12Password.data(), slots[0].pkcs12Password.size());
    else
        m_paths[1] = WideToUtf8(slots[0].pageText2);
    if (slots[1].status.status == certslot::NoCertificate) return;
    m_paths[2] = WideToUtf8(slots[1].pageText1);
    if (slots[2].status.status != certslot::NoCertificate) m_paths[3] = WideToUtf8(slots[2].pageText1);
}

const std::string& CCertImportChoice::Path(CertField field) const { return m_paths[int(field)]; }

bool CCertImportChoice::SetPassword(std::string_view utf8)
{
    if (utf8.size() > certslot::kMaxPasswordBytes) return false;
    m_password.assign(utf8.data(), utf8.size());
    return true;
}

bool CCertImportChoice::ca2Enabled() const
{
    return m_kind == certslot::KindPem && (!m_paths[2].empty() || ca1Registered());
}

CertImportControls CCertImportChoice::Controls() const
{
    CertImportControls c;
    const bool pkcs12 = m_kind == certslot::KindPkcs12;
    c.certClear = !m_paths[0].empty();
    c.password = pkcs12;
    c.key = !pkcs12;
    c.keyClear = !pkcs12 && !m_paths[1].empty();
    c.ca1 = !pkcs12;
    c.ca1Clear = c.ca1 && !m_paths[2].empty();
    c.ca2 = ca2Enabled();
    c.ca2Clear = c.ca2 && !m_paths[3].empty();
    if (!m_paths[0].empty())
        c.ok = pkcs12 ? !m_password.empty() : (m_paths[3].empty() || !m_paths[2].empty() || ca1Registered());
    else
        c.ok = m_slot0State == certslot::NotInUse || m_slot0State == certslot::InUse;
    return c;
}

CertError CCertImportChoice::Choose(CertField field, const std::string& path)
{
    CertError why = CertError::None;
    if (field == CertField::Certificate && m_kind == certslot::KindPkcs12) {
        CheckCertFile(CertFileRole::Pkcs12, path, {}, {}, &why);
        if (why == CertError::WrongPassword) why = CertError::None;   // the password comes later
    } else {
        CheckCertFile(field == CertField::Key ? CertFileRole::PrivateKey : CertFileRole::Certificate, path,
                      {}, {}, &why);
    }
    if (why == CertError::None) m_paths[int(field)] = path;
    return why;
}

void CCertImportChoice::Clear(CertField field)
{
    m_paths[int(field)].clear();
    if (field == CertField::Ca1) m_paths[3].clear();
}

CertError CCertImportChoice::Commit(std::vector<CertEntry>& slots) const
{
    if (slots.size() < 3 || !Controls().ok) return CertError::Empty;
    const bool pkcs12 = m_kind == certslot::KindPkcs12;
    CertError why = CertError::None;
    if (!m_paths[0].empty()) {
        if (pkcs12)
            CheckCertFile(CertFileRole::Pkcs12, m_paths[0], m_password.view(), {}, &why);
        else if (!m_paths[1].empty())
            CheckCertFile(CertFileRole::PrivateKey, m_paths[1], {}, m_paths[0], &why);
        else
            CheckCertFile(CertFileRole::Certificate, m_paths[0], {}, {}, &why);
        if (why != CertError::None) return why;
    }
    for (int i : {2, 3})
        if (!pkcs12 && !m_paths[i].empty() &&
            CheckCertFile(CertFileRole::Certificate, m_paths[i], {}, {}, &why) != util::Ok)
            return why;

    CertEntry& own = slots[0];
    if (!m_paths[0].empty()) {
        own.pageValue = m_kind;
        own.pageText1 = Utf8ToWide(m_paths[0]);
        own.status.status = certslot::ImportPending;
    }
    WipeText(own.pkcs12Password);
    if (pkcs12) {
        own.pkcs12Password.assign(m_password.view());
        own.pageText2.clear();
    } else {
        own.pageText2 = Utf8ToWide(m_paths[1]);
    }
    auto revert = [](CertEntry& s) {
        s.status.status = s.status.statusAsRead;
        s.pageText1.clear();
    };
    if (pkcs12) {
        revert(slots[1]);
        revert(slots[2]);
        return CertError::None;
    }
    bool ca1Kept = true;
    if (!m_paths[2].empty()) {
        slots[1].status.status = certslot::ImportPending;
        slots[1].pageText1 = Utf8ToWide(m_paths[2]);
    } else if (!ca1Registered()) {
        revert(slots[1]);
        ca1Kept = false;
    }
    if (ca1Kept && !m_paths[3].empty()) {
        slots[2].status.status = certslot::ImportPending;
        slots[2].pageText1 = Utf8ToWide(m_paths[3]);
    } else {
        revert(slots[2]);
    }
    return CertError::None;
}

}   // namespace pagekit
