// What the outside stand-ins' tests share: the platform's test helpers (bounded waits, folders and
// machine roots of their own, byte builders) and the files a test's machine root gives the
// stand-ins, such as the port library's port list. The suite's test helpers build on this header.
#pragma once

#include "platform/base/Path.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace outtest {

using namespace plat::testing;

// Writes a file, making its folders first.
inline ::testing::AssertionResult writeText(const std::string& path, std::string_view text,
                                            unsigned mode = 0644)
{
    if (!plat::createDirectories(plat::parentPath(path), 0700))
        return ::testing::AssertionFailure() << "cannot make the folder of " << path;
    if (!plat::writeFileAtomic(path, text, mode))
        return ::testing::AssertionFailure() << "cannot write " << path;
    return ::testing::AssertionSuccess();
}

// Copies a file, making the folders of the copy first; the copy gets `mode`.
inline ::testing::AssertionResult copyFile(const std::string& from, const std::string& to,
                                           unsigned mode = 0644)
{
    auto bytes = plat::readFile(from);
    if (!bytes) return ::testing::AssertionFailure() << "cannot read " << from;
    return writeText(to, *bytes, mode);
}

// The port library's port list in the current machine root.
inline std::string portListFile()
{
    return plat::joinPath(plat::joinPath(plat::knownFolder(plat::KnownFolder::CommonAppData), "PortCommLib"),
                          "ports.ini");
}

inline ::testing::AssertionResult writePortList(std::string_view text)
{
    return writeText(portListFile(), text);
}

}   // namespace outtest
