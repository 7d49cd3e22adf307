// The port set-up library over the link hub's port table: the port list, settings 1 and 4, the
// custom values of each type, their deletion and an added port, with the size rules of every call.
#include "outside/testing/OutsideTesting.h"
#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using NumberFn = DWORD (*)(DWORD, const char16_t*, DWORD, DWORD*);
using EnumPortsFn = DWORD (*)(DWORD, DWORD*, char16_t*);
using StringFn = DWORD (*)(DWORD, const char16_t*, DWORD, DWORD*, char16_t*);
using EnumCustomFn = DWORD (*)(DWORD, const char16_t*, DWORD*, char16_t*);
using CustomNumberFn = DWORD (*)(DWORD, const char16_t*, const char16_t*, DWORD*);
using CustomStringFn = DWORD (*)(DWORD, const char16_t*, const char16_t*, DWORD*, char16_t*);
using CustomBinaryFn = DWORD (*)(DWORD, const char16_t*, const char16_t*, DWORD*, BYTE*);
using DelCustomFn = DWORD (*)(DWORD, const char16_t*, const char16_t*);
using AddPortFn = DWORD (*)(DWORD, const char16_t*, DWORD, const char16_t*);

std::string tableFile()
{
    return plat::joinPath(plat::knownFolder(plat::KnownFolder::CommonAppData),
                          "TALVO/LinkHubService/PortTable.ini");
}

// A NUL-ended list ended by an empty name.
std::vector<std::u16string> names(const char16_t* list)
{
    std::vector<std::u16string> out;
    for (const char16_t* p = list; *p; p += out.back().size() + 1) out.emplace_back(p);
    return out;
}

class PortSetupLib : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        m_lib = plat::loadModule(plat::joinPath(POS_BIN_DIR, "PortSetupLib.so"));
        ASSERT_TRUE(m_lib);
        ASSERT_TRUE(outtest::writeText(
            tableFile(),
            "[WVNPRT2]\nKind=3\nText=USB#VID_0A5F&PID_0001#SN9988#{28d78fad}\n"
            "Model=QV-C47II\nCustom.PortConnector.ZRW=sz:on\nCustom.Retries=dword:0000000a\n"
            "Custom.Logo=hex:1b40ff\nCustom.Note=plain text\n\n"
            "[WVNPRT3]\nKind=1\nText=QVSHARE3\n"));
    }
    void TearDown() override
    {
        if (m_lib) FreeLibrary(m_lib);
        MachineRootTest::TearDown();
    }
    template <class Fn> Fn fn(const char* name)
    {
        Fn f = plat::symbol<Fn>(m_lib, name);
        EXPECT_TRUE(f) << name;
        return f;
    }
    HMODULE m_lib = nullptr;
};

TEST_F(PortSetupLib, PortListAndSettingsWithTheSizeRules)
{
    auto enumPorts = fn<EnumPortsFn>("HLK_EnumPortName");
    auto setting = fn<StringFn>("HLK_GetPortSetupLibString");
    ASSERT_TRUE(enumPorts && setting);

    // A null buffer asks the size in bytes; a short buffer is answered with it; then the list.
    DWORD size = 0;
    ASSERT_EQ(enumPorts(0, &size, nullptr), 0u);
    EXPECT_EQ(size, (7u + 1 + 7 + 1 + 1) * 2);
    std::vector<char16_t> list(size / 2);
    DWORD small = size - 2;
    EXPECT_EQ(enumPorts(0, &small, list.data()), 3u);
    EXPECT_EQ(small, size);
    ASSERT_EQ(enumPorts(0, &size, list.data()), 0u);
    EXPECT_EQ(names(list.data()), (std::vector<std::u16string>{u"WVNPRT2", u"WVNPRT3"}));

    struct Row {
        const char16_t* port;
        DWORD item;
        DWORD result;
        std::u16string text;
    } rows[] = {
        {u"WVNPRT2", 1, 0, u"USB#VID_0A5F&PID_0001#SN9988#{28d78fad}"},
        {u"wvnprt2", 4, 0, u"QV-C47II"},
        {u"WVNPRT3", 4, 2, u""},   // no model kept
        {u"WVNPRT9", 1, 2, u""},
        {u"WVNPRT2", 2, 2, u""},   // no such setting
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(plat::toUtf8(row.port) + " " + std::to_string(row.item));
        DWORD need = 0;
        EXPECT_EQ(setting(0, row.port, row.item, &need, nullptr), row.result);
        if (row.result) continue;
        EXPECT_EQ(need, (row.text.size() + 1) * 2);
        char16_t buffer[260] = {};
        DWORD bytes = sizeof buffer;
        ASSERT_EQ(setting(0, row.port, row.item, &bytes, buffer), 0u);
        EXPECT_EQ(buffer, row.text);
        EXPECT_EQ(bytes, need);
    }
}

TEST_F(PortSetupLib, CustomValuesByTypeAndTheirDeletion)
{
    auto enumCustom = fn<EnumCustomFn>("HLK_EnumCustomValue");
    auto number = fn<CustomNumberFn>("HLK_GetCustomValueNumber");
    auto string = fn<CustomStringFn>("HLK_GetCustomValueString");
    auto binary = fn<CustomBinaryFn>("HLK_GetCustomValueBinary");
    auto del = fn<DelCustomFn>("HLK_DelCustomValue");
    ASSERT_TRUE(enumCustom && number && string && binary && del);

    char16_t list[256] = {};
    DWORD size = sizeof list;
    ASSERT_EQ(enumCustom(0, u"WVNPRT2", &size, list), 0u);
    EXPECT_EQ(names(list), (std::vector<std::u16string>{u"PortConnector.ZRW", u"Retries", u"Logo", u"Note"}));
    size = sizeof list;
    ASSERT_EQ(enumCustom(0, u"WVNPRT3", &size, list), 0u);
    EXPECT_EQ(size, 2u);   // only the empty end
    EXPECT_EQ(enumCustom(0, u"WVNPRT9", &size, list), 2u);

    DWORD value = 0;
    EXPECT_EQ(number(0, u"WVNPRT2", u"Retries", &value), 0u);
    EXPECT_EQ(value, 10u);
    EXPECT_EQ(number(0, u"WVNPRT2", u"PortConnector.ZRW", &value), 2u);   // a string is not a number

    char16_t text[64] = {};
    size = sizeof text;
    EXPECT_EQ(string(0, u"WVNPRT2", u"PortConnector.ZRW", &size, text), 0u);
    EXPECT_EQ(std::u16string(text), u"on");
    EXPECT_EQ(size, 6u);
    size = sizeof text;
    EXPECT_EQ(string(0, u"WVNPRT2", u"Note", &size, text), 0u);
    EXPECT_EQ(std::u16string(text), u"plain text");
    EXPECT_EQ(string(0, u"WVNPRT2", u"Logo", &size, text), 2u);
    EXPECT_EQ(string(0, u"WVNPRT2", u"Missing", &size, text), 2u);

    BYTE bytes[8] = {};
    size = 0;
    EXPECT_EQ(binary(0, u"WVNPRT2", u"Logo", &size, nullptr), 0u);
    EXPECT_EQ(size, 3u);
    size = 2;
    EXPECT_EQ(binary(0, u"WVNPRT2", u"Logo", &size, bytes), 3u);
    EXPECT_EQ(size, 3u);
    ASSERT_EQ(binary(0, u"WVNPRT2", u"Logo", &size, bytes), 0u);
    EXPECT_EQ(std::vector<BYTE>(bytes, bytes + 3), (std::vector<BYTE>{0x1b, 0x40, 0xff}));

    EXPECT_EQ(del(0, u"WVNPRT2", u"PortConnector.ZRW"), 0u);
    EXPECT_EQ(del(0, u"WVNPRT2", u"PortConnector.ZRW"), 2u);   // gone
    EXPECT_EQ(del(0, u"WVNPRT2", u"Retries=x"), 1u);           // not a name the table keeps
    size = sizeof list;
    ASSERT_EQ(enumCustom(0, u"WVNPRT2", &size, list), 0u);
    EXPECT_EQ(names(list), (std::vector<std::u16string>{u"Retries", u"Logo", u"Note"}));
    auto table = plat::readFile(tableFile());
    ASSERT_TRUE(table);
    EXPECT_NE(table->find("Model=QV-C47II"), std::string::npos) << *table;   // the rest is kept
}

TEST_F(PortSetupLib, KindIsItsLeadingDigits)
{
    auto number = fn<NumberFn>("HLK_GetPortSetupLibNumber");
    ASSERT_TRUE(number);
    ASSERT_TRUE(outtest::writeText(tableFile(), "[A]\nKind=3 (USB)\n[B]\nKind=99999999999\n[C]\nKind=x\n"));
    struct Row {
        const char16_t* port;
        DWORD result;
        DWORD kind;
    } rows[] = {{u"A", 0, 3}, {u"B", 2, 0}, {u"C", 0, 0}, {u"D", 2, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(plat::toUtf8(row.port));
        DWORD kind = 77;
        EXPECT_EQ(number(0, row.port, 0, &kind), row.result);
        if (row.result == 0) {
            EXPECT_EQ(kind, row.kind);
        }
    }
}

TEST_F(PortSetupLib, AddedPortJoinsTheTable)
{
    auto add = fn<AddPortFn>("HLK_AddPort");
    auto enumPorts = fn<EnumPortsFn>("HLK_EnumPortName");
    auto setting = fn<StringFn>("HLK_GetPortSetupLibString");
    ASSERT_TRUE(add && enumPorts && setting);
    EXPECT_EQ(add(0, u"WVNPRT4", 3, u"USB#VID_0A5F&PID_0002#SN4#{1}"), 0u);
    EXPECT_EQ(add(0, u"wvnprt4", 3, u"other"), 4u);   // there already
    EXPECT_EQ(add(0, u"WVN]PRT5", 3, u"x"), 1u);      // would plant a section
    EXPECT_EQ(add(0, u"WVNPRT5", 3, u"a\nKind=9"), 1u);

    char16_t list[256] = {};
    DWORD size = sizeof list;
    ASSERT_EQ(enumPorts(0, &size, list), 0u);
    EXPECT_EQ(names(list), (std::vector<std::u16string>{u"WVNPRT2", u"WVNPRT3", u"WVNPRT4"}));
    char16_t text[260] = {};
    size = sizeof text;
    ASSERT_EQ(setting(0, u"WVNPRT4", 1, &size, text), 0u);
    EXPECT_EQ(std::u16string(text), u"USB#VID_0A5F&PID_0002#SN4#{1}");
}

}   // namespace
