// The service object's tests on device core B's double: the logical display's values in the
// registry, a host printer's key, and one CSoLCDispGCtl on the fake printer of COM1 on a fast clock.
#pragma once

#include "graphicdisplay/CSoLCDispGCtl.h"
#include "outside/IoCoreB/include/IoCoreBDouble.h"
#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace disptest {

using iocore::fake::FakePrinter;
using namespace plat::opos;

using Value = std::variant<DWORD, std::u16string>;
using Values = std::vector<std::pair<std::u16string, Value>>;
// A value named here with this text is left out of the key.
inline const std::u16string kAbsent = u"<absent>";

// RegCreateKeyExW opens the key if it exists, so values written earlier and not named here stay; a
// test that needs a clean key calls plat::resetRegistry() first. A failed assertion leaves only
// this helper, and the caller goes on.
inline void writeKey(const std::u16string& key, const Values& values)
{
    HKEY h = nullptr;
    const std::u16string path = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\" + key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr),
              ERROR_SUCCESS);
    for (const auto& [name, v] : values) {
        if (const DWORD* n = std::get_if<DWORD>(&v)) {
            RegSetValueExW(h, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(n), 4);
        } else if (std::get<std::u16string>(v) == kAbsent) {
            // The result is ignored, so the name need not be in the key.
            RegDeleteValueW(h, name.c_str());
        } else {
            const std::u16string& t = std::get<std::u16string>(v);
            // The size counts bytes and includes the terminating NUL: "COM1" is stored as (4 + 1)
            // * 2 = 10 bytes.
            RegSetValueExW(h, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(t.c_str()),
                           static_cast<DWORD>((t.size() + 1) * 2));
        }
    }
    RegCloseKey(h);
}

// Every value the display needs, stand-alone and owning its port on COM1; `more` adds or replaces.
inline Values displayValues(const Values& more = {})
{
    Values v = {{u"Port", std::u16string(u"COM1")},
                {u"PortOwner", DWORD{1}},
                {u"CapBlink", DWORD{1}},
                {u"CapBlinkRate", DWORD{1}},
                {u"CapBrightness", DWORD{1}},
                {u"CapCharacterSet", DWORD{997}},
                {u"CapCursorType", DWORD{0}},
                {u"CapCustomGlyph", DWORD{1}},
                {u"CapDescriptors", DWORD{0}},
                {u"CapICharWait", DWORD{1}},
                {u"CapHMarquee", DWORD{1}},
                {u"CapReadBack", DWORD{1}},
                {u"CapReverse", DWORD{1}},
                {u"CapVMarquee", DWORD{1}},
                {u"DeviceWindows", DWORD{4}},
                {u"DeviceRows", DWORD{10}},
                {u"DeviceColumns", DWORD{33}},
                {u"GlyphHeight", DWORD{24}},
                {u"GlyphWidth", DWORD{8}},
                {u"CharacterSetList", std::u16string(u"437,932,997")},
                {u"OptionDefaultDeviceLayout", DWORD{20}},
                {u"OptionDefaultCharacterSet", DWORD{437}},
                {u"CustomGlyphList", std::u16string(u"E0-FF")},
                {u"MaxDefCnt", DWORD{32}},
                {u"CapStatisticsReporting", DWORD{1}},
                {u"CapUpdateStatistics", DWORD{1}}};
    // A name given twice in `more` ends with its last value: the first is appended to v and the
    // second then finds it there. {"MaxDefCnt", kAbsent} replaces 32 by the marker, which writeKey
    // turns into a deletion.
    for (const auto& m : more) {
        bool replaced = false;
        for (auto& e : v)
            if (e.first == m.first) e.second = m.second, replaced = true;
        if (!replaced) v.push_back(m);
    }
    return v;
}

// Appends one char at a time so that zero bytes stay inside; a plain C string literal would end at
// its first NUL.
inline CoreBytes bytes(std::initializer_list<int> b)
{
    CoreBytes s;
    for (int x : b) s += static_cast<char>(x);
    return s;
}

// The printer's automatic status: online, nothing wrong.
inline const CoreBytes kAsb = bytes({0x10, 0x00, 0x00, 0x00});
inline const CoreBytes kAsbRequest = bytes({0x1B, 0x3D, 0x01, 0x1D, 0x61, 0xFF});

class ServiceFixture : public plat::testing::MachineRootTest {
protected:
    ServiceFixture() : m_clock(20.0), m_scope(m_clock) {}
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
        FakePrinter::resetAll();
        iocore::fake::clearStateItems();
        // Fetched after resetAll(); a test that resets the printers again has to fetch the pointer
        // and script its answers anew.
        m_fake = FakePrinter::get(u"COM1");
        answerAsGraphicDisplay();
    }
    // The graphic display behind the printer answers its own process id (the enable asks it).
    void answerAsGraphicDisplay()
    {
        // Both lengths are explicit because the texts contain NULs. The request is 7 bytes and the
        // 4-byte id, its length field 06 00 counting 30 30 and the id; the reply is 2 bytes, the
        // id and a NUL.
        m_fake->script(std::string("\x1F\x28\x48\x06\x00\x30\x30KD05", 11), std::string("\x37\x22KD05\0", 7),
                       true);
    }
    // The service object goes first, while its printer and registry key still exist: some tests
    // end with the display claimed or enabled.
    void TearDown() override
    {
        if (so) so->Release();
        so = nullptr;
        m_fake.reset();
        FakePrinter::resetAll();
        iocore::fake::clearStateItems();
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
    // The object is created once and reused, so a second call opens the same one again and
    // succeeds only after a Close().
    LONG open(const Values& more = {})
    {
        writeKey(u"LineDisplay\\GD1", displayValues(more));
        if (!so) so = new graphicdisplay::CSoLCDispGCtl();
        return so->OpenService("LineDisplay", "GD1", nullptr);
    }
    // A host printer "POSPrinter\P1" with these values, and the display hung on it.
    LONG openShared(const Values& printer, const Values& more = {})
    {
        writeKey(u"POSPrinter\\P1", printer);
        // MasterDevice stands first, so a MasterDevice in `more` would replace it in
        // displayValues.
        Values v = {{u"MasterDevice", std::u16string(u"POSPrinter\\P1")}};
        v.insert(v.end(), more.begin(), more.end());
        return open(v);
    }
    // Every process-id request of a window slot is answered.
    void answerProcessIds()
    {
        // The request starts with 1D where the graphic display's own starts with 1F, so the two
        // scripts stay apart.
        for (int slot = 0; slot < graphicdisplay::COutputDisp::kWindowSlots; ++slot) {
            const std::string id = graphicdisplay::COutputDisp::MakeProcessId(slot);
            m_fake->script(std::string("\x1D\x28\x48\x06\x00\x30\x30", 7) + id, std::string("\x37\x22", 2) + id + '\0',
                           true);
        }
    }
    // Setting a property returns nothing, so the outcome is read back from ResultCode. enable(0)
    // disables.
    LONG enable(LONG value = 1)
    {
        so->SetPropertyNumber(PIDX_DeviceEnabled, value);
        return rc();
    }
    LONG rc() { return so->GetPropertyNumber(PIDX_ResultCode); }
    LONG ext() { return so->GetPropertyNumber(PIDX_ResultCodeExtended); }
    std::pair<LONG, LONG> codes() { return {rc(), ext()}; }
    // Looks inside one write at a time: a sequence split over two writes is not found, and finding
    // a + b shows that both went out together, in that order.
    bool wrote(const CoreBytes& what) const
    {
        for (const auto& w : m_fake->writes())
            if (w.find(what) != std::string::npos) return true;
        return false;
    }

    // m_scope takes m_clock in the constructor, so the clock is declared before it and destroyed
    // after it.
    plat::ScaledClock m_clock;
    plat::ScopedClock m_scope;
    std::shared_ptr<FakePrinter> m_fake;
    graphicdisplay::CSoLCDispGCtl* so = nullptr;
};

}   // namespace disptest
