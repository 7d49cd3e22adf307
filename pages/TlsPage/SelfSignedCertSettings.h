// The self-signed certificate a printer makes for itself: the record the dialog edits and the
// rules its fields follow.
#pragma once

#include <string>

namespace tlspage {

struct SelfSignedCertSettings {
    std::string commonNames;
    int keySize = -1;
    std::string notBefore;
    int validityYears = -1;
    bool operator==(const SelfSignedCertSettings& o) const = default;
};

}   // namespace tlspage
