// A fresh machine root per test, so that tests never touch the user's files and run in parallel.
#pragma once

#include "platform/base/Path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace plat::testing {

class MachineRootTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string tmp = getEnv("TMPDIR", "/tmp");
        std::string pattern = tmp + "/possuite-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        setenv("POSSUITE_ROOT", m_root.c_str(), 1);
        resetMachineRoot();
    }
    void TearDown() override
    {
        removeTree(m_root);
        resetMachineRoot();
    }
    // A path below the root.
    std::string at(std::string_view rel) const { return joinPath(m_root, rel); }

    std::string m_root;
};

} // namespace plat::testing
