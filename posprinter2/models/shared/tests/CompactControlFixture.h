// The compact and standard family controls on device core B's double with a ManualClock (the
// mobile controls' fixture): the claim's bytes of these families, a claim taken step by step with
// its writes compared, and a control whose family factory hands the rows what its text part is
// given and the reply kinds its port part is told.
#pragma once

#include "posprinter2/models/compact/common/CPtrPocketIO.h"
#include "posprinter2/models/shared/tests/MobileControlFixture.h"
#include "posprinter2/output/CPtrServiceText.h"

#include <optional>
#include <string>
#include <vector>

namespace posprinter2::testing {

namespace compactclaim {
using claim::kSelect;
inline const std::string kInfo112("\x1D\x49\x70", 3);
inline const std::string kInfo113("\x1D\x49\x71", 3);
// GS a 255, ESC c 4 0xFC, ESC c 3 0: the initialisation after its head and ESC @.
inline const std::string kInitTail("\x1D\x61\xFF\x1B\x63\x34\xFC\x1B\x63\x33\x00", 11);
// The paper-width setting with the model byte (1 on the compact printers): 'B' for 80 mm, 'C' for
// 58 mm.
inline std::string settingWrite(char paper, char model = 0x01)
{
    return std::string("\x1C\x7C\x7F", 3) + model + std::string("\x01\xFE\x80\x00\x00", 5) +
        std::string("\x1D\x28\x43\x06\x00\x00\x01\x80\x23\x34", 10) + paper + std::string("\x1C\x7C\x7F", 3) +
        model + std::string("\x02\xFD\x01\x00\x00", 5);
}
inline const std::string kMotion180 = kSelect + std::string("\x1D\x50\xB4\xB4", 4);
inline const std::string kMotion203 = kSelect + std::string("\x1D\x50\xCB\xCB", 4);
// The printer not yet ready at the first initialisation, ready (ESC @) after the restart.
inline const std::string kFirstInitialise = claim::kInitHead + "\x1B\x40" + kInitTail;
inline const std::string kSerial = kSelect + claim::kSerialRequest;
inline const std::string kIds = kSelect + claim::kIdsRequest;
// ESC a 0, GS L 0 0, the two clear-on-error settings and the response mode: the set-up.
inline const std::string kSetup = kSelect + std::string("\x1B\x61\x00\x1D\x4C\x00\x00", 7) +
    std::string("\x1D\x28\x4A\x02\x00\x01\x01\x1D\x28\x4A\x02\x00\x02\x01\x1D\x28\x48\x03\x00\x31\x30\x01",
                22);

// One write as expected: the whole of it, or its end (GS P follows the station settings the port
// part sends in front of the first output to the receipt).
struct Write {
    std::string bytes;
    bool endOnly = false;
};
}   // namespace compactclaim

// What a probed control's parts saw.
struct PartsProbe {
    std::string textData;           // the print data the text part was handed last
    std::vector<LONG> replyKinds;   // every reply kind the port part was told, in order
};

class ProbedText : public CPtrServiceText {
public:
    ProbedText(PartsProbe* probe, CPtrBaseProperty** p, printerkit::CPtrCommonRcmd** r,
               CPtrRegisteredBmpList* b, printerkit::CPtrOptions** o)
        : CPtrServiceText(p, r, b, o), m_probe(probe)
    {}
    CStringEx MakePrintData(const CStringEx& d, printerkit::PTR_DATA_INFO& info) override
    {
        m_probe->textData.assign(d.begin(), d.end());
        return CPtrServiceText::MakePrintData(d, info);
    }

private:
    PartsProbe* m_probe;
};

class ProbedPort : public CPtrPocketIO {
public:
    template <class... Args>
    ProbedPort(PartsProbe* probe, Args... args) : CPtrPocketIO(args...), m_probe(probe)
    {}
    void PrepareReply(LONG kind, LONG count) override
    {
        m_probe->replyKinds.push_back(kind);
        CPtrPocketIO::PrepareReply(kind, count);
    }

private:
    PartsProbe* m_probe;
};

// The family's factory with the text and port parts probed.
template <class Factory> class ProbedFactory : public Factory {
public:
    explicit ProbedFactory(PartsProbe* probe) : m_probe(probe) {}
    CPtrText* CreateText(CPtrBaseProperty** p, printerkit::CPtrCommonRcmd** r, CPtrRegisteredBmpList* b,
                         printerkit::CPtrOptions** o) override
    {
        return new ProbedText(m_probe, p, r, b, o);
    }
    printerkit::CPtrIO* CreateIO(CPtrBaseProperty** a, CPtrBaseState** b, printerkit::CPtrCommonRcmd** c,
                                 printerkit::CPtrOptions* d, KitEvents* e, KitStoreHolder** g,
                                 ::CDeviceProcessIDManager** h) override
    {
        return new ProbedPort(m_probe, a, b, c, d, e, g, h);
    }

private:
    PartsProbe* m_probe;
};

template <class Control, class Factory> class Probed : public Control {
public:
    using Control::Control;
    CPtrBaseInstanceFactory* CreateInstanceFactory() override { return new ProbedFactory<Factory>(&probe); }
    PartsProbe probe;
};

class CompactControlFixture : public MobileControlFixture {
protected:
    // The claim's printer: every request answered, value 112 and 113 as given.
    void answerAll(const std::string& info112, const std::string& info113)
    {
        fake->script(claim::kRealtimeRequest, "\x16", true);
        fake->script(claim::kSerialRequest, std::string("_Q72\0", 5), true);
        fake->script(compactclaim::kInfo112, info112, true);
        fake->script(compactclaim::kInfo113, info113, true);
        fake->script(claim::kIdsRequest, std::string("\x20\x02\x01", 3), true);
        fake->script(claim::kId4Request, std::string("\x07", 1), true);
    }
    // The printer goes with the setting and is back ready.
    static void restartsReady()
    {
        iocore::fake::setStateItem(4, -1, 1);
        iocore::fake::setStateItem(6, -1, 1);
    }
    // Opened and claimed stand-alone in the group "Ptrs_S" with the model id 32 (and the paper
    // record), the options applied.
    template <class Control> OpenControl<Control>& claimedControl(std::optional<DWORD> paperIndex = {})
    {
        setString(kDeviceKey, u"GroupID", u"Ptrs_S");
        setDword(kDeviceKey, u"DeviceID", 32);
        if (paperIndex) setDword(kDeviceKey, u"OptionPaperIndex", *paperIndex);
        OpenControl<Control>& c = buildClaimed<Control>();
        c.ApplyDefaultOptions();
        return c;
    }
    // The claim's steps against a printer answering value 112 and 113 so, restarting ready; their
    // writes alone recorded.
    LONG claimWith(CPtrCommonCtl& c, const std::string& info112, const std::string& info113)
    {
        answerAll(info112, info113);
        restartsReady();
        fake->clearWrites();
        LONG ext = -1;
        const LONG r = claimSteps(c, &ext);
        EXPECT_EQ(r, plat::opos::OPOS_SUCCESS) << ext;
        return r;
    }
    ::testing::AssertionResult writesAre(const std::vector<compactclaim::Write>& expected) const
    {
        const std::vector<std::string> got = fake->writes();
        for (size_t i = 0; i < expected.size() && i < got.size(); ++i) {
            const compactclaim::Write& w = expected[i];
            const bool same = w.endOnly ? got[i].size() >= w.bytes.size() &&
                    got[i].compare(got[i].size() - w.bytes.size(), w.bytes.size(), w.bytes) == 0
                                        : got[i] == w.bytes;
            if (!same) return ::testing::AssertionFailure() << "write " << i << " differs";
        }
        if (got.size() != expected.size())
            return ::testing::AssertionFailure()
                << got.size() << " writes, " << expected.size() << " expected";
        return ::testing::AssertionSuccess();
    }
    // The value 112 digit handed to the device core (empty: none).
    std::u16string stored112(CPtrCommonCtl& c)
    {
        char16_t text[8] = {};
        DWORD returned = 0;
        c.PortPart()->IOCtl(0x4007000B, u"QV.PrinterID.112", 34, text, 8, &returned);
        return text;
    }
    // A value of the device key gone again (a row of its own after rows that set it).
    static void removeValue(const char16_t* name)
    {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kDeviceKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
        RegDeleteValueW(key, name);
        RegCloseKey(key);
    }
    // The writes from the index on, each as one string.
    std::vector<std::string> writesFrom(size_t first) const
    {
        const std::vector<std::string> all = fake->writes();
        return first < all.size()
            ? std::vector<std::string>(all.begin() + static_cast<long>(first), all.end())
            : std::vector<std::string>{};
    }
};

}   // namespace posprinter2::testing
