// The security calls over the registry's rights: entries merged into a key's list, what the list
// refuses, and who may write it.
#include "platform/registry/Registry.h"
#include "platform/registry/Security.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using plat::RegGrant;
using plat::RegPrincipal;

// Runs the named-object security calls against one scratch key under HKEY_LOCAL_MACHINE and checks
// which grants end up on it. SetUp() takes a root identity and creates the key; a test then
// changes the list through apply(), a read, merge and write round trip, and reads the result back
// through grants(), which uses the registry's own RegGetKeySecurity instead of the calls being
// tested. The identity and POSSUITE_USERS_GROUP are process-wide state, so each test must start
// from known values and leave none behind.
class Security : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        ::unsetenv("POSSUITE_USERS_GROUP");
        // The identity comes before the key, so that the key is created with root's rights and not
        // with those of whoever runs the tests.
        plat::setRegistryIdentity({"root", {"root"}, true});
        HKEY k = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\TALVO\\K", 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &k, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(k);
    }
    void TearDown() override
    {
        // Undone before the base class ends its own setup, the reverse of the order in SetUp().
        plat::resetRegistryIdentity();
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
    // Merges entries into the key's list and writes it back.
    static DWORD apply(std::vector<EXPLICIT_ACCESS_A> entries)
    {
        // As in Windows, current points into sd and is not freed by itself. merged and sd stay
        // null if an earlier step fails, and LocalFree(null) returns null, so both frees below
        // hold on every path.
        PACL current = nullptr, merged = nullptr;
        PSECURITY_DESCRIPTOR sd = nullptr;
        DWORD st = GetNamedSecurityInfoA("MACHINE\\SOFTWARE\\TALVO\\K", SE_REGISTRY_KEY,
                                         DACL_SECURITY_INFORMATION, nullptr, nullptr, &current, nullptr, &sd);
        if (st == ERROR_SUCCESS)
            st = SetEntriesInAclA(static_cast<ULONG>(entries.size()), entries.data(), current, &merged);
        // The set call takes a non-const string, hence an array and not a literal.
        char name[] = "MACHINE\\SOFTWARE\\TALVO\\K";
        if (st == ERROR_SUCCESS)
            st = SetNamedSecurityInfoA(name, SE_REGISTRY_KEY, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                       merged, nullptr);
        EXPECT_EQ(LocalFree(merged), nullptr);
        EXPECT_EQ(LocalFree(sd), nullptr);
        return st;
    }
    // The default inheritance is the one the registry accepts; the "not inherited" row below shows
    // NO_INHERITANCE being refused.
    static EXPLICIT_ACCESS_A entry(const char* name, DWORD rights, ACCESS_MODE mode,
                                   DWORD inheritance = SUB_CONTAINERS_AND_OBJECTS_INHERIT)
    {
        EXPLICIT_ACCESS_A e{};
        // The Windows call stores the name's pointer without copying the text, so the name must
        // outlive the entry. The literals passed in this file do.
        BuildExplicitAccessWithNameA(&e, const_cast<char*>(name), rights, mode, inheritance);
        return e;
    }
    static std::vector<RegGrant> grants()
    {
        HKEY k = nullptr;
        plat::RegKeySecurity s;
        EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\TALVO\\K", 0, KEY_READ, &k), ERROR_SUCCESS);
        EXPECT_EQ(RegGetKeySecurity(k, &s), ERROR_SUCCESS);
        RegCloseKey(k);
        return s.grants;
    }
};

TEST_F(Security, TheWorldSidNamesTheUsersGroup)
{
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    PSID sid = nullptr;
    ASSERT_TRUE(AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &sid));
    // Four bytes are too few for "posclerks" on purpose, to reach the buffer error first.
    char name[4] = {}, domain[16] = {};
    DWORD nameSize = sizeof name, domainSize = sizeof domain;
    SID_NAME_USE use{};
    ::setenv("POSSUITE_USERS_GROUP", "posclerks", 1);
    EXPECT_FALSE(LookupAccountSidA(nullptr, sid, name, &nameSize, domain, &domainSize, &use));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    // The size needed counts the terminator: 9 letters + 1 = 10.
    EXPECT_EQ(nameSize, 10u);
    char big[256] = {};
    // The failed call overwrote nameSize with 10, so it is set again to the real size of the new
    // buffer.
    nameSize = sizeof big;
    ASSERT_TRUE(LookupAccountSidA(nullptr, sid, big, &nameSize, domain, &domainSize, &use));
    EXPECT_STREQ(big, "posclerks");
    EXPECT_EQ(use, SidTypeWellKnownGroup);
    ::unsetenv("POSSUITE_USERS_GROUP");
    FreeSid(sid);

    OSVERSIONINFOA v{};
    EXPECT_FALSE(GetVersionExA(&v));   // the size is not set
    v.dwOSVersionInfoSize = sizeof v;
    ASSERT_TRUE(GetVersionExA(&v));
    EXPECT_EQ(v.dwPlatformId, VER_PLATFORM_WIN32_NT);
}

TEST_F(Security, EntriesMergeIntoTheKeysList)
{
    ASSERT_EQ(apply({entry("users", KEY_READ, GRANT_ACCESS)}), ERROR_SUCCESS);
    ASSERT_EQ(apply({entry("users", GENERIC_WRITE, GRANT_ACCESS)}), ERROR_SUCCESS);   // added to
    // One grant, not two: the second call joins the first, and GENERIC_WRITE is stored as
    // KEY_WRITE.
    EXPECT_EQ(grants(), (std::vector<RegGrant>{{RegPrincipal::Group, "users", KEY_READ | KEY_WRITE}}));
    ASSERT_EQ(apply({entry("users", KEY_READ, SET_ACCESS)}), ERROR_SUCCESS);   // replaced
    EXPECT_EQ(grants(), (std::vector<RegGrant>{{RegPrincipal::Group, "users", KEY_READ}}));
    // The rights are 0 because a revoke removes the trustee's entry whatever they are.
    ASSERT_EQ(apply({entry("users", 0, REVOKE_ACCESS)}), ERROR_SUCCESS);
    EXPECT_TRUE(grants().empty());

    struct Row {
        const char* what;
        EXPLICIT_ACCESS_A e;
        DWORD result;
    } rows[] = {
        {"deny", entry("users", KEY_WRITE, DENY_ACCESS), ERROR_INVALID_PARAMETER},
        {"not inherited", entry("users", KEY_WRITE, GRANT_ACCESS, NO_INHERITANCE), ERROR_INVALID_PARAMETER},
        {"unknown trustee", entry("nobody-of-this-machine-x9", KEY_WRITE, GRANT_ACCESS), ERROR_NONE_MAPPED},
    };
    // The list is empty after the revoke above, so a refused entry that still left a grant behind
    // would show up in the second check.
    for (auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(apply({row.e}), row.result);
        EXPECT_TRUE(grants().empty());
    }
    char name[] = "MACHINE\\SOFTWARE\\TALVO\\K";
    EXPECT_EQ(SetNamedSecurityInfoA(name, SE_REGISTRY_KEY, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                    nullptr, nullptr),
              ERROR_INVALID_PARAMETER);   // a null list would open the key to everyone
    PSECURITY_DESCRIPTOR sd = nullptr;
    PACL acl = nullptr;
    // A missing key under a known root and an unknown root give different errors.
    EXPECT_EQ(GetNamedSecurityInfoA("MACHINE\\SOFTWARE\\TALVO\\None", SE_REGISTRY_KEY,
                                    DACL_SECURITY_INFORMATION, nullptr, nullptr, &acl, nullptr, &sd),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(GetNamedSecurityInfoA("ELSEWHERE\\SOFTWARE", SE_REGISTRY_KEY, DACL_SECURITY_INFORMATION,
                                    nullptr, nullptr, &acl, nullptr, &sd),
              ERROR_INVALID_PARAMETER);

    // Only an administrator or the key's owner writes the list.
    plat::setRegistryIdentity({"clerk", {"clerk", "users"}, false});
    // Comes last because the identity stays changed until TearDown(). apply() returns the status
    // of the first step that fails.
    EXPECT_EQ(apply({entry("users", KEY_WRITE, GRANT_ACCESS)}), ERROR_ACCESS_DENIED);
}

}   // namespace
