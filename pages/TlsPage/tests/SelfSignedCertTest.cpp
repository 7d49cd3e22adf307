// The self-signed certificate record and its rules, without windows.
#include "pages/TlsPage/SelfSignedCertSettings.h"

#include <gtest/gtest.h>

namespace {

using namespace tlspage;

TEST(SelfSignedCertSettings, StartsUnknown)
{
    SelfSignedCertSettings s;
    EXPECT_EQ(s.keySize, -1);
    EXPECT_EQ(s.validityYears, -1);
    EXPECT_EQ(s, SelfSignedCertSettings{});
}

}   // namespace
