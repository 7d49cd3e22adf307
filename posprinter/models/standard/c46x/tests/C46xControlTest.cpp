// The C46x controls on the device core's double with a manual clock: the family's class table, the
// claim-time exchanges byte for byte (power-on notification, setting record and restart, paper
// width, the C464 paper type, the information requests of the real information part) with the
// records the port part is handed and their failures, the C464 rewrite report, the firmware notices,
// the font names' code pages, DirectIO 1400, the Tackpad paper mode and the initialisations with
// and without the registered bitmaps.
#include "platform/opos/OposConstants.h"
#include "platform/testing/PlatformTesting.h"
#include "platform/ui/MessageBox.h"
#include "posprinter/CPtrFamilyApps.h"
#include "posprinter/models/shared/tests/CompactFixture.h"
#include "posprinter/models/standard/c46x/CPtrC46xCtl.h"
#include "posprinter/models/standard/c46x/CPtrC46xDevicePreparationParts.h"
#include "posprinter/models/standard/c46x/CPtrC46xParts.h"
#include "posprinter/models/standard/common/CPtrMultiBytePageMode.h"
#include "posprinter/models/standard/common/CPtrMultiByteRotate.h"
#include "printerkit/parts/tests/OneDownloadImage.h"
#include "posprinter/models/standard/common/CPtrMultiByteText.h"
#include "posprinter/models/shared/CPtrC46xProperty.h"
#include "printerkit/devcore/tests/CoreDouble.h"
#include "printerkit/devcore/tests/PropertyDouble.h"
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

// The common initialisation: 64 NULs, then the compact string.
const std::string kCommonInitialise = std::string(64, '\0') + kInitialise;
// The record letter carries the paper width: in the rows below 'B' is the write for 80 mm and 'C'
// the one that leaves a 58 mm printer at its width.
std::string settingWrite(int record) { return kSelect + settingRecord(0x20, record); }
const std::string kInfoBitsRequest = kSelect + str({0x1D, 0x49, 0x6F});
const std::string kPaperTypeRequest = kSelect + str({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x74});
// The reply is joined from pieces for two reasons: a hex escape takes every hex digit after it, so
// "\x1F257" in one literal would not be 0x1F and "257", and the closing NUL would be lost in a
// conversion from a plain literal. 257 is 1 + 256 * 1, the value the C464 builder writes for n 1,
// two-colour paper.
const std::string kPaperTypeReply = std::string("7'116\x1F") + "257" + std::string(1, '\0');
// A record's control and option fields: the C462 setting record (no state checks, the send
// waited for), the other generations' setting write (internal, both checks) and the queries.
struct RecordFields {
    LONG control, options;
};
// Each pair is control, then options. The setting write and the query share control 0x208 and
// differ by the option bit 0x40; the C462 record lacks control bit 0x200 and the option bits 0x300
// that the other two carry.
constexpr RecordFields kC462Record{0x8, 0x10}, kSettingWrite{0x208, 0x310}, kQueryRecord{0x208, 0x350};

// The printer's identity as the information part would read it.
class FixedInfo : public CPtrBaseInfo {
public:
    // The defaults describe a printer that passes the identity check, the two blanks after the
    // font name included. The maker is compared more strictly: one blank after it fails the claim.
    // Tests that claim replace firmware with the number in the control's own store.
    LONG model = CPtrC462Property::kModelId, item8 = 0, firmware = 97;
    std::string maker = "TALVO", firmwareText = "1.00", font = "KANJI JAPANESE  ";
    // Success without any traffic: claims that use this part show no identity requests among their
    // writes, which is why most expected lists end with an initialisation or a setting query.
    LONG ReadPrinterInfo(LONG* ext) override
    {
        *ext = 0;
        return 0;
    }
    // An unlisted type gives an empty text with result 0, so a test can provoke a wrong identity
    // here but not a failed read.
    LONG GetInfoString(LONG type, std::string& text) override
    {
        text = type == 10 ? maker : type == 9 ? firmwareText : type == 13 ? font : std::string();
        return 0;
    }
    LONG GetInfoNumber(LONG type, LONG* value) override
    {
        *value = type == 1 ? model : type == 8 ? item8 : type == 7 ? firmware : 0;
        return 0;
    }
    LONG ReadExtendedInfo(LONG*) override { return 0; }
};

// Claims a control of the family against the scripted port. A test sets the device values, makes
// the control, scripts the replies, claims, and then compares the bytes written and the properties
// left in the store. Tests with several rows call Reset at the end of each one so that the next
// starts with a new control.
class C46xControlTest : public CompactClaimFixture<FixedInfo, CPtrCompactCtl> {
protected:
    // Station -1 addresses the properties of the whole control and 0 the receipt. The value comes
    // from the control made last, so a call is valid only after Make.
    LONG Get(LONG id, LONG station = -1) { return control->GetProperty()->GetPropertyNumber(id, station, 1); }

    struct Claimed {
        std::string failedStep;
        LONG result = 0, ext = 0;
        std::uint64_t tookMs = 0;
    };
    // ClaimSetup gives the name of the step that failed, or an empty text. result and ext are
    // copied just for a failed claim; after a complete one both stay 0, whatever the last step
    // left in them.
    Claimed Claim(CPtrCompactCtl& c)
    {
        Claimed out;
        LONG result = 0, ext = 0;
        out.failedStep = ClaimSetup(c, &result, &ext, &out.tookMs);
        if (!out.failedStep.empty()) {
            out.result = result;
            out.ext = ext;
        }
        return out;
    }
    // The writes of the last claim, the set-up sequence at their end left out.
    std::vector<std::string> ClaimWrites()
    {
        auto w = fake->writes();
        // The last write is dropped whatever it holds, so the list is meaningful only after a
        // claim that reached its set-up sequence. The check is needed because pop_back on an empty
        // vector is undefined.
        if (!w.empty()) w.pop_back();
        return w;
    }
};

// What the control hands its port part with each output, at the port part's seam: the bytes and
// the record's control and option fields (the device core sees the bytes and the exclusive hold
// only).
struct HandedRecord {
    std::string bytes;
    LONG control = 0, options = 0;
};
// Guards g_handed: adding, copying and clearing each take it. The list is global and outlives the
// controls, so a test has to clear it before the action whose records it wants to compare by
// position.
std::mutex g_handedLock;
std::vector<HandedRecord> g_handed;

std::vector<HandedRecord> handedRecords()
{
    // The result is a copy, so the comparisons run without the lock and do not change under a
    // later output.
    std::lock_guard<std::mutex> l(g_handedLock);
    return g_handed;
}
void clearHandedRecords()
{
    std::lock_guard<std::mutex> l(g_handedLock);
    g_handed.clear();
}
// The position of the first record handed with bytes holding part; records.size() if none.
size_t handedWith(const std::vector<HandedRecord>& records, const std::string& part)
{
    // A caller must compare the position with the size before it indexes, as a miss gives one past
    // the last record.
    size_t i = 0;
    while (i < records.size() && records[i].bytes.find(part) == std::string::npos) ++i;
    return i;
}

// Listens at the entry of the port part and then does the normal work, so timing, replies and
// results of a claim stay those of the common port part.
class RecordingIO : public CPtrIO {
public:
    using CPtrIO::CPtrIO;
    LONG OutputCommand(const CStringEx& data, const PTR_DATA_INFO& info, LONG* ext) override
    {
        {
            // The inner block ends the lock before the output is passed on; held longer, it would
            // block a reader for as long as the output waits. Recording comes first, so a record
            // is listed even when its output fails.
            std::lock_guard<std::mutex> l(g_handedLock);
            g_handed.push_back({std::string(data.begin(), data.end()), info.Control, info.Options});
        }
        return CPtrIO::OutputCommand(data, info, ext);
    }
};

// Ctl with its own part set, but the common port part recording what it is handed; its
// information part open to the test.
template <class Ctl> class RecordingPort : public Ctl {
public:
    using Ctl::Ctl;
    using Ctl::PrinterInfo;

protected:
    // The making of the parts asks this virtual method, which is how the changed set reaches a
    // control that is otherwise the unchanged Ctl.
    const CompactPartClasses& PartClasses() const override { return m_parts; }

private:
    static CompactPartClasses recorded(CompactPartClasses parts)
    {
        // Only the port part is exchanged. This fits the C462 and C463 classes, whose own port
        // part is the plain CPtrIO; a C464 control would lose its CPtrC464IO and the deadlines
        // that belong to it.
        parts.makeIO = &compactmake::io<RecordingIO>;
        return parts;
    }
    // The qualified call bypasses the override above. An unqualified one would return m_parts
    // itself, which is not yet constructed at this point.
    const CompactPartClasses m_parts = recorded(Ctl::PartClasses());
};

// A control whose property store records the code pages it is given.
class RecordingProperty : public PropertyDouble {
public:
    // Takes the place of the store's own handling: the page is noted and nothing else changes. The
    // vector keeps order and repeats, so a second replacement would show as a second entry.
    void ReplaceMultiByteCodePage(LONG codePage) override { pages.push_back(codePage); }
    std::vector<LONG> pages;
};

// Gives a control a store owned by the test, for methods that need properties but neither a claim
// nor a port. The store must outlive the Probe; in the font test it is declared first and is
// therefore destroyed last.
template <class Ctl> class Probe : public Ctl {
public:
    Probe(::CSoProperty* property, ::COposEvent* events, CPtrBaseProperty* store) : Ctl(nullptr, property, events)
    {
        this->m_property = store;
    }
    // The pointer is dropped before the base destructor runs, so that the control's own clean-up
    // does not meet a store that belongs to the test.
    ~Probe() override { this->m_property = nullptr; }
};

}   // namespace

TEST(C46xClasses, EveryDeviceNameToItsClass)
{
    struct Row {
        std::vector<const char16_t*> names;
        const char* className;
    };
    // The last row holds names without an entry of their own. "QV-C46III unlisted" gives
    // CPtrC462Ctl and not CPtrC463Ctl: a known beginning is not enough, the whole name has to
    // match, and everything else falls back to the C462 class.
    const Row rows[] = {
        {{u"QV-C46II", u"QV-C46IIP", u"QV-C46IIU", u"QV-C46IIE", u"QV-C46IIR"}, "CPtrC462Ctl"},
        {{u"QV-C46IIM", u"QV-C46IIPM", u"QV-C46IIMU", u"QV-C46IIME", u"QV-C46IIRM"}, "CPtrC462MltCtl"},
        {{u"QV-C46IIRM-274"}, "CPtrC462R274JpnCtl"},
        {{u"QV-C46III", u"QV-C46IIIP", u"QV-C46IIIU", u"QV-C46IIIE"}, "CPtrC463Ctl"},
        {{u"QV-C46IIIM", u"QV-C46IIIPM", u"QV-C46IIIMU", u"QV-C46IIIME"}, "CPtrC463MltCtl"},
        {{u"QV-C46IIIX"}, "CPtrC463XCtl"},
        {{u"QV-C46IIIXM"}, "CPtrC463XMltCtl"},
        {{u"QV-C46IIIXM-96x"}, "CPtrC463X274JpnCtl"},
        {{u"QV-C46IV", u"QV-C46IVP", u"QV-C46IVU", u"QV-C46IVE"}, "CPtrC464Ctl"},
        {{u"QV-C46IVM", u"QV-C46IVPM", u"QV-C46IVMU", u"QV-C46IVME"}, "CPtrC464MltCtl"},
        {{u"QV-C46IVTackpad", u"QV-C46IVTackpadP", u"QV-C46IVTackpadU", u"QV-C46IVTackpadE"},
         "CPtrC464TackpadCtl"},
        {{u"QV-C46III till 3", u"QV-C46III unlisted", u"QV-C46IV unlisted", u"other"}, "CPtrC462Ctl"},
    };
    for (const Row& row : rows)
        for (const char16_t* name : row.names) {
            SCOPED_TRACE(plat::encode(CP_ACP, name));
            EXPECT_STREQ(ClassForDeviceName(kC46Family, name), row.className);
            std::u16string lower(name);
            // Changes A to Z only, which covers the letters in these names; digits and hyphens
            // stay. The lowered name must reach the same class as the listed one.
            for (char16_t& ch : lower)
                if (ch >= u'A' && ch <= u'Z') ch = static_cast<char16_t>(ch - u'A' + u'a');
            EXPECT_STREQ(ClassForDeviceName(kC46Family, lower), row.className) << "any letter case";
            // A class name without a maker would pass the comparison above and still leave the
            // device without a control, so the table of makers is checked for each name too.
            EXPECT_NE(MakerForClass(row.className), nullptr);
        }
}

TEST_F(C46xControlTest, EachClassBuildsItsParts)
{
    struct Row {
        const char16_t* name;
        const std::type_info& control;
        const std::type_info& property;
        const std::type_info& rcmd;
        const std::type_info& io;
        const std::type_info& parts;
    };
    // One row per class with parts worth telling apart. The two Japanese models share the R274
    // builder although their preparation parts come from different generations, and CPtrC463XCtl
    // differs from CPtrC463Ctl in its property class alone, its builder, port and preparation
    // parts being the same.
    const Row rows[] = {
        {u"QV-C46II", typeid(CPtrC462Ctl), typeid(CPtrC462Property), typeid(CPtrC462Rcmd), typeid(CPtrIO),
         typeid(CPtrC462DevicePreparationParts)},
        {u"QV-C46IIRM-274", typeid(CPtrC462R274JpnCtl), typeid(CPtrC462R274JpnProperty),
         typeid(CPtrC462R274Rcmd), typeid(CPtrIO), typeid(CPtrC462DevicePreparationParts)},
        {u"QV-C46III", typeid(CPtrC463Ctl), typeid(CPtrC463Property), typeid(CPtrC462Rcmd), typeid(CPtrIO),
         typeid(CPtrC463DevicePreparationParts)},
        {u"QV-C46IIIM", typeid(CPtrC463MltCtl), typeid(CPtrC463MltProperty), typeid(CPtrC462Rcmd),
         typeid(CPtrIO), typeid(CPtrC463MltDevicePreparationParts)},
        {u"QV-C46IIIX", typeid(CPtrC463XCtl), typeid(CPtrC463XProperty), typeid(CPtrC462Rcmd), typeid(CPtrIO),
         typeid(CPtrC463DevicePreparationParts)},
        {u"QV-C46IIIXM", typeid(CPtrC463XMltCtl), typeid(CPtrC463XMltProperty), typeid(CPtrC462Rcmd),
         typeid(CPtrIO), typeid(CPtrC463XMltDevicePreparationParts)},
        {u"QV-C46IIIXM-96x", typeid(CPtrC463X274JpnCtl), typeid(CPtrC463X274JpnProperty),
         typeid(CPtrC462R274Rcmd), typeid(CPtrIO), typeid(CPtrC463DevicePreparationParts)},
        {u"QV-C46IV", typeid(CPtrC464Ctl), typeid(CPtrC464Property), typeid(CPtrC464Rcmd), typeid(CPtrC464IO),
         typeid(CPtrC464DevicePreparationParts)},
        {u"QV-C46IVM", typeid(CPtrC464MltCtl), typeid(CPtrC464MltProperty), typeid(CPtrC464MltRcmd),
         typeid(CPtrC464MltIO), typeid(CPtrC464MltDevicePreparationParts)},
        {u"QV-C46IVTackpad", typeid(CPtrC464TackpadCtl), typeid(CPtrC464TackpadProperty),
         typeid(CPtrC464TackpadRcmd), typeid(CPtrC464IO), typeid(CPtrC464TackpadDevicePreparationParts)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(plat::encode(CP_ACP, row.name));
        SetDeviceText(u"DeviceName", row.name);
        // The first argument is the same for every row. What varies is the DeviceName stored just
        // before and the class expected for it, so the name in the device settings has to decide.
        auto made = MakeFromCascade(u"QV-C46III", row.name, row.control, 0);
        ASSERT_NE(made, nullptr);
        auto& c = static_cast<CPtrCommonCtl&>(*made);
        // typeid gives the class of the object itself only for an expression of a polymorphic
        // class type. Applied to the pointer that GetProperty returns, it would name the pointer
        // type and match no row.
        const CPtrBaseProperty& p = *c.GetProperty();
        EXPECT_EQ(typeid(p), row.property);
        ExpectParts(c, *c.GetProperty(), row.rcmd, row.io, typeid(CPtrRotate), row.parts);
        // The control is closed here while its device settings still stand, before made destroys
        // it at the end of the pass.
        made->ExitClass();
    }
}

// The multi-byte controls print through the multi-byte text, rotation and page-mode parts; the
// receipt's rotation and page parts read the control's own text part.
TEST_F(C46xControlTest, TheMultiByteClassesTakeTheMultiByteTextParts)
{
    struct Row {
        const char16_t* name;
        const std::type_info& control;
        const std::type_info& text;
        const std::type_info& rotate;
        const std::type_info& page;
    };
    // The two single-byte models at the end are the counter-check: they must keep the common text,
    // rotation and page parts, so a multi-byte part that slipped into a shared base class would
    // show here.
    const Row rows[] = {
        {u"QV-C46IIIM", typeid(CPtrC463MltCtl), typeid(CPtrC463Text), typeid(CPtrC463MltRotate),
         typeid(CPtrC463MltPageMode)},
        {u"QV-C46IVM", typeid(CPtrC464MltCtl), typeid(CPtrC464MltText), typeid(CPtrC464MltRotate),
         typeid(CPtrC464MltPageMode)},
        {u"QV-C46III", typeid(CPtrC463Ctl), typeid(CPtrText), typeid(CPtrRotate), typeid(CPtrPageMode)},
        {u"QV-C46IV", typeid(CPtrC464Ctl), typeid(CPtrText), typeid(CPtrRotate), typeid(CPtrPageMode)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(plat::encode(CP_ACP, row.name));
        SetDeviceText(u"DeviceName", row.name);
        auto made = MakeFromCascade(u"QV-C46III", row.name, row.control, 0);
        ASSERT_NE(made, nullptr);
        auto& c = static_cast<CPtrCommonCtl&>(*made);
        // These three stop the test before the pointers are dereferenced; an EXPECT would go on
        // and crash on a missing part.
        ASSERT_NE(c.TextPart(), nullptr);
        ASSERT_NE(c.ReceiptRotatePart(), nullptr);
        ASSERT_NE(c.ReceiptPageModePart(), nullptr);
        const CPtrText& text = *c.TextPart();
        const CPtrRotate& rotate = *c.ReceiptRotatePart();
        const CPtrPageMode& page = *c.ReceiptPageModePart();
        EXPECT_EQ(typeid(text), row.text);
        EXPECT_EQ(typeid(rotate), row.rotate);
        EXPECT_EQ(typeid(page), row.page);
        // Compares addresses, not types. The holder is a pointer to the control's text pointer, so
        // the rotation and page parts must reach the very same text object; a second object of the
        // right class would pass the type checks above and fail here.
        EXPECT_EQ(*rotate.TextHolder(), &text);
        EXPECT_EQ(*page.TextHolder(), &text);
        made->ExitClass();
    }
}

// The power-on notification written by each generation: C463 asks the width where a station reads
// it (a 58 mm printer keeps its setting), C463X writes 80 mm without asking.
TEST_F(C46xControlTest, TheClaimBytesInOrder)
{
    struct Row {
        int line;
        const char16_t* name;
        std::string paperReply;
        std::vector<std::string> writes;
        RecordFields record;   // the setting write's control and option fields
        const char* source;
    };
    // In the first row the printer answers that the notification is off, so a record has to be
    // written; before that the width is asked, because the record carries it too. The record
    // restarts the printer, which loses its settings: the width is asked again by the settings
    // step and the initialisation is sent a second time. The C463X row has neither width request,
    // which leaves four writes instead of six.
    const Row rows[] = {
        {__LINE__, u"QV-C46III", kReplyOff,
         {kCommonInitialise, kNotifyRequest, kPaperRequest, settingWrite('B'), kPaperRequest, kCommonInitialise},
         kSettingWrite, "C463, notification off, 80 mm: record B, the restart, the width, initialise again"},
        {__LINE__, u"QV-C46III", kReplyOn,
         {kCommonInitialise, kNotifyRequest, kPaperRequest, settingWrite('C'), kPaperRequest, kCommonInitialise},
         kSettingWrite, "C463 on 58 mm: record C, the printer keeps its width"},
        {__LINE__, u"QV-C46IIIX", kReplyOn,
         {kCommonInitialise, kNotifyRequest, settingWrite('B'), kCommonInitialise},
         kSettingWrite, "C463X: no station reads its width, 80 mm without asking"},
        {__LINE__, u"QV-C46II", kReplyOn,
         {kCommonInitialise, kNotifyRequest, kPaperRequest, settingWrite('C'), kPaperRequest, kCommonInitialise},
         kC462Record, "C462 asks the width too, its own record"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        SetDeviceText(u"DeviceName", row.name);
        // A 58 mm printer is configured so: the width write then leaves it.
        SetDeviceValue(u"OptionPaperIndex", row.paperReply == kReplyOn ? 1 : 0);
        iocore::fake::setStateItem(6, -1, 1);
        // Item 5 lets the wait for the restart after a setting record end. The row without it in
        // TheClaimsFailures gets 106/10019 instead of a finished claim.
        iocore::fake::setStateItem(5, -1, 1);
        // RecordingPort is a template over the control class, so the class has to be chosen here
        // in code and not by a type in the row. The base pointer lets the rest of the loop treat
        // the three alike.
        CPtrCompactCtl* c = nullptr;
        if (std::u16string(row.name) == u"QV-C46IIIX")
            c = &Make<RecordingPort<CPtrC463XCtl>>();
        else if (std::u16string(row.name) == u"QV-C46II")
            c = &Make<RecordingPort<CPtrC462Ctl>>();
        else
            c = &Make<RecordingPort<CPtrC463Ctl>>();
        // The expected number is read from the control's store, so it has to follow Make. The
        // identity check then meets the firmware that the model itself names.
        info.firmware = Get(pid::FirmwareVersion);
        // The notification is reported off in every row. That is what makes each claim write a
        // setting record at all; the paper reply then decides which one.
        fake->script(str({0x1D, 0x49, 0x71}), kReplyOff, true);
        fake->script(str({0x1D, 0x49, 0x70}), row.paperReply, true);
        // Both logs are emptied immediately before the claim. They must start together, because a
        // position found in one is used to index the other below.
        clearHandedRecords();
        iocore::fake::clearOutputCalls();
        const Claimed claimed = Claim(*c);
        EXPECT_EQ(claimed.failedStep, "") << claimed.result << " / " << claimed.ext;
        const auto w = ClaimWrites();
        // The sizes are asserted first since the loop indexes both lists by i; a claim with fewer
        // writes would read beyond the end of the expected ones or skip a missing one.
        ASSERT_EQ(w.size(), row.writes.size());
        for (size_t i = 0; i < w.size(); ++i) EXPECT_EQ(w[i], row.writes[i]) << "write " << i;
        // The setting write: its record's fields at the port part, the port held for it.
        const std::string record =
            *std::find_if(row.writes.begin(), row.writes.end(), [](const std::string& one) {
                // The iterator is dereferenced at once, so each row needs a 'B' or 'C' write among
                // its expected writes.
                return one == settingWrite('B') || one == settingWrite('C');
            });
        const auto handed = handedRecords();
        const size_t at = handedWith(handed, record);
        ASSERT_LT(at, handed.size());
        EXPECT_EQ(handed[at].control, row.record.control);
        EXPECT_EQ(handed[at].options, row.record.options);
        const auto calls = iocore::fake::outputCalls();
        // Equal sizes are what allows the position of the record in handed to be used for the
        // core's calls as well.
        ASSERT_EQ(calls.size(), handed.size()) << "one core output for each record";
        EXPECT_TRUE(calls[at].exclusive) << "the setting write holds the port";
        Reset();
    }
}

// The claim of a QV-C46III with its own information part: after the second initialisation the
// identity requests, the five texts GS I 0x41 to 0x45 in one write (GS I 0x70 is no text of the
// family), and the replies make the identity check pass.
TEST_F(C46xControlTest, TheClaimAsksTheInformationOfTheRealPart)
{
    SetDeviceText(u"DeviceName", u"QV-C46III");
    SetDeviceValue(u"OptionPaperIndex", 0);
    iocore::fake::setStateItem(6, -1, 1);
    iocore::fake::setStateItem(5, -1, 1);
    auto& c = Make<RecordingPort<CPtrC463Ctl>>();
    // Takes the fixture's FixedInfo away, so the control has to fall back on the information part
    // of its own class. The cast below proves that it did; otherwise the claim could pass without
    // one identity request.
    c.SetPrinterInfo(nullptr);
    ASSERT_NE(dynamic_cast<CPtrC462Info*>(c.PrinterInfo()), nullptr);
    fake->script(str({0x1D, 0x49, 0x71}), kReplyOff, true);
    fake->script(str({0x1D, 0x49, 0x70}), kReplyOff, true);
    // GS I 1, 2 and 3 go out in one write, so one reply carries their three single bytes: the
    // model, 0x02 and the firmware. The script is found by the first of the requests.
    fake->script(str({0x1D, 0x49, 0x01}),
                 str({static_cast<int>(CPtrC462Property::kModelId), 0x02,
                      static_cast<int>(Get(pid::FirmwareVersion))}),
                 true);
    fake->script(str({0x1D, 0x49, 0x04}), str({0x00}), true);
    // The length is given because the NULs would otherwise end the text at the first one. It
    // counts header, characters and NUL of the five replies: 6 + 7 + 11 + 7 + 16 = 47. A changed
    // text needs a new sum.
    fake->script(str({0x1D, 0x49, 0x41}),
                 std::string("_1.00\0_TALVO\0_QV-C46III\0_S0001\0_KANJI JAPANESE\0", 47), true);
    const Claimed claimed = Claim(c);
    EXPECT_EQ(claimed.failedStep, "") << claimed.result << " / " << claimed.ext;
    const std::string texts = kSelect +
        str({0x1D, 0x49, 0x41, 0x1D, 0x49, 0x42, 0x1D, 0x49, 0x43, 0x1D, 0x49, 0x44, 0x1D, 0x49, 0x45});
    const auto w = ClaimWrites();
    const std::vector<std::string> expected = {
        kCommonInitialise, kNotifyRequest, kPaperRequest, settingWrite('B'), kPaperRequest, kCommonInitialise,
        kSelect + str({0x1D, 0x49, 0x01, 0x1D, 0x49, 0x02, 0x1D, 0x49, 0x03}),
        kSelect + str({0x1D, 0x49, 0x04}), texts};
    ASSERT_GE(w.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(w[i], expected[i]) << "write " << i;
    for (size_t i = expected.size(); i < w.size(); ++i)
        EXPECT_EQ(w[i].find(str({0x1D, 0x49})), std::string::npos) << "no further information request: " << i;
    std::string maker, font;
    // The stored texts come without the leading '_' and the closing NUL of the reply. The maker
    // has to be exact, as the identity check refuses even a blank after it.
    EXPECT_EQ(c.PrinterInfo()->GetInfoString(10, maker), OPOS_SUCCESS);
    EXPECT_EQ(maker, "TALVO");
    EXPECT_EQ(c.PrinterInfo()->GetInfoString(13, font), OPOS_SUCCESS);
    EXPECT_EQ(font, "KANJI JAPANESE");
}

// A 58 mm printer configured for 80 mm paper is set to 80 mm: the receipt's record stays wide. With
// OptionPaperInvariable bit 0x1 the printer keeps its width and the record follows it.
TEST_F(C46xControlTest, ThePaperRecordFollowsThePrinterOnlyWhenItsWidthStays)
{
    struct Row {
        LONG invariable;   // -1 absent
        size_t writes;     // the claim's writes before the set-up sequence
        LONG lineWidth;    // the receipt's paper record after the claim, in dots
    };
    // With the option absent the five writes are the initialisation, the notification request, the
    // width request, the width write and the second initialisation, and the record keeps 512 dots.
    // With 1 the last two fall away, leaving three, and the record goes down to 360 dots.
    for (const Row& row : {Row{-1, 5, 512}, Row{1, 3, 360}}) {
        SCOPED_TRACE(row.invariable);
        // Absent is a case of its own and not the same as 0, so the value is deleted; an option of
        // a former pass would otherwise still count.
        if (row.invariable == -1)
            DeleteDeviceValue(u"OptionPaperInvariable");
        else
            SetDeviceValue(u"OptionPaperInvariable", static_cast<DWORD>(row.invariable));
        SetDeviceValue(u"OptionPaperIndex", 0);
        iocore::fake::setStateItem(6, -1, 1);
        iocore::fake::setStateItem(5, -1, 1);
        CPtrC463Ctl& c = Make<CPtrC463Ctl>();
        info.firmware = Get(pid::FirmwareVersion);
        // The notification is already on, so no setting record is written and the width is the one
        // thing that can cause a rewrite and a restart.
        fake->script(str({0x1D, 0x49, 0x71}), kReplyOn, true);
        fake->script(str({0x1D, 0x49, 0x70}), kReplyOn, true);
        const Claimed claimed = Claim(c);
        EXPECT_EQ(claimed.failedStep, "") << claimed.result << " / " << claimed.ext;
        EXPECT_EQ(ClaimWrites().size(), row.writes) << "with the width write and the second initialisation";
        EXPECT_EQ(Get(stid::LineWidthMax, 0), row.lineWidth);
        Reset();
    }
    DeleteDeviceValue(u"OptionPaperInvariable");
}

TEST_F(C46xControlTest, TheC464ClaimReportsEveryRewrite)
{
    struct Row {
        int line;
        // The information reply is '_' and then digits of four bits each, lowest first, in the low
        // half of each character. "_@@L@" has 'L' = 0x4C in third place, so 0xC moved up by 8 bits
        // gives 0xC00; "_@@@@" gives 0. The closing NUL is added where the reply is scripted.
        std::string notifyReply, infoReply;
        LONG option;
        std::vector<std::string> writes;
        LONG capRec2Color;
        const char* source;
        // Last and with a default, so that a row names it just when the printer reports another
        // value than 257.
        std::string typeReply = kPaperTypeReply;
    };
    // In the fourth row the printer reports 257 while the missing option asks for single-colour
    // paper, so the builder writes n 0. The bytes 0x01, 0x00 after 0x74 are 1 + 256 * 0 = 1, and
    // the restart that follows needs the second initialisation. In the last row the printer
    // already reports 1, which is what option 0 asks for, and no write follows.
    const Row rows[] = {
        {__LINE__, kReplyOff, "_@@L@", 1,
         {std::string(64, '\0') + kInitialise, kNotifyRequest, kPaperRequest, settingWrite('B'), kPaperRequest,
          kInfoBitsRequest, std::string(64, '\0') + kInitialise},
         0, "only the power-on notification rewritten: the printer restarted, initialised again"},
        {__LINE__, kReplyOn, "_@@L@", 1,
         {std::string(64, '\0') + kInitialise, kNotifyRequest, kPaperRequest, kInfoBitsRequest},
         0, "bits 0xC00: no custom value traffic, single-colour values whatever the option"},
        {__LINE__, kReplyOn, "_@@@@", 1,
         {std::string(64, '\0') + kInitialise, kNotifyRequest, kPaperRequest, kInfoBitsRequest,
          kPaperTypeRequest},
         1, "two-colour paper as configured: nothing written"},
        {__LINE__, kReplyOn, "_@@@@", -1,
         {std::string(64, '\0') + kInitialise, kNotifyRequest, kPaperRequest, kInfoBitsRequest,
          kPaperTypeRequest,
          kSelect + str({0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E, 0x1D, 0x28, 0x45, 0x04, 0x00, 0x05,
                         0x74, 0x01, 0x00, 0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 0x4F, 0x55, 0x54}),
          std::string(64, '\0') + kInitialise},
         0, "a two-colour printer, no OptionPaperType: customize value 116 := 1, the restart, again"},
        {__LINE__, kReplyOn, "_@@@@", 0,
         {std::string(64, '\0') + kInitialise, kNotifyRequest, kPaperRequest, kInfoBitsRequest,
          kPaperTypeRequest},
         0, "plain paper (value 1, a reply shorter than \"257\") as configured: nothing written",
         std::string("7'116\x1F") + "1" + std::string(1, '\0')},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        SetDeviceText(u"DeviceName", u"QV-C46IV");
        if (row.option == -1)
            DeleteDeviceValue(u"OptionPaperType");
        else
            SetDeviceValue(u"OptionPaperType", static_cast<DWORD>(row.option));
        iocore::fake::setStateItem(6, -1, 1);
        iocore::fake::setStateItem(5, -1, 1);
        CPtrC464Ctl& c = Make<CPtrC464Ctl>();
        info.firmware = Get(pid::FirmwareVersion);
        // Bit 0x200 is the paper-type setting that the C464 builder looks for; without it the
        // request and the write of value 116 are empty. The bit is added to the ones the store
        // holds, after Make has filled the store and before the claim reads it.
        c.GetProperty()->SetPropertyNumber(stid::Paper, Get(stid::Paper, 0) | 0x200, 0, 1);
        fake->script(str({0x1D, 0x49, 0x71}), row.notifyReply, true);
        fake->script(str({0x1D, 0x49, 0x70}), kReplyOff, true);
        fake->script(str({0x1D, 0x49, 0x6F}), row.infoReply + std::string(1, '\0'), true);
        // Scripted in every row, the ones with bits 0xC00 included. There the expected writes
        // prove that the request is not sent, although an answer would be waiting.
        fake->script(str({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x74}), row.typeReply, true);
        const Claimed claimed = Claim(c);
        EXPECT_EQ(claimed.failedStep, "") << claimed.result << " / " << claimed.ext;
        const auto w = ClaimWrites();
        ASSERT_EQ(w.size(), row.writes.size());
        for (size_t i = 0; i < w.size(); ++i) EXPECT_EQ(w[i], row.writes[i]) << "write " << i;
        EXPECT_EQ(Get(8515, 0), row.capRec2Color);
        // The option is removed before Reset so that no later control opens with it.
        DeleteDeviceValue(u"OptionPaperType");
        Reset();
    }
}

TEST_F(C46xControlTest, TheC464PaperTypeAtOpen)
{
    struct Row {
        LONG option;   // -1 absent
        LONG capRec2Color, pageMax, bitmap;
    };
    // Two-colour paper halves the page length, 1662 / 2 = 831, and adds bit 0x100 to the bitmap
    // flags, 1914 - 1658 = 256. Absent and 0 give the same values.
    for (const Row& row : {Row{-1, 0, 1662, 1658}, Row{0, 0, 1662, 1658}, Row{1, 1, 831, 1914}}) {
        SCOPED_TRACE(row.option);
        if (row.option == -1)
            DeleteDeviceValue(u"OptionPaperType");
        else
            SetDeviceValue(u"OptionPaperType", static_cast<DWORD>(row.option));
        // There is no claim and no reply here: the values come from the option alone and hold
        // until a claim has asked the printer for its paper type.
        Make<CPtrC464Ctl>();
        EXPECT_EQ(Get(8515, 0), row.capRec2Color);
        EXPECT_EQ(Get(stid::PageMax, 0), row.pageMax);
        EXPECT_EQ(Get(stid::Bitmap, 0), row.bitmap);
        Reset();
    }
    DeleteDeviceValue(u"OptionPaperType");
}

TEST_F(C46xControlTest, TheClaimsFailures)
{
    struct Row {
        int line;
        std::string notifyReply, infoBits;   // "" no reply
        bool restarts;
        const char* maker;
        bool c464;
        const char* failedStep;
        LONG result, ext;
        const char* source;
    };
    // Each row breaks one thing and leaves the rest good. The first three run on a C463, where the
    // failure comes from the settings step or from the identity check after it. In the second row
    // the notification is already on, so the claim gets past the settings and fails at the maker.
    const Row rows[] = {
        {__LINE__, str({0x5F, 0x00}), "", true, "TALVO", false, "CheckDeviceSettings", OPOS_E_ILLEGAL,
         OPOS_EX_NO_REPLY, "a two-byte reply to GS I q: 106/10007"},
        {__LINE__, kReplyOn, "", true, "TALVO ", false, "VerifyDevice", OPOS_E_ILLEGAL, OPOS_EX_WRONG_PRINTER,
         "the maker followed by a blank: 106/10003"},
        {__LINE__, kReplyOff, "", false, "TALVO", false, "CheckDeviceSettings", OPOS_E_ILLEGAL,
         OPOS_EX_NOT_READY, "no restart: 106/10019"},
        {__LINE__, kReplyOn, "_@@@@@", true, "TALVO", true, "CheckDeviceSettings", OPOS_E_ILLEGAL,
         OPOS_EX_WRONG_PRINTER, "C464: a four-byte GS I 0x6F reply (10007) is 10003 from the settings step"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        iocore::fake::setStateItem(6, -1, 1);
        // The third row leaves item 5 unset. Its notification is off, so a record is written and
        // the wait for the restart that follows runs out with 10019.
        if (row.restarts) iocore::fake::setStateItem(5, -1, 1);
        info.maker = row.maker;
        // Both arms are cast to the common base because a conditional expression needs one type
        // for its two results, and neither control class converts to the other.
        CPtrCompactCtl& c = row.c464 ? static_cast<CPtrCompactCtl&>(Make<CPtrC464Ctl>())
                                     : static_cast<CPtrCompactCtl&>(Make<CPtrC463Ctl>());
        info.firmware = Get(pid::FirmwareVersion);
        // Without the paper-type bit a C464 claim has no paper type to read, and the short
        // information reply would not be met in the settings step.
        if (row.c464) c.GetProperty()->SetPropertyNumber(stid::Paper, Get(stid::Paper, 0) | 0x200, 0, 1);
        fake->script(str({0x1D, 0x49, 0x71}), row.notifyReply, true);
        fake->script(str({0x1D, 0x49, 0x70}), kReplyOff, true);
        // A text in infoBits only turns this script on; the reply itself is the fixed one below.
        if (!row.infoBits.empty()) {
            // Four bytes: the header and three digits.
            fake->script(str({0x1D, 0x49, 0x6F}), str({0x5F, '@', '@', '@'}), true);
        }
        const Claimed claimed = Claim(c);
        EXPECT_EQ(claimed.failedStep, row.failedStep);
        EXPECT_EQ(claimed.result, row.result);
        EXPECT_EQ(claimed.ext, row.ext);
        Reset();
    }
}

TEST_F(C46xControlTest, FirmwareNoticesOfTheC462Models)
{
    struct Row {
        const char16_t* name;
        LONG firmware;
        bool notice;
    };
    // 67 and 70 both bring the notice for QV-C46II and 68 does not, so neither a plain "older
    // than" nor a plain "newer than" test would satisfy these rows. The same 68 brings it on the R
    // model.
    const Row rows[] = {
        {u"QV-C46II", 68, false},   // below 69, but ID 68 is taken quietly
        {u"QV-C46II", 67, true},
        {u"QV-C46II", 70, true},
        {u"QV-C46IIR", 68, true},   // below 71: the R models know no exception
        {u"QV-C46IIR", 71, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << plat::encode(CP_ACP, row.name) << " firmware " << row.firmware);
        // Every row makes a CPtrC462Ctl, so the name does not choose the class here. It is put
        // directly into the service object's properties, where the firmware check can tell an R
        // model from the others.
        soProperty.SetPropertyString(pid::DeviceName, row.name);
        plat::ui::answerMessageBoxesByDefault();
        iocore::fake::setStateItem(6, -1, 1);
        CPtrC462Ctl& c = Make<CPtrC462Ctl>();
        info.firmware = row.firmware;
        info.font = "";
        // The list may hold boxes of earlier rows, so the count before the call is kept and just
        // the growth is judged.
        const size_t before = plat::ui::messageBoxes().size();
        LONG model = 0, ext = 0;
        auto [r, ms] = Drive([&] { return c.VerifyDevice(&model, &ext); });
        // The notice informs and does not refuse: the result is success in the rows with a box as
        // well. model comes back as -1 although it started at 0, as these parts choose no other
        // model.
        EXPECT_EQ(r, OPOS_SUCCESS);
        EXPECT_EQ(model, -1);
        EXPECT_EQ(plat::ui::messageBoxes().size() > before, row.notice);
        Reset();
    }
}

TEST_F(C46xControlTest, FontNamesToCodePages)
{
    // A mark that the selection itself does not write, since the rows expect 0 or 1 from it. A
    // property that still reads 7 was left untouched, which a preset of 0 could not show.
    constexpr LONG kUnchanged = 7;
    struct Row {
        const char* font;
        LONG c463, c463Mlt, gb18030;
    };
    // The generations part at "CHINA GB18030": the single-byte C463 has no page for it and takes
    // 932, the multilingual one takes 936 and sets the flag to 1. "CHINA GB2312" gives the same
    // page 936 but flag 0, so the flag is what separates the two. An unknown name ends at 932 on
    // both.
    const Row rows[] = {
        {"KANJI JAPANESE", 932, 932, kUnchanged}, {"CHINA GB2312", 936, 936, 0}, {"CHINA GB18030", 932, 936, 1},
        {"TAIWAN BIG-5", 950, 950, kUnchanged},   {"THAI 3 PASS", 874, 874, kUnchanged},
        {"OTHER", 932, 932, kUnchanged},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.font);
        // New stores for each row, so pages holds the result of one selection and no preset
        // survives from the row before.
        RecordingProperty single, multi;
        multi.SetPropertyNumber(pid::Gb18030, kUnchanged, -1, 1);
        multi.SetPropertyNumber(pid::SingleByteMultilingual, kUnchanged, -1, 1);
        Probe<CPtrC463Ctl> c463(&soProperty, &serviceEvents, &single);
        Probe<CPtrC463MltCtl> c463Mlt(&soProperty, &serviceEvents, &multi);
        c463.SelectMultilingualCodePage(row.font);
        c463Mlt.SelectMultilingualCodePage(row.font);
        // The whole vector is compared, so the page must be replaced exactly once; a correct page
        // set after a wrong one would fail.
        EXPECT_EQ(single.pages, std::vector<LONG>{row.c463});
        EXPECT_EQ(multi.pages, std::vector<LONG>{row.c463Mlt});
        EXPECT_EQ(multi.GetPropertyNumber(pid::Gb18030, -1, 1), row.gb18030);
        EXPECT_EQ(multi.GetPropertyNumber(pid::SingleByteMultilingual, -1, 1), 0)
            << "C463Mlt clears it for any name";
    }
}

TEST_F(C46xControlTest, AnEmptyFontOptionStoresGb18030)
{
    SetDeviceText(u"DeviceName", u"QV-C46IVM");
    CPtrC464MltCtl& c = Make<CPtrC464MltCtl>();
    // Read straight after Make: the name is in the store from the opening on and needs neither a
    // claim nor a reply from the printer.
    EXPECT_EQ(c.GetProperty()->GetPropertyString(pid::MultilingualFontName, -1, 1), u"CHINA GB18030");
}

TEST_F(C46xControlTest, DirectIo1400)
{
    SetDeviceText(u"DeviceName", u"QV-C46IVM");
    CPtrC464MltCtl& c = Make<CPtrC464MltCtl>();
    // The calls below pass the checks of the command one after another, each step removing the
    // obstacle of the one before. Their order matters: mode 2 on an unclaimed device must report
    // the mode and not the missing claim.
    LONG data = 2, ext = 0;
    BSTR text = nullptr;
    EXPECT_EQ(c.DirectIO(1400, &data, &text, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, 300002) << "a mode other than 0 or 1";
    data = 1;
    EXPECT_EQ(c.DirectIO(1400, &data, &text, &ext), OPOS_E_NOTCLAIMED);
    // Claim and enabling are written directly into the store, so no port traffic takes place and
    // the device still counts as not initialised. That makes the next refusal the one for the
    // initialisation.
    c.GetProperty()->SetPropertyNumber(PIDX_Claimed, 1, -1, 1);
    c.GetProperty()->SetPropertyNumber(PIDX_DeviceEnabled, 1, -1, 1);
    EXPECT_EQ(c.DirectIO(1400, &data, &text, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NOT_READY) << "not initialised";
    c.StatePart()->EnableInitialized();
    // An allowed device is refused once the model offers no alternate font. The flag is set back
    // to 1 afterwards, as it would otherwise stop the last call as well.
    c.GetProperty()->SetPropertyNumber(pid::ThaiAllowed, 0, -1, 1);
    EXPECT_EQ(c.DirectIO(1400, &data, &text, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, 10006) << "no alternate font";
    c.GetProperty()->SetPropertyNumber(pid::ThaiAllowed, 1, -1, 1);
    c.GetProperty()->SetPropertyNumber(pid::ThaiOnePass, 1, -1, 1);
    EXPECT_EQ(c.DirectIO(1400, &data, &text, &ext), OPOS_SUCCESS);
    // The stored 1 is what the multilingual builder reads in MakeFontSelect: from here on fonts 0
    // and 1 are selected with 97 and 98 instead of 0 and 1.
    EXPECT_EQ(c.GetProperty()->GetPropertyNumber(pid::OnePassThai, -1, 1), 1);
}

TEST_F(C46xControlTest, TackpadAssumesLinerFreePaperUntilTheFirstClaim)
{
    SetDeviceText(u"DeviceName", u"QV-C46IVTackpad");
    iocore::fake::setStateItem(6, -1, 1);
    CPtrC464TackpadCtl& c = Make<CPtrC464TackpadCtl>();
    // Checked before the claim, when no printer has answered yet. The two properties are
    // opposites: one is 0 while the liner-free flag is 1, and the claim at the end turns both
    // round.
    EXPECT_EQ(Get(8525, 0), 0) << "no OptionPaperType: liner-free";
    EXPECT_EQ(Get(stid::LinerFreePaper, 0), 1);
    info.firmware = Get(pid::FirmwareVersion);
    fake->script(str({0x1D, 0x49, 0x71}), kReplyOn, true);
    fake->script(str({0x1D, 0x49, 0x70}), kReplyOff, true);
    // 'D' is 0x44, so the third digit is 4 and the bits are 0x400. Liner-free paper needs 0x400
    // and 0x800 together, 0xC00, so this reply makes the claim correct the value assumed at the
    // opening.
    fake->script(str({0x1D, 0x49, 0x6F}), std::string("_@@D@") + std::string(1, '\0'), true);
    const Claimed claimed = Claim(c);
    EXPECT_EQ(claimed.failedStep, "");
    EXPECT_EQ(Get(8525, 0), 1) << "one of the bits only: plain paper";
    EXPECT_EQ(Get(stid::LinerFreePaper, 0), 0);
}

}   // namespace posprinter::testing

namespace posprinter::testing {

using printerkit::testing::OneDownloadImage;

// What the recovery runs again: the C463 generation's initialisation sends the registered bitmaps,
// the C464 generation's does not.
TEST_F(C46xControlTest, TheRecoveryInitialisationAndTheRegisteredBitmaps)
{
    // Declared outside the loop, so it outlives both controls, which hold just its address.
    OneDownloadImage images;
    for (bool c464 : {false, true}) {
        SCOPED_TRACE(c464 ? "C464" : "C463");
        iocore::fake::setStateItem(6, -1, 1);
        CPtrCompactCtl& c = c464 ? static_cast<CPtrCompactCtl&>(Make<CPtrC464Ctl>())
                                 : static_cast<CPtrCompactCtl&>(Make<CPtrC463Ctl>());
        c.SetStoredImages(&images);
        info.firmware = Get(pid::FirmwareVersion);
        fake->script(str({0x1D, 0x49, 0x71}), kReplyOn, true);
        fake->script(str({0x1D, 0x49, 0x70}), kReplyOff, true);
        // The bits 0xC00 mark the paper type as fixed, so the C464 claim neither asks nor writes
        // value 116. The C463 does not send this request and its script stays unused.
        fake->script(str({0x1D, 0x49, 0x6F}), std::string("_@@L@") + std::string(1, '\0'), true);
        EXPECT_EQ(Claim(c).failedStep, "");
        // The claim initialises too and may send the images itself. Its writes are discarded so
        // that the search below sees those of the recovery alone.
        fake->clearWrites();
        LONG ext = 0;
        auto [r, ms] = Drive([&] { return c.InitializeDevice(&ext); });
        EXPECT_EQ(r, OPOS_SUCCESS);
        const auto w = fake->writes();
        bool sent = false;
        // The marker is the text the test image puts into its download command. It may lie
        // anywhere in any write, so every write is searched and one hit is enough.
        for (const std::string& one : w) sent |= one.find("GS * image") != std::string::npos;
        EXPECT_EQ(sent, !c464);
        // The control gives up the image list before Reset takes the control away.
        c.SetStoredImages(nullptr);
        Reset();
    }
}

// The power-on notification write as the device core sees it: C462 sends its record with (-1, -2,
// 1, 8, -1, 0, 0x10, 0), no error or condition check before it; R274, C463 and C463X with the
// setting-write values (0x208, 0x310), both checks asked. R274 takes narrow paper
// only from a reply holding the one character '1' after its first byte; C462 reads byte 1 whatever
// the reply's length.
TEST_F(C46xControlTest, TheC462GenerationsNotificationWrite)
{
    struct Row {
        int line;
        const char16_t* name;
        std::string paperReply;
        LONG result, ext;
        std::vector<std::string> writes;
        bool recordChecked;
        RecordFields record;   // the setting record's control and option fields
        const char* source;
    };
    // Two characters between header and NUL tell the two ways of reading apart: byte 1 is '1',
    // which the C462 takes as 58 mm, while the R274 wants a single '1' and takes this reply as
    // wide.
    const std::string twoCharacters = str({0x5F, '1', '1', 0x00});
    // ext starts at 0 and comes back as 1 from each successful write. In the rows with a two-byte
    // reply the expected list ends with the query: the width is unknown, so no record may be
    // written and the printer keeps its setting.
    const Row rows[] = {
        {__LINE__, u"QV-C46II", kReplyOn, OPOS_SUCCESS, 1, {kPaperRequest, settingWrite('C')}, false,
         kC462Record, "C462: 58 mm, the record without the state checks"},
        {__LINE__, u"QV-C46II", kReplyOff, OPOS_SUCCESS, 1, {kPaperRequest, settingWrite('B')}, false,
         kC462Record, "C462: 80 mm"},
        {__LINE__, u"QV-C46II", twoCharacters, OPOS_SUCCESS, 1, {kPaperRequest, settingWrite('C')}, false,
         kC462Record, "C462: byte 1 '1' of a longer reply: 58 mm"},
        {__LINE__, u"QV-C46II", str({0x5F, '0', '1', 0x00}), OPOS_SUCCESS, 1, {kPaperRequest, settingWrite('B')},
         false, kC462Record, "C462: byte 1 '0' of a longer reply: 80 mm"},
        {__LINE__, u"QV-C46II", str({0x5F, 0x00}), OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY, {kPaperRequest}, false,
         kC462Record, "C462: a reply without byte 1 is no answer"},
        {__LINE__, u"QV-C46IIRM-274", kReplyOn, OPOS_SUCCESS, 1, {kPaperRequest, settingWrite('C')}, true,
         kSettingWrite, "R274: the one character '1': 58 mm, the record with the state checks"},
        {__LINE__, u"QV-C46IIRM-274", twoCharacters, OPOS_SUCCESS, 1, {kPaperRequest, settingWrite('B')}, true,
         kSettingWrite, "R274: two characters after byte 0 mean wide"},
        {__LINE__, u"QV-C46IIRM-274", str({0x5F, 0x00}), OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY, {kPaperRequest}, true,
         kSettingWrite, "R274: a two-byte reply is no answer"},
        {__LINE__, u"QV-C46III", kReplyOn, OPOS_SUCCESS, 1, {kPaperRequest, settingWrite('C')}, true,
         kSettingWrite, "C463: the setting-write values (0x310)"},
        {__LINE__, u"QV-C46IIIX", kReplyOn, OPOS_SUCCESS, 1, {settingWrite('B')}, true, kSettingWrite,
         "C463X: 80 mm without asking, 0x310"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        SetDeviceText(u"DeviceName", row.name);
        iocore::fake::setStateItem(6, -1, 1);
        iocore::fake::setStateItem(5, -1, 1);
        const std::u16string name = row.name;
        // The chain ends with the R274 control for any name not compared before it, so a row for a
        // further model needs its own arm here.
        CPtrCompactCtl& c = name == u"QV-C46II"
            ? static_cast<CPtrCompactCtl&>(Make<RecordingPort<CPtrC462Ctl>>())
            : name == u"QV-C46III"  ? static_cast<CPtrCompactCtl&>(Make<RecordingPort<CPtrC463Ctl>>())
            : name == u"QV-C46IIIX" ? static_cast<CPtrCompactCtl&>(Make<RecordingPort<CPtrC463XCtl>>())
                                    : static_cast<CPtrCompactCtl&>(Make<RecordingPort<CPtrC462R274JpnCtl>>());
        info.firmware = Get(pid::FirmwareVersion);
        // The claim runs first with the notification on and wide paper, which lets it finish
        // without a setting record. The write under test is then called on its own.
        fake->script(str({0x1D, 0x49, 0x71}), kReplyOn, true);
        fake->script(str({0x1D, 0x49, 0x70}), kReplyOff, true);
        EXPECT_EQ(Claim(c).failedStep, "");
        // Replaces the wide reply of the claim for the same request; from here on the row's reply
        // answers.
        fake->script(str({0x1D, 0x49, 0x70}), row.paperReply, true);
        fake->clearWrites();
        iocore::fake::clearOutputCalls();
        // Writes, core calls and handed records are all emptied at this point, because the checks
        // below index the three by the same position.
        clearHandedRecords();
        LONG ext = 0;
        auto [r, ms] = Drive([&] { return c.WriteMemorySwitch(&ext); });
        EXPECT_EQ(r, row.result);
        EXPECT_EQ(ext, row.ext);
        EXPECT_EQ(fake->writes(), row.writes);
        const auto calls = iocore::fake::outputCalls();
        // One core call for each expected write. The rows hold a query, a record or both, so the
        // loop tells them apart by their bytes and not by position.
        ASSERT_EQ(calls.size(), row.writes.size());
        for (size_t i = 0; i < calls.size(); ++i) {
            SCOPED_TRACE(i);
            if (row.writes[i] == kPaperRequest) {
                EXPECT_EQ(calls[i].mode, CSoPort::ModeReply) << "the width query waits for its reply";
                EXPECT_FALSE(calls[i].exclusive);
                EXPECT_TRUE(calls[i].checks.ends_with("EC")) << "0x350: " << calls[i].checks;
            } else {
                EXPECT_EQ(calls[i].mode, 0);
                EXPECT_TRUE(calls[i].exclusive) << "the write takes the port";
                // ends_with tests for both checks, the last two letters of the call's list. A
                // false result alone could also mean that one of them was asked, so the unchecked
                // record is searched for a 'C' as well.
                EXPECT_EQ(calls[i].checks.ends_with("EC"), row.recordChecked) << calls[i].checks;
                if (!row.recordChecked) {
                    EXPECT_EQ(calls[i].checks.find('C'), std::string::npos) << "0x10";
                }
            }
        }
        // The fields themselves, as the port part is handed them.
        const auto handed = handedRecords();
        ASSERT_EQ(handed.size(), row.writes.size());
        for (size_t i = 0; i < handed.size(); ++i) {
            SCOPED_TRACE(i);
            // A query has the same fields on every model, so the row states those of its record
            // only.
            const RecordFields expected = row.writes[i] == kPaperRequest ? kQueryRecord : row.record;
            EXPECT_EQ(handed[i].control, expected.control);
            EXPECT_EQ(handed[i].options, expected.options);
        }
        Reset();
    }
}

// CharacterSet on the multilingual C464: refused until the device is enabled (ResultCode the
// state's error, extended 0), refused by the store when its list lacks the value, else stored; the
// port part's settings go stale only while the Thai one-pass mode is on.
TEST_F(C46xControlTest, TheC464MltCharacterSetWrite)
{
    SetDeviceText(u"DeviceName", u"QV-C46IVM");
    CPtrC464MltCtl& c = Make<CPtrC464MltCtl>();
    CPtrBaseProperty& p = *c.GetProperty();
    // Two character sets of the model's list.
    const std::u16string list = p.GetPropertyString(1008001, -1, 1);
    const size_t comma = list.find(u',');
    ASSERT_NE(comma, std::u16string::npos);
    const LONG first = std::stol(plat::encode(CP_ACP, list.substr(0, comma)));
    // The length runs from behind the first comma to the next one: with "437,850,852" the commas
    // are at 3 and 7, and 7 - 3 - 1 = 3 characters are taken. If the list has just two entries the
    // search gives npos, the length becomes huge, and substr stops at the end of the text.
    const LONG second = std::stol(plat::encode(CP_ACP, list.substr(comma + 1, list.find(u',', comma + 1) - comma - 1)));
    // The control is not claimed yet, so this write is refused like the next one. before therefore
    // holds the value of the opening, and the refused writes must leave it.
    c.SetPropertyNumber(pid::CharacterSet, first);
    const LONG before = Get(pid::CharacterSet);
    c.SetPropertyNumber(pid::CharacterSet, second);
    EXPECT_EQ(Get(PIDX_ResultCode), OPOS_E_NOTCLAIMED);
    EXPECT_EQ(Get(PIDX_ResultCodeExtended), 0);
    p.SetPropertyNumber(PIDX_Claimed, 1, -1, 1);
    c.SetPropertyNumber(pid::CharacterSet, second);
    EXPECT_EQ(Get(PIDX_ResultCode), OPOS_E_DISABLED);
    EXPECT_EQ(Get(pid::CharacterSet), before);
    // From here the state no longer stands in the way, and the list of character sets decides
    // alone.
    p.SetPropertyNumber(PIDX_DeviceEnabled, 1, -1, 1);
    CPtrBaseSetting& setting = *c.PortPart()->GetSetting();
    SettingValues sent;
    for (LONG thaiOnePass : {0, 1}) {
        SCOPED_TRACE(thaiOnePass);
        p.SetPropertyNumber(pid::ThaiOnePass, thaiOnePass, -1, 1);
        // Marks the settings as sent anew in each pass, with the first character set among them.
        // Without this the second pass could find them stale from something earlier and prove
        // nothing about the write.
        setting.SetSentSettings(0, 1, 0, first, 0, 0, 0, 30);
        c.SetPropertyNumber(pid::CharacterSet, second);
        EXPECT_EQ(Get(PIDX_ResultCode), OPOS_SUCCESS);
        EXPECT_EQ(Get(pid::CharacterSet), second);
        // GetSentSettings fails once the settings are stale. They must still be readable after the
        // write in the pass with mode 0 and no longer so in the pass with mode 1.
        EXPECT_EQ(setting.GetSentSettings(&sent) != OPOS_SUCCESS, thaiOnePass == 1) << "stale";
        // Back to the first value, so the write in the next pass is a real change again; the check
        // after the refused 4711 also counts on it.
        c.SetPropertyNumber(pid::CharacterSet, first);
    }
    c.SetPropertyNumber(pid::CharacterSet, 4711);
    EXPECT_EQ(Get(PIDX_ResultCode), OPOS_E_ILLEGAL) << "not in the list";
    EXPECT_EQ(Get(pid::CharacterSet), first);
}

}   // namespace posprinter::testing
