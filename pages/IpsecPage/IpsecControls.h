// The IPsec page's own input controls: port lists, IKE IDs and addresses that may be neither
// 0.0.0.0 nor 255.255.255.255.
#pragma once

#include "pagekit/ExEdit.h"
#include "pagekit/ExIPAddressCtrl.h"

#include <string>
#include <string_view>
#include <vector>

namespace ipsecpage {
constexpr int kMaxPorts = 10;
// Empty, or 1 to 65535 in decimal, 1 to 5 digits each, separated by single commas.
bool IsPortListText(std::u16string_view text);
// The dotted text of an address control, empty for a blank one.
std::string AddressText(const class CIPAddressCtrl& control);
void ShowAddress(class CIPAddressCtrl& control, const std::string& dotted);
}   // namespace ipsecpage

// Digits and commas, at most 60 characters and ten ports; a pasted list of more than ten ports is
// refused whole.
class CEditPortNumber : public CExEdit {
public:
    CEditPortNumber();
    BOOL IsInputValid() override;
    BOOL IsCharRejected(UINT ch, UINT repeat, UINT flags) override;
    BOOL IsTextAccepted(const char* text) override;
};

// The ID of an IKE side, checked by its ID type: 1 a distinguished name (holds "="), 3 a domain
// name, 4 an e-mail address (holds "@", no "="); none may begin with "@", "#" or "=".
class CEditIkeId : public CExEdit {
public:
    BOOL IsInputValid() override;
    BOOL IsCharRejected(UINT ch, UINT repeat, UINT flags) override;
    static bool IsIdText(std::u16string_view text, int idType);
    int m_idType = 0;
};

// An address other than 0.0.0.0 and 255.255.255.255; a blank control reads as 0.0.0.0.
class CExIPCtrlOwnSm : public CExIPAddressCtrl {
public:
    BOOL IsInputValid() override;
};

class CComboBox;
class CLangResMgr;

namespace ipsecpage {
// The item value of the selection; -1 when nothing is selected.
int ComboValue(const CComboBox& box);
// Selects the item carrying value; -1, or a value no item carries, leaves no selection.
void SelectValue(CComboBox& box, int value);
// Refills a combo with the offered values (texts from the language file by control and value,
// unknown values left out) and selects value; with nothing offered, the stored value alone.
void FillOfferedCombo(CComboBox& box, const CLangResMgr& texts, int controlId,
                      const std::vector<int>& offered, int value);
// "%s %d" with the text only as an argument.
std::u16string NumberedTitle(const std::u16string& text, int number);
std::u16string ControlText(const CWnd& control);
}   // namespace ipsecpage
