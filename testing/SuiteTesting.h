// What the suite's tests share: the outside stand-ins' and the platform's test helpers (bounded
// waits, folders and machine roots of their own, byte builders, the port list), and an
// installation of a test's own: a program folder beside a fresh machine root.
#pragma once

#include "outside/testing/OutsideTesting.h"
#include "platform/base/Path.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

namespace suitetest {

using namespace outtest;

// What a factory made: an object, of the dynamic type expected (the check of a selection or
// factory row).
template <typename T> ::testing::AssertionResult madeAs(const T* made, const std::type_info& expected)
{
    if (!made) return ::testing::AssertionFailure() << "nothing made, a " << expected.name() << " expected";
    const std::type_info& type = typeid(*made);
    if (type != expected) return ::testing::AssertionFailure() << "made a " << type.name() << ", not a " << expected.name();
    return ::testing::AssertionSuccess();
}

// A program folder and a machine root side by side in one temporary folder (BASE/program,
// BASE/root); the root is POSSUITE_ROOT while the object lives, and everything goes with it.
class Installation {
public:
    explicit Installation(std::string_view prefix = "possuite-suite") : m_base(prefix)
    {
        plat::createDirectories(program(), 0755);
        plat::createDirectories(root(), 0700);
        m_scope.emplace(root());
    }
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

    const std::string& base() const { return m_base.path(); }
    std::string root() const { return m_base.at("root"); }
    std::string program() const { return m_base.at("program"); }

    // A file of the program folder, written, or copied from the build's program folder.
    ::testing::AssertionResult write(std::string_view rel, std::string_view text, unsigned mode = 0644) const
    {
        return writeText(plat::joinPath(program(), rel), text, mode);
    }
    ::testing::AssertionResult copyFromBin(std::string_view rel, unsigned mode = 0644) const
    {
        return copyFile(plat::joinPath(binFolder(), rel), plat::joinPath(program(), rel), mode);
    }
    static std::string binFolder() { return POS_BIN_DIR; }

private:
    TempFolder m_base;
    std::optional<ScopedMachineRoot> m_scope;
};

}   // namespace suitetest
