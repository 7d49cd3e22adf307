// What the IEEE 802.1X tests share: the keys of the EAP part under Setting/IEEE802dot1XCfg/, key
// sets changed from a base, and a text sealed as the printer holds it and opened again by the
// page's own envelope.
#pragma once

#include "pages/Ieee8021xPage/Ieee8021xSettings.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>

namespace ieee8021xtest {

using Keys = std::map<std::string, std::string>;

inline const std::string P = "Setting/IEEE802dot1XCfg/";
inline const std::string kMethodKey = P + "EapType_Select", kUserIdKey = P + "Eap/ClientAuth/UserId",
                         kPasswordKey = P + "Eap/ClientAuth/Password",
                         kAnonymousKey = P + "Eap/ClientAuth/AnonymousName",
                         kValidationKey = P + "Eap/ServerAuth/CertificateValidation_Select",
                         kServerIdKey = P + "Eap/ServerAuth/ServerId",
                         kStrengthKey = P + "Eap/EncryptionStrength_Select";

// Keys with changes made and some keys gone.
inline Keys with(Keys keys, const Keys& changes, std::initializer_list<std::string> gone = {})
{
    for (const auto& [key, value] : changes) keys[key] = value;
    for (const std::string& key : gone) keys.erase(key);
    return keys;
}

inline std::string sealed(const std::string& text)
{
    std::string out;
    EXPECT_TRUE(ieee8021xpage::SealSecretText(ieee8021xpage::SecretBytes(text), out));
    return out;
}

// "<unopened>" when it does not open.
inline std::string opened(const std::string& stored)
{
    ieee8021xpage::SecretBytes s;
    return ieee8021xpage::OpenSecretText(stored, s) ? std::string(s.view()) : "<unopened>";
}

}   // namespace ieee8021xtest
