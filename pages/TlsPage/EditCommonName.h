// The common-name edit of the self-signed certificate dialog: up to five host names or IPv4
// addresses separated by commas, within the length limits the printer gives (1 and 64 without).
// Typing refuses spaces and a fifth comma; a paste is taken only when all of it could be typed.
#pragma once

#include "pagekit/ExEdit.h"

class CEditCommonName : public CExEdit {
public:
    CEditCommonName();
    BOOL IsInputValid() override;
    BOOL IsCharRejected(UINT ch, UINT repeat, UINT flags) override;
    BOOL IsTextAccepted(const char* text) override;
};
