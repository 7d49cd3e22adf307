// What the label family's tests share: the mobile stores' fixture on the logical device V362's key.
#pragma once

#include "posprinter2/models/shared/tests/MobileFixture.h"

#include <string>

namespace v362test {

inline const char16_t kKey[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\V362";
inline const std::u16string kDevice = u"POSPrinter\\V362";

class V362RegistryTest : public mobiletest::MobileRegistryTest {
protected:
    V362RegistryTest() { m_key = kKey; }
};

}   // namespace v362test
