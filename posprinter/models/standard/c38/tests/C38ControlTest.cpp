// The C38 and C382 controls on the device core's double with a manual clock: the family's class
// tables, each class's parts, the claim's exchanges byte for byte (the power-on notification, the
// GS I n width, the setting record with the held port and its record, the restart, the second
// initialisation, the five information texts), the rewrite report of both generations, the
// multilingual query (twice on C38, once on C382), the paper-type step without a reply, the
// identity rules ("-A", "VIETNAMESE", the font names) and the default properties per class.
#include "platform/opos/OposConstants.h"
#include "platform/testing/PlatformTesting.h"
#include "posprinter/CPtrFamilyApps.h"
#include "posprinter/models/shared/tests/CompactFixture.h"
#include "posprinter/devcore/FamilyPreparationA.h"
#include "posprinter/models/standard/c38/CDevicePreparationC38.h"
#include "posprinter/models/standard/c38/CPtrC38Ctl.h"
#include "posprinter/models/standard/c38/CPtrC38DevicePreparationParts.h"
#include "posprinter/models/standard/c38/CPtrC38Parts.h"
#include "posprinter/models/standard/c38/CPtrC38Property.h"
#include "printerkit/devcore/tests/CoreDouble.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/tests/IoFixture.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <typeinfo>
#include <vector>

namespace posprinter::testing {

using namespace printerkit::testing;
namespace {

using namespace plat::opos;

// The count constructor is needed for the leading NULs: a string literal converted to std::string
// would end at the first one.
const std::string kCommonInitialise = std::string(64, '\0') + kInitialise;
const std::string kSettingRequest = kSelect + str({0x1D, 0x49, 0x6E});
const std::string kCustomValue7 = str({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x07});
// One select followed by GS I 0x41 to 0x45, the five texts as a single write. GS I 0x70 is absent
// on purpose, and the claim test checks that it is not sent.
const std::string kTexts =
    kSelect + str({0x1D, 0x49, 0x41, 0x1D, 0x49, 0x42, 0x1D, 0x49, 0x43, 0x1D, 0x49, 0x44, 0x1D, 0x49, 0x45});
// The GS I n reply: '=', 'n', the setting byte (bit 0: 58 mm), NUL.
std::string settingReply(bool narrow) { return str({0x3D, 0x6E, narrow ? 0x41 : 0x40, 0x00}); }
// Here width is the record letter, 'B' or 'C', not millimetres. 0x68 is 104, the family's model
// id.
std::string settingWrite(int width) { return kSelect + settingRecord(0x68, width); }

// Frames each text as '_', the text and a NUL, in the order the requests ask for them. With "1.00"
// and an empty font the reply has 6 + 7 + 8 + 7 + 2 = 30 bytes; the empty font still sends its '_'
// and NUL, so the printer always gives five answers.
std::string textReply(const std::string& firmware, const std::string& font)
{
    std::string s;
    for (const std::string& t :
         {firmware, std::string("TALVO"), std::string("QV-C38"), std::string("S0001"), font}) {
        s += '_';
        s += t;
        s += '\0';
    }
    return s;
}

// What the control hands its port part with each output: the bytes and the record's options.
struct HandedRecord {
    std::string bytes;
    LONG control = 0, options = 0;
};
// Guards g_handed, which the port part appends to during a claim and the tests read and clear.
std::mutex g_handedLock;
std::vector<HandedRecord> g_handed;

std::vector<HandedRecord> handedRecords()
{
    std::lock_guard<std::mutex> l(g_handedLock);
    // Returns a copy made under the lock, so a test can search it and keep iterators into it
    // without holding the lock.
    return g_handed;
}
// The list is global and outlives a control, so a test empties it before the claim it wants to
// look at.
void clearHandedRecords()
{
    std::lock_guard<std::mutex> l(g_handedLock);
    g_handed.clear();
}

// Wraps a port part and notes each output before passing it on unchanged, so the printer double
// still sees the real traffic.
template <class Base> class RecordingIO : public Base {
public:
    using Base::Base;
    LONG OutputCommand(const CStringEx& data, const PTR_DATA_INFO& info, LONG* ext) override
    {
        {
            // The inner block releases the lock before the base call. The mutex is not recursive,
            // so a base call that came back to this method would otherwise block on itself.
            std::lock_guard<std::mutex> l(g_handedLock);
            g_handed.push_back({std::string(data.begin(), data.end()), info.Control, info.Options});
        }
        return Base::OutputCommand(data, info, ext);
    }
};

// Ctl with its own part set, but its port part recording what it is handed; its information part
// and bitmap-union value open to the test.
template <class Ctl, class IO> class Recording : public Ctl {
public:
    using Ctl::Ctl;
    using Ctl::PrinterInfo;

protected:
    // Replaces the part table of Ctl as a whole; it differs from the original in the makeIO entry.
    const CompactPartClasses& PartClasses() const override { return m_parts; }

private:
    // Takes the table by value, so the shared constant table of the family stays as it is. It is
    // static because it runs while m_parts is still being initialised and must not use the object.
    static CompactPartClasses recorded(CompactPartClasses parts)
    {
        parts.makeIO = &compactmake::io<RecordingIO<IO>>;
        return parts;
    }
    // The qualified call skips virtual dispatch. An unqualified PartClasses() would reach the
    // override above and return m_parts itself before it has a value.
    const CompactPartClasses m_parts = recorded(Ctl::PartClasses());
};

// An information part that asks the printer nothing: reading succeeds with 0, while single texts
// and numbers answer 106. The claim tests take it out with SetPrinterInfo(nullptr), after which
// the control works with its family's own part.
class NoInfo : public CPtrBaseInfo {
public:
    LONG ReadPrinterInfo(LONG* ext) override
    {
        *ext = 0;
        return 0;
    }
    LONG GetInfoString(LONG, std::string&) override { return 106; }
    LONG GetInfoNumber(LONG, LONG*) override { return 106; }
    LONG ReadExtendedInfo(LONG*) override { return 0; }
};

class C38ControlTest : public CompactClaimFixture<NoInfo, CPtrCompactCtl> {
protected:
    // Reads the store directly with internal set to 1. Station -1 is used for values of the whole
    // device and 0 for those of the receipt.
    LONG Get(LONG id, LONG station = -1) { return control->GetProperty()->GetPropertyNumber(id, station, 1); }

    // The outcome of a claim: an empty failedStep means that every step passed, otherwise it names
    // the step that stopped it, with that step's result and ext.
    struct Claimed {
        std::string failedStep;
        LONG result = 0, ext = 0;
    };
    Claimed Claim(CPtrCompactCtl& c)
    {
        Claimed out;
        LONG result = 0, ext = 0;
        out.failedStep = ClaimSetup(c, &result, &ext);
        out.result = result;
        out.ext = ext;
        return out;
    }
    // The writes of the last claim, the set-up sequence at their end left out.
    std::vector<std::string> ClaimWrites()
    {
        auto w = fake->writes();
        // The check matters because pop_back on an empty vector is undefined; a claim that wrote
        // nothing gives an empty list.
        if (!w.empty()) w.pop_back();
        return w;
    }
    // The printer of the rows: notification off, 80 mm, identity replies for model 104.
    void ScriptPrinter(const std::string& firmware = "1.00", const std::string& font = "CHINA GB18030",
                       bool narrow = false, const std::string* setting = nullptr)
    {
        iocore::fake::setStateItem(6, -1, 1);
        iocore::fake::setStateItem(5, -1, 1);
        // The off reply is what leads the claim into writing the setting record and initialising a
        // second time, which the byte and rewrite tests count on.
        fake->script(str({0x1D, 0x49, 0x71}), kReplyOff, true);
        // A setting reply handed in by the caller wins over narrow, which is how the failure test
        // supplies a reply that is too short.
        fake->script(str({0x1D, 0x49, 0x6E}), setting ? *setting : settingReply(narrow), true);
        // 104 is CPtrC38Property::kModelId, so the identity step finds the model it expects.
        fake->script(str({0x1D, 0x49, 0x01}), str({104, 0x02, 0x01}), true);
        fake->script(str({0x1D, 0x49, 0x04}), str({0x00}), true);
        // Scripted on the first text request alone: the five requests arrive in one write, so this
        // one reply carries all five texts.
        fake->script(str({0x1D, 0x49, 0x41}), textReply(firmware, font), true);
    }
    // Counts the writes that contain part, not its occurrences; two copies within one write count
    // as 1.
    static size_t count(const std::vector<std::string>& writes, const std::string& part)
    {
        return static_cast<size_t>(std::count_if(writes.begin(), writes.end(), [&](const std::string& w) {
            return w.find(part) != std::string::npos;
        }));
    }
};

}   // namespace

// Checks the name lookups without making a control: first the class chosen by the two family
// lists, then the preparation chosen for the device core. The two lookups treat letter case
// differently, and the rows pin down both.
TEST(C38Classes, EveryDeviceNameToItsClass)
{
    struct Row {
        const FamilyList* family;
        std::vector<const char16_t*> names;
        const char* className;
    };
    // These are the FamilyList tables of device names, not the CompactFamily objects of the same
    // names in c38parts. Names such as "QV-C38 other" and "QV-C38II x" show that an unlisted
    // ending falls to the plain class of its generation.
    const Row rows[] = {
        {&kC38Family, {u"QV-C38", u"QV-C38P", u"QV-C38E", u"QV-C38U", u"QV-C38 other"}, "CPtrC38Ctl"},
        {&kC38Family, {u"QV-C38M", u"QV-C38PM", u"QV-C38ME", u"QV-C38MU"}, "CPtrC38MltCtl"},
        {&kC382Family,
         {u"QV-C38II", u"QV-C38IIP", u"QV-C38IIE", u"QV-C38IIU", u"QV-C38IIB", u"QV-C38II x"},
         "CPtrC382Ctl"},
        {&kC382Family,
         {u"QV-C38IIM", u"QV-C38IIPM", u"QV-C38IIME", u"QV-C38IIMU", u"QV-C38IIMB"},
         "CPtrC382MltCtl"},
    };
    for (const Row& row : rows)
        for (const char16_t* name : row.names) {
            SCOPED_TRACE(plat::encode(CP_ACP, name));
            EXPECT_STREQ(ClassForDeviceName(*row.family, name), row.className);
            std::u16string lower(name);
            // Lowers ASCII letters alone; digits, hyphens and blanks stay, so "QV-C38IIM" becomes
            // "qv-c38iim".
            for (char16_t& ch : lower)
                if (ch >= u'A' && ch <= u'Z') ch = static_cast<char16_t>(ch - u'A' + u'a');
            EXPECT_STREQ(ClassForDeviceName(*row.family, lower), row.className) << "any letter case";
            // A class name is of use only if a maker is registered for it, so the list and the
            // makers are checked together.
            EXPECT_NE(MakerForClass(row.className), nullptr);
        }
    // The device preparation: C382 for "QV-C38II" names, C38 for the other "QV-C38" ones.
    struct Preparation {
        const char16_t* name;
        int kind;   // 0 none, 1 C38, 2 C382
    };
    // Unlike the class lookup above, this one is case-sensitive: "qv-c38" gets no preparation
    // although it gets a control class. The C382 names also begin with "QV-C38", so they must be
    // told apart from the shorter C38 prefix.
    for (const Preparation& p :
         {Preparation{u"QV-C38", 1}, Preparation{u"QV-C38M", 1}, Preparation{u"QV-C38II", 2},
          Preparation{u"QV-C38IIM", 2}, Preparation{u"qv-c38", 0}, Preparation{u"QV-C46IV", 0}}) {
        SCOPED_TRACE(plat::encode(CP_ACP, p.name));
        // The unique_ptr owns the returned object; null is the expected answer for kind 0.
        std::unique_ptr<::CDevicePreparation> made(CreateC38DevicePreparation(p.name));
        EXPECT_EQ(made != nullptr, p.kind != 0);
        // A dynamic_cast of null gives null, so rows of kind 0 pass through here without a
        // dereference. In the next line the cast by address tells a C382 family object from
        // another without throwing.
        auto* bound = dynamic_cast<BoundPreparationA*>(made.get());
        EXPECT_EQ(bound && dynamic_cast<CDevicePreparationC382*>(&bound->Family()) != nullptr, p.kind == 2);
    }
}

// Makes a control for each of the four classes through the cascade and compares the exact type of
// its parts, so a part of a base or derived class fails the row.
TEST_F(C38ControlTest, EachClassBuildsItsParts)
{
    struct Row {
        const char16_t* cascadeName;
        const char16_t* name;
        const std::type_info& control;
        const std::type_info& property;
        const std::type_info& rcmd;
        const std::type_info& io;
        const std::type_info& parts;
        const std::type_info& text;
        const std::type_info& rotate;     // the receipt's, as the control holds it
        const std::type_info& pageMode;   // the receipt's
        const std::type_info& transaction;
    };
    // The plain rows differ between generations in the text part while rotation, page mode and
    // transactions are the common ones. The last row uses a lower-case device name with an
    // upper-case cascade name to show that case does not change the parts.
    const Row rows[] = {
        {u"QV-C38", u"QV-C38", typeid(CPtrC38Ctl), typeid(CPtrC38Property), typeid(CPtrC38Rcmd),
         typeid(CPtrC38IO), typeid(CPtrDevicePreparationParts), typeid(CPtrText), typeid(CPtrRotate),
         typeid(CPtrPageMode), typeid(CPtrTransaction)},
        {u"QV-C38M", u"QV-C38M", typeid(CPtrC38MltCtl), typeid(CPtrC38MltProperty), typeid(CPtrC38MltRcmd),
         typeid(CPtrC38MltIO), typeid(CPtrC38MltDevicePreparationParts), typeid(CPtrC38MltText),
         typeid(CPtrC38MltRotate), typeid(CPtrC38MltPageMode), typeid(CPtrC38MltTransaction)},
        {u"QV-C38II", u"QV-C38II", typeid(CPtrC382Ctl), typeid(CPtrC382Property), typeid(CPtrC382Rcmd),
         typeid(CPtrC382IO), typeid(CPtrDevicePreparationParts), typeid(CPtrC382Text), typeid(CPtrRotate),
         typeid(CPtrPageMode), typeid(CPtrTransaction)},
        {u"QV-C38IIM", u"qv-c38iim", typeid(CPtrC382MltCtl), typeid(CPtrC382MltProperty),
         typeid(CPtrC382MltRcmd), typeid(CPtrC382MltIO), typeid(CPtrC382MltDevicePreparationParts),
         typeid(CPtrC382MltText), typeid(CPtrC382MltRotate), typeid(CPtrC382MltPageMode),
         typeid(CPtrC382MltTransaction)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(plat::encode(CP_ACP, row.name));
        SetDeviceText(u"DeviceName", row.name);
        auto made = MakeFromCascade(row.cascadeName, row.name, row.control, 0);
        ASSERT_NE(made, nullptr);
        // The part accessors used below are reached through the common control class.
        auto& c = static_cast<CPtrCommonCtl&>(*made);
        const CPtrBaseProperty& p = *c.GetProperty();
        // typeid on a reference to a polymorphic object gives its dynamic type, so this names the
        // class really built and not the declared base.
        EXPECT_EQ(typeid(p), row.property);
        // The common CPtrRotate is passed for the multi-byte rows too, since their own rotation
        // class takes the receipt's place alone. That one is compared separately below through
        // row.rotate.
        ExpectParts(c, *c.GetProperty(), row.rcmd, row.io, typeid(CPtrRotate), row.parts);
        ASSERT_NE(c.TextPart(), nullptr);
        const CPtrText& text = *c.TextPart();
        EXPECT_EQ(typeid(text), row.text);
        ASSERT_NE(c.ReceiptRotatePart(), nullptr);
        const CPtrRotate& rotate = *c.ReceiptRotatePart();
        EXPECT_EQ(typeid(rotate), row.rotate);
        ASSERT_NE(c.ReceiptPageModePart(), nullptr);
        const CPtrPageMode& page = *c.ReceiptPageModePart();
        EXPECT_EQ(typeid(page), row.pageMode);
        // The multi-byte controls put their own transaction class in place for all three stations,
        // so one station left with the common class fails here.
        for (LONG s = 0; s < 3; ++s) {
            ASSERT_NE(c.TransactionPart(s), nullptr);
            const CPtrTransaction& t = *c.TransactionPart(s);
            EXPECT_EQ(typeid(t), row.transaction) << "station " << s;
        }
        made->ExitClass();
    }
}

// A QV-C38 with its notification off: I; GS I q; GS I n; the record with m 0x68 and 'B' (held
// port, options 784); the restart; I again; then the identity with the five texts and no GS I p.
TEST_F(C38ControlTest, TheClaimBytesInOrder)
{
    struct Row {
        int line;
        bool narrow;
        int record;
        const char* source;
    };
    const Row rows[] = {
        {__LINE__, false, 'B', "80 mm: record B"},
        {__LINE__, true, 'C', "58 mm: record C"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        SetDeviceText(u"DeviceName", u"QV-C38");
        auto& c = Make<Recording<CPtrC38Ctl, CPtrC38IO>>();
        // Drops the fixture's NoInfo, so the next line sees the part made from the family's table.
        // Without this the claim would send no text requests and the count of kTexts below would
        // fail.
        c.SetPrinterInfo(nullptr);
        ASSERT_NE(dynamic_cast<CPtrC38Info*>(c.PrinterInfo()), nullptr);
        // The empty font name keeps the identity reply well formed while giving no multilingual
        // font.
        ScriptPrinter("1.00", "", row.narrow);
        clearHandedRecords();
        // Both logs are emptied together just before the claim. The test later uses a position in
        // one as an index into the other, which holds only if they start at the same output.
        iocore::fake::clearOutputCalls();
        const Claimed claimed = Claim(c);
        EXPECT_EQ(claimed.failedStep, "") << claimed.result << " / " << claimed.ext;
        const auto w = ClaimWrites();
        // The initialise bytes stand first and last: once at the start and again after the setting
        // record has restarted the printer.
        const std::vector<std::string> expected = {kCommonInitialise, kNotifyRequest, kSettingRequest,
                                                   settingWrite(row.record), kCommonInitialise};
        // Has to be an ASSERT: the loop below indexes w up to expected.size(). Writes after these
        // five belong to the identity and are checked by content, not position.
        ASSERT_GE(w.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(w[i], expected[i]) << "write " << i;
        EXPECT_EQ(count(w, kTexts), 1u) << "the five texts in one write";
        EXPECT_EQ(count(w, str({0x1D, 0x49, 0x70})), 0u) << "no GS I p";
        EXPECT_EQ(count(w, kCustomValue7), 0u) << "the plain control asks no multilingual setting";
        const auto handed = handedRecords();
        // Finds the setting record among the outputs handed to the port part; its position is used
        // again below to look up the matching port call.
        const auto at = std::find_if(handed.begin(), handed.end(), [&](const HandedRecord& h) {
            return h.bytes == settingWrite(row.record);
        });
        ASSERT_NE(at, handed.end());
        EXPECT_EQ(at->control, 520);
        EXPECT_EQ(at->options, 784);
        const auto request = std::find_if(handed.begin(), handed.end(),
                                          [&](const HandedRecord& h) { return h.bytes == kSettingRequest; });
        ASSERT_NE(request, handed.end());
        EXPECT_EQ(request->options, 848);
        const auto calls = iocore::fake::outputCalls();
        // Equal sizes are what allow the index taken from handed to be used in calls; an extra
        // output on either side would shift the pairs.
        ASSERT_EQ(calls.size(), handed.size());
        EXPECT_TRUE(calls[static_cast<size_t>(at - handed.begin())].exclusive) << "the record holds the port";
        // Takes the control and the script down, so the next row starts with a fresh printer.
        Reset();
    }
}

// After a rewrite both generations initialise the printer again (C382 included: its step ends with 1).
TEST_F(C38ControlTest, EveryRewriteInitialisesAgain)
{
    struct Row {
        const char16_t* name;
        bool multiByte;
        size_t customValue7;   // the multilingual queries of the claim
    };
    // QV-C38M expects 2 because the plain settings step asks for custom value 7 and the multi-byte
    // step asks once more. QV-C38IIM takes the other branch, where it is asked once, and the plain
    // controls do not ask at all.
    for (const Row& row : {Row{u"QV-C38", false, 0}, Row{u"QV-C38II", false, 0}, Row{u"QV-C38M", true, 2},
                           Row{u"QV-C38IIM", true, 1}}) {
        SCOPED_TRACE(plat::encode(CP_ACP, row.name));
        SetDeviceText(u"DeviceName", row.name);
        // Make is a template, so the class must be chosen in code; a name that matches no branch
        // leaves c null and stops at the ASSERT below.
        CPtrCompactCtl* c = nullptr;
        const std::u16string name(row.name);
        if (name == u"QV-C38") c = &Make<CPtrC38Ctl>();
        if (name == u"QV-C38II") c = &Make<CPtrC382Ctl>();
        if (name == u"QV-C38M") c = &Make<CPtrC38MltCtl>();
        if (name == u"QV-C38IIM") c = &Make<CPtrC382MltCtl>();
        ASSERT_NE(c, nullptr);
        c->SetPrinterInfo(nullptr);
        ScriptPrinter();
        // The value follows the 0x1F separator: 0x31 is '1', the mode switched on. The plain
        // controls get the same script but never request it.
        fake->script(kCustomValue7, str({0x37, 0x27, 0x37, 0x1F, 0x31, 0x00}), true);
        const Claimed claimed = Claim(*c);
        EXPECT_EQ(claimed.failedStep, "") << claimed.result << " / " << claimed.ext;
        const auto w = ClaimWrites();
        EXPECT_EQ(count(w, settingRecord(0x68, 'B')), 1u);
        // Compares whole writes, unlike count(), which looks for a part. The bare initialise bytes
        // inside a longer write would not be counted here.
        EXPECT_EQ(std::count(w.begin(), w.end(), kCommonInitialise), 2)
            << "initialised again after the rewrite";
        EXPECT_EQ(count(w, kCustomValue7), row.customValue7);
        // The three values come from the one scripted reply: the first says that the printer
        // answered, the second holds the '1' it sent, the third follows from a font that allows
        // the mode.
        if (row.multiByte) {
            EXPECT_EQ(Get(pid::CustomValue7Present), 1) << "custom value 7 answered";
            EXPECT_EQ(Get(pid::ThaiOnePass), 1) << "the Thai one-pass mode on";
            EXPECT_EQ(Get(pid::ThaiAllowed), 1) << "the alternate font selectable";
        }
        Reset();
    }
}

// Stops the claim in CheckDeviceSettings in two ways and checks that ext tells them apart: a reply
// that is too short against a paper type that gets no reply.
TEST_F(C38ControlTest, TheClaimsFailures)
{
    struct Row {
        int line;
        const char16_t* name;
        std::string settingReply;
        LONG receiptSettings;   // 0x4002A of the receipt, -1 as the table has it
        std::string failedStep;
        LONG result, ext;
        const char* source;
    };
    const Row rows[] = {
        {__LINE__, u"QV-C38", str({0x3D, 0x6E, 0x40}), -1, "CheckDeviceSettings", OPOS_E_ILLEGAL,
         OPOS_EX_NO_REPLY, "a 3-byte GS I n reply"},
        {__LINE__, u"QV-C38II", settingReply(false), 0x200, "CheckDeviceSettings", OPOS_E_ILLEGAL,
         OPOS_EX_WRONG_PRINTER, "C382: the paper type unanswered is 10003"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        SetDeviceText(u"DeviceName", row.name);
        // Both branches of the conditional need one common type, so the first is cast to the base
        // pointer and the second converts to it.
        CPtrCompactCtl* c = std::u16string(row.name) == u"QV-C38"
            ? static_cast<CPtrCompactCtl*>(&Make<CPtrC38Ctl>())
            : &Make<CPtrC382Ctl>();
        // Written before the claim, as the settings step reads the receipt's record while it runs;
        // -1 leaves the table's value in place.
        if (row.receiptSettings != -1)
            c->GetProperty()->SetPropertyNumber(stid::Paper, row.receiptSettings, 0, 1);
        c->SetPrinterInfo(nullptr);
        ScriptPrinter("1.00", "", false, &row.settingReply);
        const Claimed claimed = Claim(*c);
        EXPECT_EQ(claimed.failedStep, row.failedStep);
        EXPECT_EQ(claimed.result, row.result);
        EXPECT_EQ(claimed.ext, row.ext);
        Reset();
    }
}

// The identity of the multi-byte controls: "-A" in the firmware text switches the single-byte lists
// without a code page; otherwise C38 clears 0x203EC and the font names choose the code page.
TEST_F(C38ControlTest, TheMultiByteIdentity)
{
    struct Row {
        int line;
        const char16_t* name;
        std::string firmware, font;
        LONG singleByte, characterSet, gb18030;   // gb18030 -1: as the open left it
        const char* source;
    };
    // The first row keeps the GB18030 font name and still gets the single-byte lists, so "-A" in
    // the firmware text wins over the font. The next two differ in the font name alone and end
    // with opposite GB18030 values.
    const Row rows[] = {
        {__LINE__, u"QV-C38M", "1.00-A", "CHINA GB18030", 1, 437, -1,
         "-A: the single-byte lists, no code page"},
        {__LINE__, u"QV-C38M", "1.00", "CHINA GB18030  ", 0, 932, 1,
         "GB18030 (trailing blanks cut): 0x80012 1"},
        {__LINE__, u"QV-C38M", "1.00", "CHINA GB2312", 0, 932, 0, "GB2312: 0x80012 0"},
        {__LINE__, u"QV-C38IIM", "1.00", "THAI 1 PASS", 1, 437, -1, "C382: THAI 1 PASS sets 0x203EC"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        SetDeviceText(u"DeviceName", row.name);
        CPtrCompactCtl* c = std::u16string(row.name) == u"QV-C38M"
            ? static_cast<CPtrCompactCtl*>(&Make<CPtrC38MltCtl>())
            : &Make<CPtrC382MltCtl>();
        c->SetPrinterInfo(nullptr);
        ScriptPrinter(row.firmware, row.font);
        fake->script(kCustomValue7, str({0x37, 0x27, 0x37, 0x1F, 0x31, 0x00}), true);
        // Read before the claim because rows with -1 expect the claim to leave the value alone;
        // the value set at open then serves as the expected one.
        const LONG gb18030AtOpen = Get(pid::Gb18030);
        const Claimed claimed = Claim(*c);
        EXPECT_EQ(claimed.failedStep, "") << claimed.result << " / " << claimed.ext;
        EXPECT_EQ(Get(pid::SingleByteMultilingual), row.singleByte);
        // -1 stands for the value saved above; 0 and 1 are compared as they are.
        EXPECT_EQ(Get(pid::Gb18030), row.gb18030 == -1 ? gb18030AtOpen : row.gb18030);
        Reset();
    }
}

// The printer answers that the mode is on and reports a GB18030 font, yet the option given by the
// user decides. The same reply with no option set turns the mode on in the rewrite test.
TEST_F(C38ControlTest, VietnameseKeepsTheThaiModeOff)
{
    SetDeviceText(u"DeviceName", u"QV-C38M");
    // Must be set before Make, since the font name is taken from the option when the control is
    // initialised, as the check after Make shows.
    SetDeviceText(u"OptionMultilingualFont", u"VIETNAMESE");
    auto& c = Make<CPtrC38MltCtl>();
    EXPECT_EQ(c.GetProperty()->GetPropertyString(pid::MultilingualFontName, -1, 1), u"VIETNAMESE");
    c.SetPrinterInfo(nullptr);
    ScriptPrinter();
    fake->script(kCustomValue7, str({0x37, 0x27, 0x37, 0x1F, 0x31, 0x00}), true);
    const Claimed claimed = Claim(c);
    EXPECT_EQ(claimed.failedStep, "") << claimed.result << " / " << claimed.ext;
    // The query is still sent and its answer recorded; the option changes the mode and not the
    // exchange.
    EXPECT_EQ(Get(pid::CustomValue7Present), 1) << "the printer answered";
    EXPECT_EQ(Get(pid::ThaiOnePass), 0) << "VIETNAMESE forces the one-pass mode off";
}

// Follows one narrow-paper reply into two places: the receipt's width record in the property store
// and the bitmap-union value in the control.
TEST_F(C38ControlTest, TheC382MultiByteControlReadsTheWidthIntoTheReceipt)
{
    SetDeviceText(u"DeviceName", u"QV-C38IIM");
    auto& c = Make<CPtrC382MltCtl>();
    // 0 says the printer has not told its width yet; the claim below must change it.
    EXPECT_EQ(c.BitmapUnionValue(), 0);
    c.SetPrinterInfo(nullptr);
    // narrow makes the setting byte 0x41, whose bit 0 is set, so the width read stores 1 for the
    // receipt.
    ScriptPrinter("1.00", "CHINA GB18030", true);
    fake->script(kCustomValue7, str({0x37, 0x27, 0x37, 0x1F, 0x30, 0x00}), true);
    // Taken before the claim as the wide baseline. The test compares with it instead of a fixed
    // number, so it does not depend on the table's exact widths.
    const LONG wide = Get(stid::LineWidthMax, 0);
    const Claimed claimed = Claim(c);
    EXPECT_EQ(claimed.failedStep, "") << claimed.result << " / " << claimed.ext;
    EXPECT_LT(Get(stid::LineWidthMax, 0), wide) << "the receipt takes the narrow paper record";
    // The value comes from the width read of the multi-byte C382 control, so 13 also proves that
    // the claim went through that override.
    EXPECT_EQ(c.BitmapUnionValue(), 13);
    EXPECT_EQ(c.IsAutoPowerPort(), 1) << "C382: the drawer kick on every port";
}

// Needs no claim and no printer script: the name is stored while the control is made, when the
// option is empty.
TEST_F(C38ControlTest, AnEmptyFontOptionStoresGb18030)
{
    SetDeviceText(u"DeviceName", u"QV-C38M");
    auto& c = Make<CPtrC38MltCtl>();
    EXPECT_EQ(c.GetProperty()->GetPropertyString(pid::MultilingualFontName, -1, 1), u"CHINA GB18030");
    // Index 0 must give the same name as -1, since the property class stores this string without
    // regard to the station.
    EXPECT_EQ(c.GetProperty()->GetPropertyString(pid::MultilingualFontName, 0, 1), u"CHINA GB18030")
        << "for every station index";
}

}   // namespace posprinter::testing
