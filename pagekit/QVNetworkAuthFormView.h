// The base view of every network setting page: before the page stores or writes settings it finds
// out whether the printer asks for an administrator password and, when it does, finds one that
// matches the digest the printer publishes (the password kept in the printer's data, then its
// serial number, then the user through CAuthenticationDlg). The verified password is kept, sealed
// and in base64, in the host's shared block for the rest of the run; pages put it into their
// requests with PutPasswordIntoRequest. No password or envelope is ever traced or shown.
#pragma once

#include "pagekit/QVJSONFormView.h"

#include <string>

namespace netauth {
// States of SharedAppInfo::nAuthState.
constexpr int kVerified = 0;
constexpr int kAsked = 1;
constexpr int kNotAsked = 2;
constexpr int kUnknown = 3;

constexpr int Refused = -5;                   // cancelled, or a wrong password
constexpr int kCommonTextWrongPassword = 3;   // message of "QV_COMMON_STRING"
inline constexpr char16_t kWrongPasswordText[] = u"Failed to change settings.";
// The longest password whose sealed base64 form fits the shared block's 259 characters.
constexpr std::size_t kMaxPasswordBytes = 175;

inline constexpr char kPasswordAuthKey[] = "Setting/NwDevInfo/PasswordAuth";
inline constexpr char kAdminIdKey[] = "Setting/NwDevInfo/AdminId";
inline constexpr char kOldPasswordKey[] = "Setting/NwDevInfo/OldPassword";
inline constexpr char kNewPasswordKey[] = "Setting/NwDevInfo/NewPassword";
inline constexpr char kSerialNoKey[] = "PrinterSpec/Product/SerialNo";
inline constexpr char kRequestPasswordKey[] = "Setting/NwCSAuth/Password";
}   // namespace netauth

class CQVNetworkAuthFormView : public CQVJSONFormView {
    DECLARE_DYNAMIC(CQVNetworkAuthFormView)
public:
    using CQVJSONFormView::CQVJSONFormView;
    ~CQVNetworkAuthFormView() override = default;

    // 0: the page may write; -5: cancelled or a wrong password.
    int CheckMenuState() override;
    // Writes the kept password into the request (parser kind 1) unless the host is saving a file
    // or none is known; always 1.
    virtual int PutPasswordIntoRequest();
    // Prepare: -5000 unless CheckMenuState gives 0.
    int CheckAccess() override;
    // 100 (nothing built) unless CheckMenuState gives 0; else BuildRequest(1).
    int BuildBatchRequest() override;

    int Authenticate();
    bool VerifyAdminPassword(const std::string& candidate);

private:
    enum class Candidate { Accepted, NoMatch, NotSealed };
    Candidate Accept(std::string& candidate);
    // Tries one candidate: *done when the answer is final (accepted, or matched but not sealed).
    int Try(std::string& candidate, bool* done);
    int Refuse();
    void ClearPasswordText();
};

// Base64 of the password's envelope under the built-in pass phrase; empty when sealing fails.
std::string EncryptPasswordText(const std::string& text);
