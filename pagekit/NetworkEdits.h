// Input controls of the network and service pages: a URL edit, a host-domain-name edit and the
// address control of a server (trap destination, name server).
#pragma once

#include "pagekit/ExEdit.h"
#include "pagekit/ExIPAddressCtrl.h"

#include <string_view>

// Digits, ASCII letters and the URL punctuation; valid when the text is "http://" or "https://"
// followed by at least one character.
class CEditUrl : public CExEdit {
public:
    CEditUrl();
    BOOL IsCharRejected(UINT ch, UINT repeat, UINT flags) override;
    BOOL IsInputValid() override;
    static bool IsUrlText(std::u16string_view text);
};

// A domain name: letters, digits, "-" and "."; the first character a letter. Valid when it begins
// with a letter, ends with a letter or digit, and every part between dots holds 1 to 63
// characters, within the length window of the edit.
class CEditFQDN : public CExEdit {
public:
    CEditFQDN();
    BOOL IsCharRejected(UINT ch, UINT repeat, UINT flags) override;
    BOOL IsTextAccepted(const char* text) override;
    BOOL IsInputValid() override;
    static bool IsDomainText(std::u16string_view text);
};

// A server's address: any but the loop-back 127.0.0.1 and the broadcast 255.255.255.255.
class CExIPCtrlServer2 : public CExIPAddressCtrl {
public:
    BOOL IsInputValid() override;
    static bool IsServerAddress(DWORD address);
};
