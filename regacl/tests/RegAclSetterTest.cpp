// The registry permission helper: the grant it writes, who may then write, the paths it refuses and
// how the codes of a key and its sub-keys come together.
#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/registry/Registry.h"
#include "platform/registry/Security.h"
#include "regacl/SetSecurity.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using SetFn = LONG (*)(const char*, BOOL);

const plat::RegIdentity kAdministrator{"root", {"root"}, true};
const plat::RegIdentity kClerk{"clerk", {"clerk", "users"}, false};

class RegAcl : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::unsetenv("POSSUITE_USERS_GROUP");
        plat::setRegistryIdentity(kAdministrator);
        m_module = plat::loadModule(plat::joinPath(suitetest::Installation::binFolder(), "RegAclSetter.so"));
        ASSERT_TRUE(m_module);
        m_set = plat::symbol<SetFn>(m_module, "SetRegKeySecurity");
        ASSERT_TRUE(m_set);
    }
    void TearDown() override
    {
        plat::resetRegistryIdentity();
        plat::resetRegistry();
    }
    static plat::RegKeySecurity securityOf(const std::u16string& path)
    {
        plat::RegKeySecurity s;
        HKEY k = nullptr;
        EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &k), ERROR_SUCCESS);
        if (k) {
            EXPECT_EQ(RegGetKeySecurity(k, &s), ERROR_SUCCESS);
            RegCloseKey(k);
        }
        return s;
    }
    static void create(const std::u16string& path, const std::string& owner = {})
    {
        HKEY k = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &k, nullptr),
                  ERROR_SUCCESS);
        if (!owner.empty()) {
            ASSERT_EQ(RegSetKeySecurity(k, plat::RegKeySecurity{owner, {}}), ERROR_SUCCESS);
        }
        RegCloseKey(k);
    }

    suitetest::Installation m_installation{"possuite-regacl"};
    HMODULE m_module = nullptr;
    SetFn m_set = nullptr;
};

const plat::RegGrant kUsersWrite{plat::RegPrincipal::Group, "users", KEY_WRITE};

TEST_F(RegAcl, GrantsTheUsersGroupWriteSoAClerkWritesTheKey)
{
    // Before: the clerk may not write the machine's keys.
    plat::setRegistryIdentity(kClerk);
    EXPECT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\TALVO\\Coupon", u"Enabled", 1),
              ERROR_ACCESS_DENIED);

    plat::setRegistryIdentity(kAdministrator);
    ASSERT_EQ(m_set("SOFTWARE\\TALVO\\Coupon", FALSE), 0);
    ASSERT_EQ(m_set("SOFTWARE\\TALVO\\Coupon", FALSE), 0);   // a second grant merges into the first
    EXPECT_EQ(securityOf(u"SOFTWARE\\TALVO\\Coupon").grants, std::vector<plat::RegGrant>{kUsersWrite});
    // What the machine keeps, as a second process reads it.
    auto hive = plat::readFile(plat::joinPath(plat::machineRoot(), "registry/HKLM.reg"));
    ASSERT_TRUE(hive);
    EXPECT_NE(
        hive->find(
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\TALVO\\Coupon]\n;@owner=root\n;@grant=group:users:0x20006\n"),
        std::string::npos)
        << *hive;

    plat::setRegistryIdentity(kClerk);
    EXPECT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\TALVO\\Coupon", u"Enabled", 1),
              ERROR_SUCCESS);
    EXPECT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\TALVO\\Coupon\\Port1", u"Name", u"COM1"),
              ERROR_SUCCESS);
    // Read and write only: not the rights, and not the keys beside it.
    HKEY k = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\TALVO\\Coupon", 0, KEY_ALL_ACCESS, &k),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetKeySecurity(k, plat::RegKeySecurity{"clerk", {}}), ERROR_ACCESS_DENIED);
    RegCloseKey(k);
    EXPECT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\TALVO\\Other", u"x", 1), ERROR_ACCESS_DENIED);

    // The group is the machine's setting.
    plat::setRegistryIdentity(kAdministrator);
    ::setenv("POSSUITE_USERS_GROUP", "posclerks", 1);
    ASSERT_EQ(m_set("SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter", FALSE), 0);
    ::unsetenv("POSSUITE_USERS_GROUP");
    EXPECT_EQ(securityOf(u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter").grants,
              (std::vector<plat::RegGrant>{{plat::RegPrincipal::Group, "posclerks", KEY_WRITE}}));
}

TEST_F(RegAcl, OnlyKeysBelowTheTwoRootsAreOpenedUp)
{
    for (const char* path :
         {"SOFTWARE\\Other\\X", "SOFTWARE\\TALVO", "SOFTWARE\\TALVO\\", "SOFTWARE\\TALVOX\\A",
          "SYSTEM\\CurrentControlSet\\Services", "SOFTWARE\\Classes\\CLSID", "SOFTWARE\\OLEforRetail",
          "SOFTWARE\\TALVO\\\\X", "\\SOFTWARE\\TALVO\\X", "SOFTWARE\\WOW6432Node\\Other\\X", ""}) {
        for (BOOL tree : {FALSE, TRUE}) {
            SCOPED_TRACE(std::string(path) + (tree ? " with sub-keys" : ""));
            EXPECT_EQ(m_set(path, tree), static_cast<LONG>(ERROR_ACCESS_DENIED));
        }
    }
    EXPECT_FALSE(plat::regKeyExists(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Other"));
    EXPECT_FALSE(plat::regKeyExists(HKEY_LOCAL_MACHINE, u"SOFTWARE\\TALVOX"));
    EXPECT_FALSE(plat::regKeyExists(HKEY_LOCAL_MACHINE, u"SYSTEM"));
    EXPECT_FALSE(plat::regKeyExists(HKEY_LOCAL_MACHINE, u"SOFTWARE\\TALVO"));

    // Names compare without case; the 32-bit view's keys are the same roots.
    EXPECT_EQ(m_set("software\\talvo\\Zone", FALSE), 0);
    EXPECT_EQ(m_set("SOFTWARE\\WOW6432Node\\OLEforRetail\\ServiceOPOS", FALSE), 0);
    EXPECT_EQ(securityOf(u"SOFTWARE\\WOW6432Node\\OLEforRetail\\ServiceOPOS").grants,
              std::vector<plat::RegGrant>{kUsersWrite});
}

TEST_F(RegAcl, TreeGrantsTheKeyAndItsDirectSubKeys)
{
    // A missing key with its sub-keys asked: nothing to do, nothing made.
    EXPECT_EQ(m_set("SOFTWARE\\TALVO\\Missing", TRUE), 0);
    EXPECT_FALSE(plat::regKeyExists(HKEY_LOCAL_MACHINE, u"SOFTWARE\\TALVO\\Missing"));

    create(u"SOFTWARE\\TALVO\\Tree\\A\\Deep");
    create(u"SOFTWARE\\TALVO\\Tree\\B");
    ASSERT_EQ(m_set("SOFTWARE\\TALVO\\Tree", TRUE), 0);
    for (const char16_t* p :
         {u"SOFTWARE\\TALVO\\Tree", u"SOFTWARE\\TALVO\\Tree\\A", u"SOFTWARE\\TALVO\\Tree\\B"})
        EXPECT_EQ(securityOf(p).grants, std::vector<plat::RegGrant>{kUsersWrite}) << plat::toUtf8(p);
    EXPECT_TRUE(securityOf(u"SOFTWARE\\TALVO\\Tree\\A\\Deep").grants.empty());   // reached by inheritance
}

TEST_F(RegAcl, AFailingGrantOfTheKeyItselfIsTheResult)
{
    // The clerk may write below Shop (its group's grant) and owns Shop\B, but may change the
    // rights of neither Shop nor Shop\A: both fail, B is still granted.
    create(u"SOFTWARE\\TALVO\\Shop\\A");
    create(u"SOFTWARE\\TALVO\\Shop\\B", "clerk");
    create(u"SOFTWARE\\TALVO\\Lone");
    {
        HKEY k = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\TALVO", 0, KEY_ALL_ACCESS, &k),
                  ERROR_SUCCESS);
        ASSERT_EQ(
            RegSetKeySecurity(k, plat::RegKeySecurity{{}, {{plat::RegPrincipal::Group, "users", KEY_WRITE}}}),
            ERROR_SUCCESS);
        RegCloseKey(k);
    }
    plat::setRegistryIdentity(kClerk);
    EXPECT_EQ(m_set("SOFTWARE\\TALVO\\Shop", TRUE), static_cast<LONG>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(securityOf(u"SOFTWARE\\TALVO\\Shop\\B").grants, std::vector<plat::RegGrant>{kUsersWrite});
    EXPECT_TRUE(securityOf(u"SOFTWARE\\TALVO\\Shop\\A").grants.empty());
    // A key without sub-keys: its own failure is not lost.
    EXPECT_EQ(m_set("SOFTWARE\\TALVO\\Lone", TRUE), static_cast<LONG>(ERROR_ACCESS_DENIED));
}

// The grant of one key, answered from a table: how the tree puts the codes together.
class ScriptedGrant : public regacl::CSetSecurity {
public:
    explicit ScriptedGrant(std::map<std::string, DWORD> codes) : m_codes(std::move(codes)) {}
    DWORD SetKeySecurity(const std::string& path) override
    {
        asked.push_back(path);
        auto it = m_codes.find(path);
        return it == m_codes.end() ? 0 : it->second;
    }
    std::vector<std::string> asked;

private:
    std::map<std::string, DWORD> m_codes;
};

TEST_F(RegAcl, TheTreeAnswersTheFirstFailure)
{
    create(u"SOFTWARE\\TALVO\\T\\A");
    create(u"SOFTWARE\\TALVO\\T\\B");
    create(u"SOFTWARE\\TALVO\\T\\C");
    create(u"SOFTWARE\\TALVO\\Leaf");
    const std::string t = "SOFTWARE\\TALVO\\T";
    struct Row {
        const char* what;
        std::string path;
        std::map<std::string, DWORD> codes;
        DWORD result;
    } rows[] = {
        {"all succeed", t, {}, 0},
        {"the key's own, then two sub-keys", t, {{t, 5}, {t + "\\A", 1015}, {t + "\\C", 87}}, 5},
        {"the key succeeds, two sub-keys fail", t, {{t + "\\B", 1015}, {t + "\\C", 5}}, 1015},
        {"the key fails, the sub-keys succeed", t, {{t, 1016}}, 1016},
        {"a key without sub-keys fails", "SOFTWARE\\TALVO\\Leaf", {{"SOFTWARE\\TALVO\\Leaf", 5}}, 5},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ScriptedGrant grant(row.codes);
        EXPECT_EQ(grant.SetKeyTreeSecurity(row.path), row.result);
        if (row.path == t) {   // every one is tried, in order
            EXPECT_EQ(grant.asked, (std::vector<std::string>{t, t + "\\A", t + "\\B", t + "\\C"}));
        }
    }
}

}   // namespace
