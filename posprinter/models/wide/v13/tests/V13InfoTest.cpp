// The label families' information part on a scripted port part: the peeler model (id 77) reads its
// type information GS I 0x21 after the common reads and sets the label-feeding flag from the reply;
// other models do not ask; a reply that does not come is 106 with 10007.
#include "posprinter/models/wide/v13/CPtrV13Info.h"

#include "platform/opos/OposConstants.h"
#include "posprinter/models/wide/v13/V13Ids.h"
#include "printerkit/devcore/tests/PropertyDouble.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/parts/CPtrIO.h"
#include "printerkit/parts/tests/OutputTestKit.h"
#include "printerkit/parts/tests/ScriptedReplies.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

using namespace posprinter;
using namespace plat::opos;

namespace {

// Two upper-case digits per byte with single spaces between, so a logged send compares directly
// with a literal such as "1B 3D 01".
std::string hex(const CStringEx& b)
{
    static const char* d = "0123456789ABCDEF";
    std::string s;
    for (BYTE c : b) {
        if (!s.empty()) s += ' ';
        s += d[c >> 4];
        s += d[c & 15];
    }
    return s;
}

using namespace printerkit::testing;

// A port part that logs the calls and answers each send from a script, in order.
class ScriptedIO : public printerkit::testing::ScriptedReplies {
public:
    // Shares one log with sending(), so the order of prepares and sends can be checked as well as
    // their presence.
    void PrepareReply(LONG kind, LONG count) override
    {
        log.push_back("prepare " + std::to_string(kind) + " " + std::to_string(count));
    }
    LONG IOCtl(DWORD, const char16_t*, DWORD, void*, DWORD, DWORD*) override { return 0; }

    std::vector<std::string> log;

private:
    void sending(const CStringEx& data) override { log.push_back("send " + hex(data)); }
};

class V13InfoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        property.SetPropertyNumber(pid::InfoKind, 1, -1, 1);
        property.SetPropertyNumber(v13id::TypeInformation, -5, -1, 1);
    }
    printerkit::testing::PropertyDouble property;
    // The parts below receive the address of this pointer, not the property itself. Members are
    // initialised in declaration order, so the pointer is set before rcmd and info are built on
    // it.
    CPtrBaseProperty* propertyPtr = &property;
    CPtrCommonRcmd rcmd{&propertyPtr};
    CPtrCommonRcmd* rcmdPtr = &rcmd;
    ScriptedIO io;
    CPtrV13Info info{&propertyPtr, &rcmdPtr, &io};
};

// Answers the second send in every row. The type information reply, where a row has one, must
// therefore be third in the script.
const Reply kId4{true, {}, {}, bytes({0x30, 0x41})};

TEST_F(V13InfoTest, ThePeelerModelReadsItsTypeInformation)
{
    struct Row {
        LONG model;
        Reply typeInfo;
        LONG result, ext, flag;
        bool asked;
        const char* why;
    };
    // The flag follows bit 0 of the fifth reply byte: 0x01 gives 1 and 0x00 gives 0. The five-byte
    // row has 0x01 in that same place and still gives 0, so a reply that ends there does not count
    // as set. Without a reply the flag keeps its earlier value.
    const Row rows[] = {
        {77, Reply{true, {}, {}, bytes({'=', 0x21, 'x', 'x', 0x01, 'y', 0})}, 0, 0, 1, true, "labels to the peeler"},
        {77, Reply{true, {}, {}, bytes({'=', 0x21, 'x', 'x', 0x00, 'y', 0})}, 0, 0, 0, true, "bit 0 clear"},
        {77, Reply{true, {}, {}, bytes({'=', 0x21, 'x', 'x', 0x01})}, 0, 0, 0, true, "five bytes"},
        {77, Reply{false, {}, {}, {}}, OPOS_E_ILLEGAL, 10007, -5, true, "no reply"},
        {64, Reply{}, 0, 0, -5, false, "another model: not asked"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        io.log.clear();
        io.records.clear();
        // -5 is a value no reply produces, so finding it afterwards proves that the flag was not
        // written. It is set again per row because the property outlives the row.
        property.SetPropertyNumber(v13id::TypeInformation, -5, -1, 1);
        io.replies = {Reply{true, {}, {}, bytes({r.model, 0x02, 0x05})}, kId4};
        if (r.asked) io.replies.push_back(r.typeInfo);
        LONG ext = -1;
        EXPECT_EQ(info.ReadPrinterInfo(&ext), r.result);
        EXPECT_EQ(ext, r.ext);
        EXPECT_EQ(property.GetPropertyNumber(v13id::TypeInformation, -1, 1), r.flag);
        const bool asked = !io.log.empty() && std::find(io.log.begin(), io.log.end(), "send 1B 3D 01 1D 49 21") != io.log.end();
        EXPECT_EQ(asked, r.asked);
        if (!asked) continue;
        // The last two entries are the request and then "prepare 0 1", so the "prepare 9 1" looked
        // for below must come earlier. The no-reply row passes here too: the preparation returns
        // to 0 even when the read fails.
        EXPECT_EQ(io.log[io.log.size() - 2], "send 1B 3D 01 1D 49 21");
        EXPECT_EQ(io.log.back(), "prepare 0 1");
        const PTR_DATA_INFO& record = io.records.back();
        EXPECT_EQ(record.Station, -2);
        EXPECT_EQ(record.Control, 0x208);
        EXPECT_EQ(record.Options, 0x350);
        EXPECT_NE(std::find(io.log.begin(), io.log.end(), "prepare 9 1"), io.log.end());
    }
}

}   // namespace
