/*
 * Loads a small shared object by absolute path, by a configured name within a folder and from an
 * image in memory, then looks up and calls its entry point. Refused loads are judged by the error
 * they leave: ERROR_INVALID_NAME when the name is turned down for its form, ERROR_MOD_NOT_FOUND
 * when the form is accepted but no module comes of it. The text from lastModuleError is checked
 * beside the code.
 */
#include "platform/base/Module.h"
#include "platform/base/Strings.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

const std::string kBin = POS_BIN_DIR;
// Built from kBin during static initialization, so it must stay below it: within one file,
// definition order is initialization order.
const std::string kModule = kBin + "/base_test_module.so";

using AddFn = int (*)(int, int);

TEST(ModuleTest, RefusesAnythingButAnAbsolutePath)
{
    struct Case {
        const char* path;
        DWORD error;
    };
    // The tests run from the module's own folder, which is also on their search path: a loader
    // that took these names would find the module.
    const Case cases[] = {
        /* 0*/ {"base_test_module.so", ERROR_INVALID_NAME},
        /* 1*/ {"./base_test_module.so", ERROR_INVALID_NAME},
        /* 2*/ {"tests/../base_test_module.so", ERROR_INVALID_NAME},
        /* 3*/ {"", ERROR_INVALID_NAME},
        /* 4*/ {"/nonexistent/folder/Missing.so", ERROR_MOD_NOT_FOUND},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(plat::format("row %zu: %s", i, cases[i].path));
        // Cleared for each row, since several rows expect the same code and a stale one would
        // satisfy the check.
        SetLastError(0);
        EXPECT_EQ(plat::loadModule(cases[i].path), nullptr);
        EXPECT_EQ(GetLastError(), cases[i].error);
        EXPECT_NE(plat::lastModuleError().find(cases[i].path), std::string::npos) << plat::lastModuleError();
    }
    // The text kept is that of the latest failure, so the missing file must stay the last row and
    // no other load may come in between.
    EXPECT_EQ(plat::lastModuleError(),
              "cannot open /nonexistent/folder/Missing.so: No such file or directory");
    EXPECT_EQ(LoadLibraryA("base_test_module.so"), nullptr);
    EXPECT_EQ(LoadLibraryW(u"base_test_module.so"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
}

TEST(ModuleTest, LoadsLooksUpAndUnloads)
{
    HMODULE m = LoadLibraryW(plat::toUtf16(kModule).c_str());
    ASSERT_NE(m, nullptr) << plat::lastModuleError();
    EXPECT_EQ(plat::modulePathOf(m), kModule);

    auto add = plat::symbol<AddFn>(m, "ModuleTestAdd");
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add(2, 3), 5);

    // Only exported entry points are found.
    for (const char* name : {"ModuleTestHidden", "NoSuchEntry", ""}) {
        SetLastError(0);
        EXPECT_EQ(GetProcAddress(m, name), nullptr) << name;
        EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND) << name;
    }
    // On Windows a pointer this small is an ordinal, not a name. The call must notice that before
    // it reads the string, because address 1 cannot be read.
    EXPECT_EQ(GetProcAddress(m, reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(1))), nullptr);
    EXPECT_EQ(GetProcAddress(nullptr, "ModuleTestAdd"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

    EXPECT_EQ(FreeLibrary(m), TRUE);
    EXPECT_EQ(FreeLibrary(nullptr), FALSE);
}

TEST(ModuleTest, ReportsWhyAFileIsNoModule)
{
    plat::testing::TempFolder temp("moduletest");
    const std::string folder = temp.path();
    const std::string path = folder + "/NotAModule.so";
    std::ofstream(path) << "not a shared object\n";

    EXPECT_EQ(plat::loadModule(path), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    // rfind with position 0 tests for a prefix. What follows the colon is left open, as it is the
    // loader's own wording.
    EXPECT_EQ(plat::lastModuleError().rfind("cannot load " + path + ": ", 0), 0u) << plat::lastModuleError();
    EXPECT_EQ(plat::loadModule(folder), nullptr);   // a folder
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

TEST(ModuleTest, ConfiguredNamesStayInTheirFolder)
{
    struct Case {
        const char* name;
        DWORD error;   // 0: loads
    };
    // Row 6 is the module's valid absolute path and is still refused, because a configured name
    // may carry no folder part. Row 11 has an acceptable form and fails only when the file is
    // looked for.
    const Case cases[] = {
        /*  0*/ {"base_test_module.so", 0},
        /*  1*/ {"BASE_TEST_MODULE.SO", 0},    // names compare without regard to case
        /*  2*/ {"base_test_module.dll", 0},   // the system's library name
        /*  3*/ {"../bin/base_test_module.so", ERROR_INVALID_NAME},
        /*  4*/ {"tests/base_test_module.so", ERROR_INVALID_NAME},
        /*  5*/ {"tests\\base_test_module.so", ERROR_INVALID_NAME},
        /*  6*/ {kModule.c_str(), ERROR_INVALID_NAME},
        /*  7*/ {"..", ERROR_INVALID_NAME},
        /*  8*/ {"", ERROR_INVALID_NAME},
        /*  9*/ {"base test.so", ERROR_INVALID_NAME},
        /* 10*/ {"x;rm.so", ERROR_INVALID_NAME},
        /* 11*/ {"Missing.so", ERROR_MOD_NOT_FOUND},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(plat::format("row %zu: %s", i, c.name));
        SetLastError(0);
        HMODULE m = plat::loadModuleFromFolder(kBin, c.name);
        if (c.error == 0) {
            ASSERT_NE(m, nullptr) << plat::lastModuleError();
            EXPECT_NE(plat::symbol<AddFn>(m, "ModuleTestAdd"), nullptr);
            // Freed in each row, so that the next spelling of the name has to find and load the
            // module by itself.
            FreeLibrary(m);
        } else {
            EXPECT_EQ(m, nullptr);
            EXPECT_EQ(GetLastError(), c.error);
            EXPECT_FALSE(plat::lastModuleError().empty());
        }
    }
    // The folder must be absolute too: a good name does not make up for a relative folder.
    EXPECT_EQ(plat::loadModuleFromFolder("bin", "base_test_module.so"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
}

TEST(ModuleTest, LoadsFromMemoryWithoutAFile)
{
    const auto bytes = plat::readFile(kModule);
    ASSERT_TRUE(bytes);
    HMODULE a = plat::loadModuleFromMemory(*bytes, "first");
    ASSERT_NE(a, nullptr) << plat::lastModuleError();
    auto add = plat::symbol<AddFn>(a, "ModuleTestAdd");
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add(2, 3), 5);
    // A second load is a module of its own, though the first one's descriptor number is free again.
    HMODULE b = plat::loadModuleFromMemory(*bytes, "second");
    ASSERT_NE(b, nullptr) << plat::lastModuleError();
    EXPECT_NE(a, b);
    EXPECT_TRUE(FreeLibrary(a));
    // The first module is already unloaded here, so this call works only if the second has code of
    // its own.
    EXPECT_EQ(plat::symbol<AddFn>(b, "ModuleTestAdd")(4, 4), 8);
    EXPECT_TRUE(FreeLibrary(b));

    // One image has no bytes at all and one is too short and malformed to be a shared object; both
    // must fail cleanly with the same code.
    for (std::string_view bad : {std::string_view(), std::string_view("not a module")}) {
        SetLastError(0);
        EXPECT_EQ(plat::loadModuleFromMemory(bad, "bad"), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    }
}

}   // namespace
