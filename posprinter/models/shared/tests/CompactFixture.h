// What the compact families' control tests share: the claim-time bytes every family sends, and a
// fixture that builds a control of any class on Printer1 over the device core's double, runs the
// claim-time set-up as the service object does and releases between rows.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/devcore/tests/CoreDouble.h"
#include "platform/opos/OposConstants.h"
#include "platform/testing/PlatformTesting.h"
#include "platform/ui/MessageBox.h"
#include "posprinter/CPtrFamilyApps.h"
#include "posprinter/CPtrInstanceFactory.h"
#include "posprinter/control/CPtrCommonCtl.h"
#include "printerkit/parts/CPtrDevicePreparationParts.h"
#include "printerkit/text/CPtrRotate.h"
#include "printerkit/text/CPtrText.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/tests/IoFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <typeinfo>

namespace posprinter::testing {

using namespace printerkit::testing;

inline std::string str(std::initializer_list<int> list)
{
    std::string s;
    for (int b : list) s.push_back(static_cast<char>(b));
    return s;
}

inline const std::string kSelect = str({0x1B, 0x3D, 0x01});
// ESC = 1, DLE ENQ 2, ESC @ (item 6), GS a FF, ESC c 4 FC, ESC c 3 0.
inline const std::string kInitialise = kSelect +
    str({0x10, 0x05, 0x02, 0x1B, 0x40, 0x1D, 0x61, 0xFF, 0x1B, 0x63, 0x34, 0xFC, 0x1B, 0x63, 0x33, 0x00});
inline const std::string kNotifyRequest = kSelect + str({0x1D, 0x49, 0x71});
inline const std::string kPaperRequest = kSelect + str({0x1D, 0x49, 0x70});
inline const std::string kMotionUnits = kSelect + str({0x1D, 0x50, 0xCB, 0xCB});
// FS | 0x7F m <enter> 00 00, GS ( C ... r, FS | 0x7F m <leave> 00 00
inline std::string settingRecord(int m, int r)
{
    return str({0x1C, 0x7C, 0x7F, m,    0x01, 0xFE, 0x80, 0x00, 0x00, 0x1D, 0x28, 0x43, 0x06, 0x00, 0x00,
                0x01, 0x80, 0x23, 0x34, r,    0x1C, 0x7C, 0x7F, m,    0x02, 0xFD, 0x01, 0x00, 0x00});
}

// name with its ASCII letters in upper case, as the family cascade reads device names.
inline std::u16string upperAscii(std::u16string name)
{
    for (char16_t& ch : name)
        if (ch >= u'a' && ch <= u'z') ch = static_cast<char16_t>(ch - u'a' + u'A');
    return name;
}

// Information replies: '_', the setting byte, NUL.
inline const std::string kReplyOff = str({0x5F, '0', 0x00});
inline const std::string kReplyOn = str({0x5F, '1', 0x00});

// Printer1 with the maker's service entry and an internal version new enough for every family; the
// printer's identity comes from an Info the test sets, and the control made last is a Control.
template <class Info, class Control> class CompactClaimFixture : public OutputFixture {
protected:
    void SetUp() override
    {
        OutputFixture::SetUp();
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK",
                                  0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(key);
        ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kDeviceKeyPath, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
        const DWORD version = 2000000;
        RegSetValueExW(key, u"InternalVersion", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&version),
                       sizeof version);
        RegCloseKey(key);
        plat::ui::answerMessageBoxesByDefault();
    }
    void TearDown() override
    {
        control.reset();
        iocore::fake::clearStateItems();
        OutputFixture::TearDown();
    }

    // A control of class Ctl on Printer1, built and opened, reading its identity from info.
    template <class Ctl> Ctl& Make()
    {
        auto c = std::make_unique<Ctl>(nullptr, &soProperty, &serviceEvents);
        LONG ext = 0;
        EXPECT_EQ(c->InitClass(u"POSPrinter\\Printer1", &ext), plat::opos::OPOS_SUCCESS);
        EXPECT_EQ(c->Open("POSPrinter", "Printer1", nullptr), plat::opos::OPOS_SUCCESS);
        c->SetPrinterInfo(&info);
        c->EnableSetupFlag();
        // The fake printer answers no completion request.
        c->GetProperty()->SetPropertyNumber(pid::CompletionRequest, 0, -1, 1);
        Ctl& made = *c;
        control = std::move(c);
        return made;
    }

    // The printer's automatic status "ready"; returns once the state has taken it (the core's
    // reader thread hands it over, and output checks for it).
    void ReportReady(CPtrCommonCtl& c)
    {
        this->fake->emitData(str({0x10, 0x00, 0x00, 0x00}));
        HANDLE received = c.StatePart()->GetActiveHandle();
        EXPECT_TRUE(plat::testing::eventually([&] { return WaitForSingleObject(received, 0) == WAIT_OBJECT_0; }))
            << "the state takes the status";
    }

    // The claim-time set-up as the service object runs it; the failing step's name, or "". With
    // status the printer first reports itself ready; ms, when given, takes the set-up's time.
    std::string ClaimSetup(Control& c, LONG* result, LONG* ext, std::uint64_t* ms = nullptr,
                           bool status = true)
    {
        using plat::opos::OPOS_SUCCESS;
        *result = 0;
        *ext = 0;
        auto [claimed, ms0] = this->Drive([&] { return c.Claim(1000, ext); });
        EXPECT_EQ(claimed, OPOS_SUCCESS);
        if (status) ReportReady(c);
        this->fake->clearWrites();
        std::string failed;
        const auto step = [&](const char* name, LONG r) {
            if (r != OPOS_SUCCESS && failed.empty()) {
                failed = name;
                *result = r;
            }
            return r == OPOS_SUCCESS;
        };
        auto [r, took] = this->Drive([&] {
            LONG model = -1;
            if (!step("InitializeDevice", c.InitializeDevice(ext))) return 1;
            if (!step("CheckDeviceSettings", c.CheckDeviceSettings(ext))) return 1;
            if (*ext != 0 && !step("InitializeDevice again", c.InitializeDevice(ext))) return 1;
            if (!step("VerifyDevice", c.VerifyDevice(&model, ext))) return 1;
            step("SetupDevice", c.SetupDevice(ext));
            return 0;
        });
        if (ms) *ms = took;
        return failed;
    }

    // The control the family cascade makes for deviceName when it reads cascadeName, checked to be
    // of class control and initialised on Printer1 in the Unicode mode given; null where none is.
    std::unique_ptr<CPtrBaseCtl> MakeFromCascade(const std::u16string& cascadeName,
                                                 const char16_t* deviceName, const std::type_info& control,
                                                 LONG unicode)
    {
        const CascadeStep* step = SelectFamily(cascadeName);
        if (!step) {
            ADD_FAILURE() << "no family takes the name";
            return nullptr;
        }
        std::unique_ptr<CPtrBaseCtl> made(
            step->createCtl(nullptr, &soProperty, &this->serviceEvents, deviceName));
        if (!made) {
            ADD_FAILURE() << "the class has no maker";
            return nullptr;
        }
        const CPtrBaseCtl& ctl = *made;
        EXPECT_EQ(typeid(ctl), control);
        LONG ext = 0;
        made->SetUnicodeMode(unicode);
        if (made->InitClass(u"POSPrinter\\Printer1", &ext) != plat::opos::OPOS_SUCCESS) {
            ADD_FAILURE() << "InitClass fails";
            return nullptr;
        }
        return made;
    }

    // The classes of the builder, the port part, the receipt rotation and the device-preparation
    // parts that made and its factory hand out.
    static void ExpectParts(CPtrCommonCtl& made, CPtrBaseProperty& property, const std::type_info& rcmd,
                            const std::type_info& io, const std::type_info& rotate,
                            const std::type_info& parts)
    {
        const CPtrCommonRcmd& rcmdPart = *made.CommandBuilder();
        EXPECT_EQ(typeid(rcmdPart), rcmd);
        const CPtrIO& ioPart = *made.PortPart();
        EXPECT_EQ(typeid(ioPart), io);
        std::unique_ptr<CPtrBaseInstanceFactory> factory(made.CreateInstanceFactory());
        CPtrCommonRcmd* rcmdHolder = made.CommandBuilder();
        CPtrBaseProperty* propertyHolder = &property;
        CPtrText* text = made.TextPart();
        ASSERT_NE(text, nullptr);
        std::unique_ptr<CPtrRotate> rotatePart(factory->CreateRotate(0, &propertyHolder, &rcmdHolder, &text));
        ASSERT_NE(rotatePart, nullptr);
        const CPtrRotate& r = *rotatePart;
        EXPECT_EQ(typeid(r), rotate);
        std::unique_ptr<CPtrDevicePreparationParts> preparation(factory->CreateDevicePreparationParts());
        ASSERT_NE(preparation, nullptr);
        const CPtrDevicePreparationParts& p = *preparation;
        EXPECT_EQ(typeid(p), parts);
    }

    // Releases and drops the control and starts the fake printer afresh, for the next row.
    void Reset()
    {
        if (control) {
            LONG ext = 0;
            this->Drive([&] { return control->Release(&ext); });
        }
        control.reset();
        iocore::fake::clearStateItems();
        this->fake->clearWrites();
        iocore::fake::FakePrinter::resetAll();
        this->fake = iocore::fake::FakePrinter::get(u"Printer1");
    }

    static constexpr const char16_t* kDeviceKeyPath =
        u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Printer1";

    // Values of the logical device Printer1; a null text removes the value.
    void SetDeviceValue(const char16_t* name, DWORD value)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kDeviceKeyPath, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
        RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
        RegCloseKey(key);
    }
    void SetDeviceText(const char16_t* name, const char16_t* text)
    {
        if (!text) return DeleteDeviceValue(name);
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kDeviceKeyPath, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
        RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                       static_cast<DWORD>((std::char_traits<char16_t>::length(text) + 1) * sizeof(char16_t)));
        RegCloseKey(key);
    }
    void DeleteDeviceValue(const char16_t* name)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kDeviceKeyPath, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
        RegDeleteValueW(key, name);
        RegCloseKey(key);
    }
    ::CSoProperty soProperty;
    Info info;
    std::unique_ptr<Control> control;
};

}   // namespace posprinter::testing
