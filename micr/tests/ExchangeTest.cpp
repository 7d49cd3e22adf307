// The MICR core's command exchange, device set-up and recovery, data reception and properties, on
// the scenario: the test model on the legacy base's double and the test clock.
#include "micr/CSoMICRCtl.h"
#include "micr/tests/Scenario.h"
#include "platform/opos/OposConstants.h"

#include <gtest/gtest.h>

using namespace micr;
using namespace micr::testing;
using namespace plat::opos;

namespace {

TEST_F(MicrScenario, TheSetUpAnswersAClaimAndAnEnabling)
{
    ASSERT_EQ(claimAndEnable(), kOk);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_DeviceEnabled), 1);
}

}   // namespace
