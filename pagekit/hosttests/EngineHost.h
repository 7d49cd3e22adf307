// What the host tests of the pages share: the simulated printer on loopback, the utility's port
// wrapper over it and its engine manager loading the engines of the program folder, with the
// device-information manager taken.
#pragma once

#include "outside/EngineKit/tests/EngineTestSupport.h"
#include "utility/engines/TypedManagerFactory.h"
#include "utility/enginemgr/EngineManager.h"
#include "utility/include/IEngineManagerFaces.h"
#include "utility/portwrap/QVC.h"

#include "platform/base/Strings.h"

#include <gtest/gtest.h>

namespace hosttest {

// A second base of a fixture (its members come before the fixture's own); the fixture's SetUp
// calls startEngines, its TearDown gives the managers back.
class EngineHost {
protected:
    void startEngines()
    {
        ASSERT_TRUE(sim.ready()) << sim.error();
        ASSERT_TRUE(wrapper.IsLoaded());
        engines.SetManagerFactory(&makeTypedManager);
        engines.SetEngineFolder(plat::toUtf16(POS_BIN_DIR));
        engines.SetEngineContext(wrapper.Ex());
        void* face = nullptr;
        ASSERT_EQ(engines.GetManager(enginetype::DeviceInfo, &face), 0);
        info = static_cast<IDeviceInfoManager*>(face);
    }

    enginetest::SimulatedPrinter sim;
    CQVCEx wrapper{POS_BIN_DIR};
    CEngineManager engines;
    IDeviceInfoManager* info = nullptr;
};

}   // namespace hosttest
