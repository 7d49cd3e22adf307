#include "pagekit/QVNetworkAuthFormView.h"

#include "pagekit/AuthenticationDlg.h"
#include "pagekit/FrameworkUtil.h"
#include "platform/crypto/Crypto.h"
#include "platform/ui/Resources.h"
#include "utility/include/ICommandLineInfo.h"
#include "utility/include/IMessageBox.h"
#include "utility/include/SharedAppInfo.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CQVNetworkAuthFormView, CQVJSONFormView)

namespace {

void wipe(std::string& text)
{
    plat::crypto::wipe(text.data(), text.size());
    text.clear();
}

}   // namespace

std::string EncryptPasswordText(const std::string& text)
{
    pagekit::Bytes envelope;
    std::string out;
    if (!pagekit::EncryptWithBuiltInPassPhrase(pagekit::Bytes(text.begin(), text.end()), envelope))
        return out;
    pagekit::Base64Encode(envelope, out);
    return out;
}

void CQVNetworkAuthFormView::ClearPasswordText()
{
    if (m_pSharedInfo)
        plat::crypto::wipe(m_pSharedInfo->szAdminPassword, sizeof m_pSharedInfo->szAdminPassword);
}

int CQVNetworkAuthFormView::CheckMenuState()
{
    const int mode = m_pCommandLine ? m_pCommandLine->GetMode() : runmode::Normal;
    if (mode == runmode::Reserved4 || mode == runmode::FileCert) return 0;
    if (!m_pSharedInfo) m_pSharedInfo = SharedInfo();
    if (!m_pSharedInfo) return 0;
    int& state = m_pSharedInfo->nAuthState;
    if (state == netauth::kNotAsked) {
        ClearPasswordText();
        return 0;
    }
    if (state == netauth::kUnknown) {
        std::string asked;
        pagekit::GetDeviceJsonText(m_pDeviceInfo, netauth::kPasswordAuthKey, asked);
        if (asked != "Enable") {
            state = netauth::kNotAsked;
            return 0;
        }
        state = netauth::kAsked;
    }
    if (state == netauth::kAsked) return Authenticate();
    return 0;
}

bool CQVNetworkAuthFormView::VerifyAdminPassword(const std::string& candidate)
{
    pagekit::Bytes digest;
    pagekit::Bytes bytes(candidate.begin(), candidate.end());
    const bool made = pagekit::Sha256Bytes(bytes, digest);
    plat::crypto::wipe(bytes.data(), bytes.size());
    if (!made) return false;
    std::string adminId;
    pagekit::GetDeviceJsonText(m_pDeviceInfo, netauth::kAdminIdKey, adminId);
    return plat::crypto::toHex(digest.data(), digest.size()) == adminId;
}

// A candidate that matches and whose sealed text fits the shared block becomes the run's
// password. The candidate is wiped either way.
CQVNetworkAuthFormView::Candidate CQVNetworkAuthFormView::Accept(std::string& candidate)
{
    const bool match = candidate.size() <= netauth::kMaxPasswordBytes && VerifyAdminPassword(candidate);
    if (!match) {
        wipe(candidate);
        return Candidate::NoMatch;
    }
    std::string sealed = EncryptPasswordText(candidate);
    wipe(candidate);
    // Without its sealed form the password could not travel with the requests, so it does not
    // count as verified.
    if (sealed.empty() || sealed.size() >= sizeof m_pSharedInfo->szAdminPassword) return Candidate::NotSealed;
    std::memcpy(m_pSharedInfo->szAdminPassword, sealed.c_str(), sealed.size() + 1);
    m_pSharedInfo->nAuthState = netauth::kVerified;
    pagekit::SetDeviceJsonText(m_pDeviceInfo, 0, netauth::kOldPasswordKey, sealed);
    pagekit::SetDeviceJsonText(m_pDeviceInfo, 0, netauth::kNewPasswordKey, sealed);
    wipe(sealed);
    return Candidate::Accepted;
}

int CQVNetworkAuthFormView::Try(std::string& candidate, bool* done)
{
    *done = false;
    if (candidate.empty()) return netauth::Refused;
    *done = true;
    switch (Accept(candidate)) {
    case Candidate::Accepted: return netauth::kVerified;
    case Candidate::NotSealed: return Refuse();
    case Candidate::NoMatch: break;
    }
    *done = false;
    return netauth::Refused;
}

int CQVNetworkAuthFormView::Refuse()
{
    std::u16string text;
    if (LookupLangText(m_commonTexts.m_mapMsg, netauth::kCommonTextWrongPassword, &text) != 0 || text.empty())
        text = netauth::kWrongPasswordText;
    ShowBox(m_hWnd, msgbox::kWarning, text);
    return netauth::Refused;
}

int CQVNetworkAuthFormView::Authenticate()
{
    if (!m_pSharedInfo) m_pSharedInfo = SharedInfo();
    if (!m_pSharedInfo) return netauth::Refused;
    ClearPasswordText();

    // The password the printer's data keeps from an earlier run.
    std::string stored, candidate;
    pagekit::Bytes envelope;
    if (pagekit::GetDeviceJsonText(m_pDeviceInfo, netauth::kOldPasswordKey, stored) == pagekit::util::Ok &&
        pagekit::Base64Decode(stored, envelope))
        pagekit::DecryptToText(envelope, candidate);
    plat::crypto::wipe(envelope.data(), envelope.size());
    bool done = false;
    int r = Try(candidate, &done);
    wipe(candidate);
    if (done) return r;

    // The factory password is the serial number.
    pagekit::GetDeviceJsonText(m_pDeviceInfo, netauth::kSerialNoKey, candidate);
    r = Try(candidate, &done);
    wipe(candidate);
    if (done) return r;

    // The user, once per call.
    INT_PTR answer = IDCANCEL;
    {
        plat::ui::ModuleStateScope state(plat::ui::thisModule());
        CAuthenticationDlg dlg(this);
        dlg.m_lang.Open(std::u16string(m_pSharedInfo->szLangFolder), m_pSharedInfo->nLangId, kEnglishLangId);
        dlg.m_lang.LoadSection(authdlg::kSection);
        BeginDialog();
        answer = dlg.DoModal();
        EndDialog();
        if (answer == IDOK) {
            std::u16string entered = dlg.GetPassword();
            candidate = pagekit::WideToUtf8(entered);
            plat::crypto::wipe(entered.data(), entered.size() * sizeof(char16_t));
        }
        dlg.WipePassword();
    }
    if (answer != IDOK) return netauth::Refused;
    if (candidate.empty()) return Refuse();
    r = Try(candidate, &done);
    wipe(candidate);
    return done ? r : Refuse();
}

int CQVNetworkAuthFormView::CheckAccess() { return CheckMenuState() == 0 ? 1 : jsonview::NotValid; }

int CQVNetworkAuthFormView::BuildBatchRequest()
{
    if (CheckMenuState() != 0) return jsonview::NothingToWrite;
    return BuildRequest(1);
}

int CQVNetworkAuthFormView::PutPasswordIntoRequest()
{
    if (!m_pSharedInfo) m_pSharedInfo = SharedInfo();
    if (!m_pSharedInfo || m_pSharedInfo->bSavingFile || m_pSharedInfo->szAdminPassword[0] == '\0') return 1;
    const std::size_t n = strnlen(m_pSharedInfo->szAdminPassword, sizeof m_pSharedInfo->szAdminPassword);
    std::string text(m_pSharedInfo->szAdminPassword, n);
    pagekit::SetDeviceJsonText(m_pDeviceInfo, 1, netauth::kRequestPasswordKey, text);
    wipe(text);
    return 1;
}
