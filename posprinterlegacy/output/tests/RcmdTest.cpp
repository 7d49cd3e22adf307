// The command builder's rows the receipt uses, under the property values that choose their form.
#include "posprinterlegacy/output/CPtrCommonProperty.h"
#include "posprinterlegacy/output/CPtrCommonRcmd.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace {

using posprinterlegacy::CPtrCommonProperty;
using posprinterlegacy::CPtrCommonRcmd;
using posshared::CStringEx;

// The length goes in explicitly because many commands contain 0x00; it is what lets a trailing
// zero, as in 0x1B 0x64 0x00, count in a comparison.
CStringEx bytes(std::initializer_list<BYTE> b) { return CStringEx(b.begin(), static_cast<int>(b.size())); }

// A station whose greatest line width a model sets (the store's own write of 0x40004 selects a paper).
struct TableStation : posprinterlegacy::CPtrStCommonProperty {
    using posprinterlegacy::CPtrStCommonProperty::CPtrStCommonProperty;
    using posprinterlegacy::CPtrStCommonProperty::AssignNumber;
};

// The store as the open leaves it: every station with its default font.
struct TableStore : CPtrCommonProperty {
    // Runs without a common property object, so what the tests read and write here lives in this
    // store and its stations. InitProperties is called from this constructor's body, where virtual
    // calls already reach the MakeStation below; made from the base constructor it would not get
    // TableStation objects.
    TableStore() : CPtrCommonProperty(nullptr) { InitProperties(u""); }
    void Set(LONG id, LONG value, LONG station)
    {
        // The greatest line width goes straight to the station through the published AssignNumber.
        // The static_cast holds only because MakeStation builds a TableStation for whatever index
        // it gets, and the station must be a real one, not -1 for the printer. Other ids take the
        // store's normal path as internal writes (last argument 1), since an application write to
        // a capability is refused.
        if (id == stid::LineWidthMax)
            static_cast<TableStation*>(Station(station))->AssignNumber(id, value);
        else
            SetPropertyNumber(id, value, station, 1);
    }

protected:
    std::unique_ptr<printerkit::CPtrStCommonProperty> MakeStation(LONG index) override
    {
        // Set casts stations to TableStation without a check, so this must stay the type created
        // here.
        return std::make_unique<TableStation>(index);
    }
};

// The builder is given the address of holder, not the store itself, so a test can point it at
// another store by assigning holder, with no new builder. The member order matters: store must
// exist before holder takes its address, and holder before rcmd takes its own.
struct Builder : ::testing::Test {
    TableStore store;
    printerkit::CPtrBaseProperty* holder = &store;
    CPtrCommonRcmd rcmd{&holder};
};

TEST_F(Builder, ReceiptRows)
{
    EXPECT_EQ(rcmd.GetCommand(0, 0), bytes({0x1B, 0x40}));
    // The feed count is a single byte, so a larger count is spread over several commands: 600 =
    // 255 + 255 + 90, which gives 0xFF, 0xFF and 0x5A. A count of 0 still builds one command,
    // while -1, the value for an argument not given, builds nothing.
    EXPECT_EQ(rcmd.GetCommand(28, 0, 600), bytes({0x1B, 0x64, 0xFF, 0x1B, 0x64, 0xFF, 0x1B, 0x64, 0x5A}));
    EXPECT_EQ(rcmd.GetCommand(28, 0, 0), bytes({0x1B, 0x64, 0x00}));
    EXPECT_TRUE(rcmd.GetCommand(28, 0, -1).empty());
    EXPECT_EQ(rcmd.GetCommand(50, 0), bytes({0x1B, 0x3D, 0x01}));
    EXPECT_EQ(rcmd.GetCommand(110, 0), bytes({0x10, 0x14, 0x08, 0x01, 0x03, 0x14, 0x01, 0x06, 0x02, 0x08}));
    // Station 3 and ids past the table build nothing.
    EXPECT_TRUE(rcmd.GetCommand(0, 3).empty());
    EXPECT_TRUE(rcmd.GetCommand(116, 0).empty());
    EXPECT_TRUE(rcmd.GetCommand(-1, 0).empty());
}

// The inline rows that read the store: nothing without the capability, the bytes with it.
TEST_F(Builder, RowsThatAskTheStore)
{
    // A case is built twice on the same store: first as the store starts, then after its one
    // property is written. The first result must equal "without", the second "with".
    struct Case {
        LONG id, station, a1;
        LONG property, propertyStation, value;   // property 0: nothing set
        std::vector<BYTE> without, with;
    };
    // Arguments are converted on the way to bytes. In row 73, 2500 is divided by 100 to give 25
    // (0x19), and 25600 gives 256, which no longer fits one byte. In row 91, 300 is 0x012C and
    // goes out low byte first, as 0x2C 0x01. Row 111 does not fall silent without its property: it
    // builds a one-line feed, 0x1B 0x64 0x01, instead.
    const Case cases[] = {
        {25, 0, -2, 0x4002D, 0, 0x2, {}, {0x1B, 0x61, 0x01}},
        {26, 0, 100, 0x4002D, 0, 0x1, {}, {}},   // no resolution: nothing either way
        {39, 0, 1, 0x4000A, 0, 1, {}, {0x1D, 0x42, 0x01}},
        {43, 0, -1, 0x4000D, 0, 1, {}, {0x0C}},
        {73, 1, 2500, 8544, 1, 1, {}, {0x1B, 0x66, 0x00, 0x19}},
        {73, 1, 25600, 8544, 1, 1, {}, {}},      // 256: beyond the command
        {77, 1, -1, 8544, 1, 1, {}, {0x10, 0x05, 0x03}},
        {90, 0, -1, 0x80003, 0, 1, {}, {0x1D, 0x63}},
        {91, 0, 300, 0x80003, 0, 1, {}, {0x1D, 0x43, 0x32, 0x2C, 0x01}},
        {92, 0, -1, 8530, 0, 1, {}, {0x1B, 0x6F}},
        {102, 0, 1, 8501, -1, 0, {0x1B, 0x7A, 0x01}, {}},   // the store starts with CapConcurrentJrnRec 1
        {111, 0, 0, 0x10005, -1, 1, {0x1B, 0x64, 0x01}, {0x1D, 0x54, 0x00}},
        {36, 0, 1, 0, 0, 0, {0x1B, 0x21, 0x01}, {0x1B, 0x21, 0x01}},
        {36, 0, 2, 0, 0, 0, {}, {}},
        {104, 0, 13, 0, 0, 0, {0x1B, 0x52, 0x0D}, {0x1B, 0x52, 0x0D}},
        {104, 0, 14, 0, 0, 0, {}, {}},
    };
    for (const Case& c : cases) {
        // A new store per case keeps a property written for one row from enabling the next, which
        // would spoil its "without" build.
        TableStore fresh;
        holder = &fresh;
        EXPECT_EQ(rcmd.GetCommand(c.id, c.station, c.a1), CStringEx(c.without.data(), static_cast<int>(c.without.size())))
            << c.id << " " << c.a1;
        // Property 0 marks rows that depend on their argument alone, so both builds must then
        // agree. The write is internal, as the capabilities cannot be set by the application.
        if (c.property) fresh.SetPropertyNumber(c.property, c.value, c.propertyStation, 1);
        EXPECT_EQ(rcmd.GetCommand(c.id, c.station, c.a1), CStringEx(c.with.data(), static_cast<int>(c.with.size())))
            << c.id << " " << c.a1;
    }
    // The last fresh store went out of scope with the loop, so holder must return to the fixture's
    // store before the builder is used again.
    holder = &store;
    // The left margin by the station's pitch and resolution.
    store.SetPropertyNumber(stid::FunctionFlags, 0x1, 0, 1);
    store.SetPropertyNumber(stid::DpiX, 180, 0, 1);
    store.SetPropertyNumber(stid::BasePitchX, 360, 0, 1);
    // The margin is scaled from the resolution to the base pitch: 200 x 360 / 180 = 400 = 0x0190,
    // sent low byte first. With the same factor 40000 becomes 80000, more than two bytes hold, and
    // nothing is built.
    EXPECT_EQ(rcmd.GetCommand(26, 0, 200), bytes({0x1D, 0x4C, 0x90, 0x01}));
    EXPECT_TRUE(rcmd.GetCommand(26, 0, 40000).empty()) << "beyond 65535";
}

TEST_F(Builder, CutAndProcessIdFollowTheStore)
{
    // No cut form, no completion report: nothing.
    store.SetPropertyNumber(pid::CompletionRequest, 0, -1, 1);
    EXPECT_TRUE(rcmd.GetCommand(93, 0, 90).empty());
    EXPECT_TRUE(rcmd.GetCommand(100, 0, 0xA1).empty());
    store.SetPropertyNumber(stid::Cutter, 0x2, 0, 1);
    store.SetPropertyNumber(pid::CompletionRequest, 3, -1, 1);
    // The same cut form answers 90 with a command and 0 with nothing, so a cut of 0 percent sends
    // no bytes.
    EXPECT_EQ(rcmd.GetCommand(93, 0, 90), bytes({0x1D, 0x56, 0x01}));
    EXPECT_TRUE(rcmd.GetCommand(93, 0, 0).empty());
    // The id travels as four hexadecimal digits in ASCII, 0xA1 becoming "00A1". The count 0x06
    // 0x00 covers the two 0x30 bytes and those four digits. For -1 the low 16 bits are used,
    // giving "FFFF".
    EXPECT_EQ(rcmd.GetCommand(100, 0, 0xA1), bytes({0x1D, 0x28, 0x48, 0x06, 0x00, 0x30, 0x30, '0', '0', 'A', '1'}));
    EXPECT_EQ(rcmd.GetCommand(100, 0, -1), bytes({0x1D, 0x28, 0x48, 0x06, 0x00, 0x30, 0x30, 'F', 'F', 'F', 'F'}));
    store.SetPropertyNumber(pid::CompletionRequest, 1, -1, 1);
    // Request form 1 has no room for an id: the 5 passed here does not appear in the bytes.
    EXPECT_EQ(rcmd.GetCommand(100, 0, 5), bytes({0x1D, 0x72, 0x01}));
}

// This service's own rows: the bytes under the values that choose the form, nothing without them.
TEST_F(Builder, OwnRowsByTheStore)
{
    // A station of -1 means the printer's own value, as for the code table rows.
    struct Set { LONG id, station, value; };
    struct Case {
        LONG id, station;
        // At most five entries, since the loop copies them into an array of five.
        std::vector<LONG> a;              // a1 .. (the rest -1)
        // Row 42 shows how the values combine: the length 1000 is clipped to 400, then doubled by
        // 360 / 180 to 800 (0x20 0x03), and the line width 512 becomes 1024 (0x00 0x04). Direction
        // 259 is not sideways and builds nothing.
        std::vector<Set> values;          // set before the build
        // Empty means nothing is built. Counts in these bytes may include data that follows the
        // command. Row 59 in raster form: 10 header bytes plus 3 rows of 2 bytes for 10 dots make
        // 16 (0x10); in column form, 10 plus 10 columns of 2 bytes for 9 dots make 30 (0x1E). Row
        // 9 likewise counts 10 characters plus 3 as 0x0D.
        std::vector<BYTE> expected;
    };
    // Where several forms are allowed, one wins: with Barcode 3, symbology 103 takes the counted
    // form (0x44 0x08), with 1 the NUL form (0x03). Row 68 splits its number by 94: 100 = 1 x 94 +
    // 6 gives 0x21 0x26, and 8837 is past 94 x 94 = 8836. An unsuitable argument does not always
    // mean silence: row 109 turns 7 into 0, while row 99 builds nothing for 11.
    const Case cases[] = {
        // Barcode symbology: the counted form with its length check, the NUL form, JAN-8 only with 1.
        {5, 0, {101, 11}, {}, {}},
        {5, 0, {101, 11}, {{stid::Barcode, 0, 3}}, {0x1D, 0x6B, 0x41, 0x0B}},
        {5, 0, {101, 10}, {{stid::Barcode, 0, 2}}, {}},
        {5, 0, {106, 5}, {{stid::Barcode, 0, 2}}, {}},
        {5, 0, {103, 8}, {{stid::Barcode, 0, 3}}, {0x1D, 0x6B, 0x44, 0x08}},
        {5, 0, {103, 8}, {{stid::Barcode, 0, 1}}, {0x1D, 0x6B, 0x03}},
        {5, 0, {103, 8}, {{stid::Barcode, 0, 5}}, {}},
        {5, 0, {109, 4}, {{stid::Barcode, 0, 1}}, {}},
        // Two-dimensional symbols by the station's symbol bits.
        {9, 0, {201, 10}, {}, {}},
        {9, 0, {201, 10}, {{stid::Barcode, 0, 0x10}}, {0x1D, 0x28, 0x6B, 0x0D, 0x00, 0x30, 0x50, 0x30}},
        {9, 0, {504, 7090}, {{stid::Barcode, 0, 0x40}}, {}},
        {10, 0, {504}, {{stid::Barcode, 0, 0x40}}, {0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x51, 0x30}},
        {11, 0, {202}, {{stid::Barcode, 0, 0x20}}, {0x1D, 0x28, 0x6B, 0x03, 0x00, 0x32, 0x52, 0x30}},
        {10, 0, {508}, {{stid::Barcode, 0, 0x80}}, {}},
        {12, 0, {201, 0x31, 40}, {{stid::Barcode, 0, 0x10}},
         {0x1D, 0x28, 0x6B, 0x04, 0x00, 0x30, 0x45, 0x31, 0x28}},
        {12, 0, {201, 0x31, 41}, {{stid::Barcode, 0, 0x10}}, {}},
        {12, 0, {505, -1, 0x33}, {{stid::Barcode, 0, 0x40}},
         {0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x45, 0x33}},
        {13, 0, {510, 3, 50}, {{stid::Barcode, 0, 0x80}},
         {0x1D, 0x28, 0x6B, 0x03, 0x00, 0x33, 0x43, 0x03, 0x1D, 0x28, 0x6B, 0x04, 0x00, 0x33, 0x47, 0x6A, 0x00}},
        {13, 0, {999, 4}, {{stid::Barcode, 0, 0x100}}, {0x1D, 0x28, 0x6B, 0x03, 0x00, 0x34, 0x43, 0x04}},
        {18, 0, {202, 0x33}, {{stid::Barcode, 0, 0x20}}, {0x1D, 0x28, 0x6B, 0x03, 0x00, 0x32, 0x41, 0x33}},
        {18, 0, {504, 0x32}, {{stid::Barcode, 0, 0x40}},
         {0x1D, 0x28, 0x6B, 0x04, 0x00, 0x31, 0x41, 0x32, 0x00}},
        {19, 0, {505, 0x31}, {{stid::Barcode, 0, 0x40}}, {0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x42, 0x31}},
        {19, 0, {201, 0x31}, {{stid::Barcode, 0, 0x50}}, {}},
        // Character size within the current font's magnification.
        {38, 0, {-1, -1, -1, 2, 3}, {{stid::FontWidthMax, 0, 8}, {stid::FontHeightMax, 0, 8}},
         {0x1D, 0x21, 0x21}},
        {38, 0, {-1, -1, -1, 2, 9}, {{stid::FontWidthMax, 0, 8}, {stid::FontHeightMax, 0, 8}}, {}},
        {41, 0, {0, 0}, {}, {}},
        // The sideways page, its length clipped to PageMax.
        {42, 0, {258, 100}, {}, {}},
        {42, 0, {259, 100}, {{stid::PageMax, 0, 400}}, {}},
        {42, 0, {257, 1000},
         {{stid::PageMax, 0, 400}, {stid::DpiX, 0, 180}, {stid::DpiY, 0, 180}, {stid::BasePitchX, 0, 360},
          {stid::BasePitchY, 0, 360}, {stid::LineWidthMax, 0, 512}},
         {0x1B, 0x4C, 0x1B, 0x57, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x20, 0x03, 0x1B, 0x54, 0x33}},
        {55, 0, {1}, {{stid::Bitmap, 0, 0x8}}, {0x1D, 0x2F, 0x00}},
        {55, 0, {0}, {{stid::Bitmap, 0, 0x8}}, {0x1D, 0x2F, 0x03}},
        {55, 0, {0}, {{stid::Bitmap, 0, 0x8}, {stid::Head, 0, 2}}, {0x1D, 0x2F, 0x01}},
        {55, 0, {0}, {}, {}},
        // Graphics: the raster form ahead of the column form, the scale by the letter quality.
        {59, 0, {1, 10, 3}, {{stid::Bitmap, 0, 0x22}},
         {0x1D, 0x38, 0x4C, 0x10, 0x00, 0x00, 0x00, 0x30, 0x70, 0x30, 0x02, 0x02, 0x31, 0x0A, 0x00, 0x03, 0x00}},
        {59, 0, {2, 10, 9}, {{stid::Bitmap, 0, 0x24}, {8015, 0, 1}},
         {0x1D, 0x38, 0x4C, 0x1E, 0x00, 0x00, 0x00, 0x30, 0x71, 0x30, 0x01, 0x01, 0x32, 0x0A, 0x00, 0x09, 0x00}},
        {59, 0, {1, 10, 3}, {{stid::Bitmap, 0, 0x20}}, {}},
        {59, 0, {3, 10, 3}, {{stid::Bitmap, 0, 0x22}}, {}},
        {62, 0, {2}, {{stid::Bitmap, 0, 0x28}},
         {0x1D, 0x38, 0x4C, 0x06, 0x00, 0x00, 0x00, 0x30, 0x55, 0x30, 0x32, 0x02, 0x02}},
        {62, 0, {2}, {{stid::Bitmap, 0, 0x20}}, {}},
        {68, 0, {100}, {{stid::Bitmap, 0, 0x30}},
         {0x1D, 0x28, 0x4C, 0x06, 0x00, 0x30, 0x45, 0x21, 0x26, 0x02, 0x02}},
        {68, 0, {100}, {{stid::Bitmap, 0, 0x30}, {stid::Head, 0, 1}},
         {0x1D, 0x28, 0x4C, 0x06, 0x00, 0x30, 0x45, 0x21, 0x26, 0x02, 0x01}},
        {68, 0, {8837}, {{stid::Bitmap, 0, 0x30}}, {}},
        // Memory switch 8 when any station has the setting commands.
        {82, 0, {1}, {}, {}},
        {82, 0, {1}, {{stid::Paper, 1, 0x1}},
         {0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E, 0x1D, 0x28, 0x45, 0x0A, 0x00, 0x03, 0x08, 0x32, 0x32, 0x32,
          0x32, 0x32, 0x31, 0x32, 0x32, 0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 0x4F, 0x55, 0x54}},
        {82, 0, {2}, {{stid::Paper, 1, 0x1}}, {}},
        {96, 0, {1}, {{stid::Head, 0, 1}}, {0x1B, 0x55, 0x01}},
        {96, 0, {0}, {{stid::Head, 0, 3}}, {0x1D, 0x62, 0x00}},
        {96, 0, {1}, {{stid::Head, 0, 4}}, {0x1B, 0x55, 0x01, 0x1D, 0x45, 0x14, 0x1D, 0x62, 0x01}},
        {96, 0, {1}, {{stid::Head, 0, 2}}, {}},
        {99, 0, {8}, {}, {0x1D, 0x49, 0x70}},
        {99, 0, {11}, {}, {}},
        // The code table: 932 without the FS bytes when 0x10006 is 1, the overrides.
        {103, 0, {932}, {{pid::MultiByteCommands, -1, 1}}, {0x1B, 0x74, 0x01, 0x1B, 0x52, 0x08}},
        {103, 0, {932}, {{pid::MultiByteCommands, -1, 0}},
         {0x1B, 0x74, 0x01, 0x1B, 0x52, 0x08, 0x1C, 0x43, 0x01}},
        {103, 0, {437}, {{pid::MultiByteCommands, -1, 0}},
         {0x1B, 0x74, 0x00, 0x1B, 0x52, 0x00, 0x1C, 0x43, 0x00, 0x1C, 0x2E}},
        {103, 0, {950}, {{pid::MultiByteCommands, -1, 0}}, {0x1B, 0x74, 0x00, 0x1B, 0x52, 0x00, 0x1C, 0x26}},
        {103, 0, {874}, {{pid::MultiByteCommands, -1, 1}, {pid::TableChoice, -1, 24}},
         {0x1B, 0x74, 0x18, 0x1B, 0x52, 0x00}},
        {103, 0, {1258},
         {{pid::MultiByteCommands, -1, 1}, {pid::TableChoice, -1, 31}, {pid::InternationalSet, -1, 3}},
         {0x1B, 0x74, 0x1F, 0x1B, 0x52, 0x03}},
        {103, 0, {1250}, {}, {}},
        {108, 0, {1, 1}, {}, {0x1D, 0x28, 0x4A, 0x02, 0x00, 0x02, 0x01}},
        {108, 0, {5, 0}, {}, {0x1D, 0x28, 0x4A, 0x02, 0x00, 0x00, 0x00}},
        {109, 0, {2}, {}, {0x1D, 0x28, 0x48, 0x03, 0x00, 0x31, 0x30, 0x02}},
        {109, 0, {7}, {}, {0x1D, 0x28, 0x48, 0x03, 0x00, 0x31, 0x30, 0x00}},
    };
    for (const Case& c : cases) {
        TableStore fresh;
        holder = &fresh;
        // The values go in through Set, not SetPropertyNumber, so that LineWidthMax reaches the
        // station directly; ids a case does not list keep the store's starting values.
        for (const Set& v : c.values) fresh.Set(v.id, v.value, v.station);
        // Arguments a case leaves out stay -1, which the builder takes as not given.
        LONG a[5] = {-1, -1, -1, -1, -1};
        for (size_t i = 0; i < c.a.size(); ++i) a[i] = c.a[i];
        EXPECT_EQ(rcmd.GetCommand(c.id, c.station, a[0], a[1], a[2], a[3], a[4]),
                  CStringEx(c.expected.data(), static_cast<int>(c.expected.size())))
            << "id " << c.id << " a1 " << a[0];
    }
    // Leaves holder on a store that still exists, since the loop's last one is gone.
    holder = &store;
}

}   // namespace
