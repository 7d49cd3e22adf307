// The control's bitmap and logo methods on device core B's double: SetLogo and the logo escape,
// SetBitmap's checks and its kept way with the escape that prints a registered number, the
// joined picture of the family output mode given back on every exit, PrintBitmap and
// PrintMemoryBitmap by their ways and refusals, a barcode the page cannot take, and the NV
// graphic printed by its key.
#include "posprinter2/control/tests/ControlFixture.h"

#include "posprinter2/output/CPtrCommonRcmd.h"
#include "posprinter2/output/PtrCommandIds.h"
#include "printerkit/barcode/BarcodeImageLibrary.h"
#include "printerkit/image/tests/BmpBuilder.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <functional>

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace posprinter2::testing {

namespace {

using namespace plat::opos;
using printerkit::CStringEx;

// Each test prepares a control with makePrinting, drives one picture or logo method, and judges it
// by the return code with its extended code, the bytes the fake port logged, and where needed the
// recorded events. SetUp makes one picture in two forms, a BMP file and the same bytes as nibble
// text, so the file and memory methods can be compared. Refusals are tables whose rows run against
// one control, so a row that changes a setting puts it back. Page tests read the page through
// PrintPage, since composing sends nothing to the port; other tests clear the write log before
// output they measure.
constexpr LONG kDirectIOEvent = 2, kBitmapEvent = 110;

// A one-bit picture: a frame with a diagonal.
printerkit::testing::Bytes picture(int width, int height)
{
    // BMP rows are padded to four bytes: width 64 gives 95 / 32 * 4 = 8 bytes, width 65 gives 96 /
    // 32 * 4 = 12.
    const size_t rowBytes = (static_cast<size_t>(width) + 31) / 32 * 4;
    // With the palette below a set bit is white and a cleared one black, so the picture starts all
    // white.
    printerkit::testing::Bytes pixels(rowBytes * height, 0xFF);
    // The highest bit of a byte is its leftmost pixel: x = 10 lies in byte 1 under the mask 0x80
    // >> 2 = 0x20. Taking y modulo the width starts the diagonal again at the left when the
    // picture is taller than wide, as the 64 by 400 one is.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (x == 0 || y == 0 || x == width - 1 || y == height - 1 || x == y % width)
                pixels[static_cast<size_t>(y) * rowBytes + x / 8] &= static_cast<BYTE>(~(0x80 >> (x % 8)));
    return printerkit::testing::bmp(width, height, 1, 0, {0x000000, 0xFFFFFF}, pixels);
}

// The data as BinaryConversion 1 carries it: each byte as two characters '0' + nibble.
std::string nibbles(const printerkit::testing::Bytes& b)
{
    // This is not hexadecimal: digits above nine run on through the character table, so 0xAF
    // becomes ":?" and not "AF". The text is twice as long as the data.
    std::string s;
    for (BYTE v : b) {
        s.push_back(static_cast<char>('0' + (v >> 4)));
        s.push_back(static_cast<char>('0' + (v & 0x0F)));
    }
    return s;
}

class ControlBitmapTest : public ControlFixture {
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        printerkit::barcodelib::SetFolderForTesting(POS_BIN_DIR);
        const printerkit::testing::Bytes image = picture(64, 40);
        file = at("PIC.bmp");
        // The string is built from the iterator range because a BMP holds zero bytes. If the write
        // fails, the assertion ends SetUp and the test body does not run.
        ASSERT_TRUE(plat::writeFileAtomic(file, std::string(image.begin(), image.end())));
        // The same bytes as the file, so any difference between the two print methods comes from
        // the control.
        memory = nibbles(image);
    }
    void TearDown() override
    {
        // Undoes the folder set in SetUp, which is not held by the fixture object and would
        // otherwise reach later tests.
        printerkit::barcodelib::SetFolderForTesting({});
        ControlFixture::TearDown();
    }
    // An enabled control on a 180 dpi receipt of 512 dots printing pictures as raster images.
    RecordedControl& makePrinting(RecordedControl* made = nullptr)
    {
        // Both pins are in place before the control is initialised, whether by make() or by
        // adopt().
        factory.pinned[{8020, 0}] = 512;
        factory.pinned[{stid::LineWidthMax, 0}] = 512;   // the widest line in dots
        // A test may pass in its own subclass; null builds the usual control.
        RecordedControl& c = made ? adopt(made) : make();
        CPtrBaseProperty* p = c.GetProperty();
        for (LONG id :
             {PIDXPtr_CapRecPresent, PIDXPtr_CapRecBitmap, PIDXPtr_CapRecBarCode, PIDXPtr_CapRecLeft90})
            p->SetPropertyNumber(id, 1, 0, 1);
        p->SetPropertyNumber(PIDXPtr_CapTransaction, 1, -1, 1);
        p->SetPropertyNumber(pid::CompletionRequest, 0, -1, 1);   // sent counts as printed
        // Bitmap 0x02 describes a station without NV or download graphics. SetBitmap's kept way
        // depends on it, and so does the first refusal in the test of printing by key, which later
        // changes it to 0x402.
        const std::pair<LONG, LONG> receipt[] = {{stid::DpiX, 180}, {stid::DpiY, 180},
                                                 {stid::BasePitchX, 180}, {stid::BasePitchY, 180},
                                                 {stid::Barcode, 0x3FF7}, {stid::PageMax, 1200},
                                                 {stid::Bitmap, 0x02}, {stid::BaseLine, 20},
                                                 {stid::FunctionFlags, 3}};
        // The pictures' resolutions: one printer dot a pixel.
        for (LONG id = stid::BmpQualityDpiX; id <= stid::DBmpSpeedDpiY; ++id)
            p->SetPropertyNumber(id, 180, 0, 1);
        // The largest raster and column pictures.
        for (LONG id = stid::BmpRasterX; id <= stid::BmpVariableY; ++id) p->SetPropertyNumber(id, 2000, 0, 1);
        // The two ranges before this are walked id by id, so they rely on their ids being numbered
        // consecutively. These values are written last and would win if an id stood in both.
        for (const auto& [id, v] : receipt) p->SetPropertyNumber(id, v, 0, 1);
        LONG ext = 0;
        EXPECT_EQ(c.Claim(1000, &ext), OPOS_SUCCESS);
        c.SetStandAlone();
        markClaimed(false);
        // The control and the base double hold the flag separately, so both have to be told.
        c.SetPropertyNumber(PIDX_DeviceEnabled, 1);
        base.SetNumber(PIDX_DeviceEnabled, 1);
        base.SetNumber(PIDX_State, OPOS_S_IDLE);
        reportReady(c);
        // Forgets what the preparation sent; several tests assert an empty log right after their
        // first calls.
        fake->clearWrites();
        return c;
    }
    RecordedControl& adopt(RecordedControl* made)
    {
        // The fixture takes ownership here and destroys any control it held before. A raw pointer
        // the caller keeps is good just as long as the fixture holds this control.
        control.reset(made);
        LONG ext = 0;
        EXPECT_EQ(control->InitClass(u"POSPrinter\\B46", &ext), OPOS_SUCCESS);
        return *control;
    }
    std::string allWrites() const
    {
        // The writes are joined so that searches and sizes do not depend on how the control
        // divided its output.
        std::string s;
        for (const std::string& w : fake->writes()) s += w;
        return s;
    }
    // The range constructor keeps zero bytes, which commands and raster data may contain.
    static std::string bytes(const CStringEx& b) { return std::string(b.begin(), b.end()); }
    CStringEx cmd(RecordedControl& c, LONG id, LONG p1 = -1, LONG p2 = -1)
    {
        // The command is made from the control's live store, so call this while the store has the
        // settings the print used.
        CPtrBaseProperty* store = c.GetProperty();
        posprinter2::CPtrCommonRcmd rcmd(&store);
        return rcmd.GetCommand(id, 0, p1, p2);
    }
    std::vector<RecordingEvents::Event> bitmapEvents()
    {
        // Other recorded events are left out; the matches are copied, so the result does not
        // change when more events arrive.
        std::vector<RecordingEvents::Event> found;
        for (const auto& e : events.events())
            if (e.kind == kDirectIOEvent && e.value == kBitmapEvent) found.push_back(e);
        return found;
    }
    void enterPage(RecordedControl& c, LONG direction)
    {
        CPtrBaseProperty* p = c.GetProperty();
        for (LONG id : {stid::PageAreaX, stid::PageAreaY, stid::PrintAreaWidth})
            p->SetPropertyNumber(id, 512, 0, 1);
        // The height of 120 is the limit the page test works against: a barcode of 50 and the
        // 40-row picture fit, a barcode of 200 and a 400-row picture do not.
        p->SetPropertyNumber(stid::PrintAreaHeight, 120, 0, 1);
        p->SetPropertyNumber(PIDXPtr_PageModeStation, PTR_S_RECEIPT, -1, 1);
        p->SetPropertyNumber(PIDXPtr_PageModeDescriptor, 0x0F, 0, 1);
        p->SetPropertyNumber(PIDXPtr_PageModePrintDirection, direction, 0, 1);
        // The area, station, descriptor and direction are stored before this call opens the page.
        c.PageModePart()->PageModePrint(1);
        ASSERT_TRUE(c.PageModePart()->IsPageMode());
    }

    std::string file, memory;
};

// The logo stays what was stored last that was taken; the escape prints it.
TEST_F(ControlBitmapTest, SetLogoAndTheLogoEscape)
{
    RecordedControl& c = makePrinting();
    LONG ext = -1;
    // This logo is accepted first, so that the print at the end can show that none of the refused
    // ones replaced it.
    ASSERT_EQ(c.SetLogo(1, "TOP LOGO\n", &ext), OPOS_SUCCESS) << ext;
    struct Row {
        const char* what;
        LONG location;
        const char* data;
        LONG rc, ext;
    };
    // Locations 0 and 3 lie just outside the valid 1 and 2. The last two rows show that a logo may
    // hold neither its own escape nor the other logo's.
    const Row rows[] = {
        /* 0 */ {"location 0", 0, "X", OPOS_E_ILLEGAL, badArgument(1)},
        /* 1 */ {"location 3", 3, "X", OPOS_E_ILLEGAL, badArgument(1)},
        /* 2 */ {"a logo holding the bottom logo's escape", 1, "X\x1b|bL", OPOS_E_ILLEGAL, badArgument(2)},
        /* 3 */ {"a logo holding its own escape", 1, "\x1b|tLX", OPOS_E_ILLEGAL, badArgument(2)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(c.SetLogo(r.location, r.data, &ext), r.rc);
        EXPECT_EQ(ext, r.ext);
    }
    // Location and text are valid here, so the mode alone causes the refusal; it has to go back to
    // 0 before the print below.
    c.SetFamilyOutputMode(1);
    EXPECT_EQ(c.SetLogo(2, "BOTTOM\n", &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_WRONG_MODE);
    c.SetFamilyOutputMode(0);
    // The hexadecimal escape ends at the bar, which is not a hexadecimal digit, so the string
    // holds the escape character followed by "|tL".
    ASSERT_EQ(c.PrintNormal(PTR_S_RECEIPT, "\x1b|tLBODY\n", &ext), OPOS_SUCCESS) << ext;
    const std::string w = allWrites();
    EXPECT_NE(w.find("TOP LOGO"), std::string::npos) << "the refused logos left the stored one";
    // The logo stands where its escape stood, in front of the body text.
    EXPECT_LT(w.find("TOP LOGO"), w.find("BODY"));
}

TEST_F(ControlBitmapTest, SetBitmapRefusals)
{
    RecordedControl& c = makePrinting();
    struct Row {
        const char* what;
        LONG number, station;
        const char* name;
        LONG rc, ext;
    };
    // Numbers 0 and 21 are the first ones outside the range 1 to 20. Row 4 shows that
    // unregistering a number that was never registered succeeds and is no error.
    const Row rows[] = {
        /* 0 */ {"number 0", 0, PTR_S_RECEIPT, "PIC.bmp", OPOS_E_ILLEGAL, badArgument(1)},
        /* 1 */ {"number 21", 21, PTR_S_RECEIPT, "PIC.bmp", OPOS_E_ILLEGAL, badArgument(1)},
        /* 2 */ {"the journal", 1, PTR_S_JOURNAL, "PIC.bmp", OPOS_E_ILLEGAL, OPOS_EX_NO_STATION},
        /* 3 */ {"no station", 1, 8, "PIC.bmp", OPOS_E_ILLEGAL, badArgument(2)},
        /* 4 */ {"an empty name, never registered", 5, PTR_S_RECEIPT, "", OPOS_SUCCESS, 0},
        /* 5 */ {"a file that cannot be opened", 1, PTR_S_RECEIPT, "NONE.bmp", OPOS_E_NOEXIST, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        LONG ext = -1;
        // An empty name must reach SetBitmap as empty; passing it through at() would make a path
        // of it, and the row would test something else.
        const std::string name = *r.name ? at(r.name) : "";
        EXPECT_EQ(c.SetBitmap(r.number, r.station, name, -11, -2, &ext), r.rc);
        EXPECT_EQ(ext, r.ext);
    }
    EXPECT_TRUE(fake->writes().empty());
    // Switched on after the table because from here on even a fully valid call is refused, as the
    // next line shows.
    c.EnableMultiInterface();
    LONG ext = -1;
    EXPECT_EQ(c.SetBitmap(1, PTR_S_RECEIPT, file, -11, -2, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NOT_SUPPORTED) << "not in multi-interface operation";
}

// A station without NV or download graphics keeps the picture in the service object: nothing is
// sent, the event says so, and the escape prints it; an empty name unregisters it.
TEST_F(ControlBitmapTest, SetBitmapKeptAndPrintedByTheEscape)
{
    RecordedControl& c = makePrinting();
    LONG ext = -1;
    ASSERT_EQ(c.SetBitmap(3, PTR_S_RECEIPT, file, -11, -2, &ext), OPOS_SUCCESS) << ext;
    EXPECT_TRUE(fake->writes().empty());
    // Exactly one event is expected for the registration, with data 1 and no text.
    const auto e = bitmapEvents();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].data, 1);
    EXPECT_EQ(e[0].text, u"");
    ASSERT_EQ(c.PrintNormal(PTR_S_RECEIPT, "A\n\x1b|3B", &ext), OPOS_SUCCESS) << ext;
    const size_t printed = allWrites().size();
    fake->clearWrites();
    ASSERT_EQ(c.PrintNormal(PTR_S_RECEIPT, "A\n", &ext), OPOS_SUCCESS) << ext;
    // The text alone is printed as a yardstick. The picture has 64 * 40 / 8 = 320 bytes of pixels,
    // and the print with the escape must be longer by more than half of that, 160 bytes, which
    // leaves the exact encoding open.
    EXPECT_GT(printed, allWrites().size() + 64 * 40 / 8 / 2) << "the picture's rows went with the text";

    ASSERT_EQ(c.SetBitmap(3, PTR_S_RECEIPT, "", -11, -2, &ext), OPOS_SUCCESS) << ext;
    fake->clearWrites();
    ASSERT_EQ(c.PrintNormal(PTR_S_RECEIPT, "A\n\x1b|3B", &ext), OPOS_SUCCESS) << ext;
    // The same text with the same escape is now shorter than when number 3 was registered, so the
    // picture is gone.
    EXPECT_LT(allWrites().size(), printed) << "an unregistered number prints nothing";
}

// In the family output mode the kept barcode picture joins the file: the letter quality is 1
// meanwhile, and every exit gives it back and removes the joined file, never the application's.
class JoiningControl : public RecordedControl {
public:
    using RecordedControl::RecordedControl;
    // Reports a kept barcode picture without one having to be made, which sends SetBitmap down its
    // joining way.
    LONG HasKeptBarcodeImage() override { return 1; }
    LONG UniteBitmapFile(LONG, const std::string& fileName, LONG, LONG alignment, std::string* joined,
                         LONG* joinedAlignment, LONG* ext) override
    {
        // The quality is read at the moment of the call, since SetBitmap has put the old value
        // back by the time it returns.
        qualityWhileJoining = GetProperty()->GetPropertyNumber(PIDXPtr_RecLetterQuality, 0, 1);
        *joined = fileName + ".joined.bmp";
        *joinedAlignment = alignment;
        // The joined name is already handed out at this point, so the caller has a name to clean
        // up even when no file was written.
        if (failJoin) {
            *ext = badArgument(2);
            return OPOS_E_ILLEGAL;
        }
        // Empty content leaves the file unwritten; otherwise the caller gets a real file that it
        // has to remove.
        if (!joinedContent.empty()) plat::writeFileAtomic(*joined, joinedContent);
        return 0;
    }
    bool failJoin = false;
    std::string joinedContent;
    // The value -1 is neither the quality set before nor the one expected during joining, so it
    // shows a call that never came.
    LONG qualityWhileJoining = -1;
};

TEST_F(ControlBitmapTest, SetBitmapGivesBackWhatTheJoiningTook)
{
    // The fixture takes over the object in makePrinting; this pointer is kept to reach the members
    // the base type does not have.
    auto* joining = new JoiningControl(&base, &events, &factory);
    RecordedControl& c = makePrinting(joining);
    c.SetFamilyOutputMode(1);
    const std::string joined = file + ".joined.bmp";
    const std::string image = *plat::readFile(file);
    struct Row {
        const char* what;
        bool failJoin;
        const char* content;   // of the joined file; empty: none written
        LONG rc, ext;
    };
    // Row 1 writes content that is not a BMP, so joining succeeds and the registration fails
    // afterwards. In row 2 the joining step reports its own argument 2, the file name, and
    // SetBitmap must return it as argument 3, the place of the name in its own list.
    const Row rows[] = {
        /* 0 */ {"joined and registered", false, "picture", OPOS_SUCCESS, 0},
        /* 1 */ {"the joined file is no picture", false, "GIF89a....", OPOS_E_EXTENDED, OPOS_EPTR_BADFORMAT},
        /* 2 */ {"the joining failed", true, "", OPOS_E_ILLEGAL, badArgument(3)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Set to 0 for each row, so the 1 seen while joining comes from SetBitmap and the 0
        // checked afterwards is the value given back.
        c.GetProperty()->SetPropertyNumber(PIDXPtr_RecLetterQuality, 0, 0, 0);
        joining->failJoin = r.failJoin;
        // The word "picture" is a marker for the real image, whose zero bytes could not pass
        // through the row's character pointer.
        joining->joinedContent = std::string(r.content) == "picture" ? image : r.content;
        LONG ext = -1;
        EXPECT_EQ(c.SetBitmap(2, PTR_S_RECEIPT, file, 200, -2, &ext), r.rc);
        EXPECT_EQ(ext, r.ext);
        EXPECT_EQ(joining->qualityWhileJoining, 1);
        EXPECT_EQ(c.GetProperty()->GetPropertyNumber(PIDXPtr_RecLetterQuality, 0, 1), 0);
        EXPECT_FALSE(plat::fileExists(joined));
        EXPECT_TRUE(plat::fileExists(file)) << "the application's file stays";
    }
}

TEST_F(ControlBitmapTest, PrintBitmapAndMemoryBitmap)
{
    RecordedControl& c = makePrinting();
    LONG ext = -1;
    ASSERT_EQ(c.PrintBitmap(PTR_S_RECEIPT, file, -11, -2, &ext), OPOS_SUCCESS) << ext;
    const std::string fromFile = allWrites();
    // The pixels alone are 64 * 40 / 8 = 320 bytes, so the output must hold more than the bare
    // picture data.
    EXPECT_GT(fromFile.size(), 64u * 40 / 8);

    // The same picture from memory, by BinaryConversion 1, gives the same bytes.
    c.GetProperty()->SetPropertyNumber(PIDX_BinaryConversion, 1, -1, 1);
    fake->clearWrites();
    ASSERT_EQ(c.PrintMemoryBitmap(PTR_S_RECEIPT, memory, 1, -11, -2, &ext), OPOS_SUCCESS) << ext;
    const std::string fromMemory = allWrites();
    // Guards the next check: with three bytes or fewer the remainder would be empty, and any
    // string ends with an empty one.
    ASSERT_GT(fromMemory.size(), 3u);
    // The second print lacks the settings sent with the first, so its bytes after the first three
    // are compared with the end of the first output.
    EXPECT_TRUE(fromFile.ends_with(fromMemory.substr(3))) << "the settings in front went with the first only";

    // An open transaction holds it until it prints.
    fake->clearWrites();
    ASSERT_EQ(c.TransactionPrint(PTR_S_RECEIPT, 11, &ext), OPOS_SUCCESS);
    ASSERT_EQ(c.PrintBitmap(PTR_S_RECEIPT, file, -11, -2, &ext), OPOS_SUCCESS) << ext;
    EXPECT_TRUE(fake->writes().empty());
    ASSERT_EQ(c.TransactionPrint(PTR_S_RECEIPT, 12, &ext), OPOS_SUCCESS) << ext;
    // The whole of the first print, including the settings in front, must appear again unbroken in
    // the transaction's output.
    EXPECT_NE(allWrites().find(fromFile), std::string::npos);

    struct Row {
        const char* what;
        std::function<LONG(LONG*)> call;
        LONG rc, ext;
    };
    // Each call writes the extended code through its pointer. Rows 4 to 6 change a setting, call,
    // and restore it before returning, so each row meets the same control and their order does not
    // matter.
    const Row rows[] = {
        /* 0 */ {"the slip", [&](LONG* x) { return c.PrintBitmap(PTR_S_SLIP, file, -11, -2, x); }, OPOS_E_ILLEGAL,
                 OPOS_EX_NO_STATION},
        /* 1 */ {"no station", [&](LONG* x) { return c.PrintBitmap(8, file, -11, -2, x); }, OPOS_E_ILLEGAL,
                 badArgument(1)},
        /* 2 */ {"no such file", [&](LONG* x) { return c.PrintBitmap(PTR_S_RECEIPT, at("NONE.bmp"), -11, -2, x); },
                 OPOS_E_NOEXIST, 0},
        /* 3 */ {"memory of type 2", [&](LONG* x) { return c.PrintMemoryBitmap(PTR_S_RECEIPT, memory, 2, -11, -2, x); },
                 OPOS_E_EXTENDED, OPOS_EPTR_BADFORMAT},
        /* 4 */ {"the family output mode", [&](LONG* x) {
                     c.SetFamilyOutputMode(1);
                     const LONG rc = c.PrintBitmap(PTR_S_RECEIPT, file, -11, -2, x);
                     c.SetFamilyOutputMode(0);
                     return rc;
                 },
                 OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE},
        /* 5 */ {"memory without a conversion", [&](LONG* x) {
                     // Without the conversion the nibble text is not taken as picture data, and
                     // the refusal names argument 2, the data.
                     c.GetProperty()->SetPropertyNumber(PIDX_BinaryConversion, 0, -1, 1);
                     const LONG rc = c.PrintMemoryBitmap(PTR_S_RECEIPT, memory, 1, -11, -2, x);
                     c.GetProperty()->SetPropertyNumber(PIDX_BinaryConversion, 1, -1, 1);
                     return rc;
                 },
                 OPOS_E_ILLEGAL, badArgument(2)},
        /* 6 */ {"no bitmaps", [&](LONG* x) {
                     c.GetProperty()->SetPropertyNumber(PIDXPtr_CapRecBitmap, 0, 0, 1);
                     const LONG rc = c.PrintBitmap(PTR_S_RECEIPT, file, -11, -2, x);
                     c.GetProperty()->SetPropertyNumber(PIDXPtr_CapRecBitmap, 1, 0, 1);
                     return rc;
                 },
                 OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY},
    };
    fake->clearWrites();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(r.call(&ext), r.rc);
        EXPECT_EQ(ext, r.ext);
    }
    // One check after the loop covers the whole table, because the log was cleared just before it.
    EXPECT_TRUE(fake->writes().empty());

    // Turned left with the bitmap flag the rotation list must name "L90" when the picture comes.
    c.GetProperty()->SetPropertyString(PIDXPtr_RecBitmapRotationList, u"L90", 0, 1);
    // "L90" has to be listed for the turn itself to be accepted; the list is changed straight
    // afterwards so that the pictures meet the missing entry.
    ASSERT_EQ(c.RotatePrint(PTR_S_RECEIPT, 258 | 0x2000, &ext), OPOS_SUCCESS) << ext;
    c.GetProperty()->SetPropertyString(PIDXPtr_RecBitmapRotationList, u"R90", 0, 1);
    EXPECT_EQ(c.PrintBitmap(PTR_S_RECEIPT, file, -11, -2, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_WRONG_MODE);
    EXPECT_EQ(c.PrintMemoryBitmap(PTR_S_RECEIPT, memory, 1, -11, -2, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_WRONG_MODE);
    ASSERT_EQ(c.RotatePrint(PTR_S_RECEIPT, 1, &ext), OPOS_SUCCESS) << ext;
    // Both pictures were refused, so ending the rotation has nothing to send.
    EXPECT_TRUE(fake->writes().empty());
}

// In page mode a picture or symbol the print area cannot take is too big and the page stays as it
// was; the builder's own refusal is returned; the direction and descriptor are checked first.
TEST_F(ControlBitmapTest, PageFormsRefuseWhatThePageCannotTake)
{
    RecordedControl& c = makePrinting();
    enterPage(c, 1);
    LONG ext = -1;
    ASSERT_EQ(c.PrintBarCode(PTR_S_RECEIPT, "4901234567894", 104, 50, 300, -1, -11, &ext), OPOS_SUCCESS) << ext;
    CStringEx page;
    ASSERT_EQ(c.PageModePart()->PrintPage(page), OPOS_SUCCESS);
    // The reference is a page that already holds a barcode, so a refused call that damaged or
    // removed earlier content would show as well.
    const std::string before = bytes(page);
    struct Row {
        const char* what;
        std::function<LONG(LONG*)> call;
        LONG rc, ext;
    };
    // Row 1 asks for a height of 50, which fits, so its error is the builder's argument 2 and not
    // the page's size error. The other rows are valid apart from their height.
    const Row rows[] = {
        /* 0 */ {"a barcode taller than the area",
                 [&](LONG* x) { return c.PrintBarCode(PTR_S_RECEIPT, "4901234567894", 104, 200, 300, -1, -11, x); },
                 OPOS_E_EXTENDED, OPOS_EPTR_TOOBIG},
        /* 1 */ {"a barcode the builder refuses",
                 [&](LONG* x) { return c.PrintBarCode(PTR_S_RECEIPT, "49012", 104, 50, 300, -1, -11, x); },
                 OPOS_E_ILLEGAL, badArgument(2)},
        /* 2 */ {"a picture taller than the area", [&](LONG* x) {
                     const printerkit::testing::Bytes tall = picture(64, 400);
                     plat::writeFileAtomic(at("TALL.bmp"), std::string(tall.begin(), tall.end()));
                     return c.PrintBitmap(PTR_S_RECEIPT, at("TALL.bmp"), -11, -1, x);
                 },
                 OPOS_E_EXTENDED, OPOS_EPTR_TOOBIG},
        /* 3 */ {"a memory picture taller than the area", [&](LONG* x) {
                     // The conversion is on just for this call and is set back to 0 before the row
                     // returns.
                     c.GetProperty()->SetPropertyNumber(PIDX_BinaryConversion, 1, -1, 1);
                     const LONG r = c.PrintMemoryBitmap(PTR_S_RECEIPT, nibbles(picture(64, 400)), 1, -11, -1, x);
                     c.GetProperty()->SetPropertyNumber(PIDX_BinaryConversion, 0, -1, 1);
                     return r;
                 },
                 OPOS_E_EXTENDED, OPOS_EPTR_TOOBIG},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(r.call(&ext), r.rc);
        EXPECT_EQ(ext, r.ext);
        // PrintPage is called again after each row; it leaves the page open, so the bytes can be
        // compared time after time.
        ASSERT_EQ(c.PageModePart()->PrintPage(page), OPOS_SUCCESS);
        EXPECT_EQ(bytes(page), before) << "the page unchanged";
    }
    // Printed upright (direction 1) a picture needs no entry in the rotation list.
    c.GetProperty()->SetPropertyString(PIDXPtr_RecBitmapRotationList, u"", 0, 1);
    EXPECT_EQ(c.PrintBitmap(PTR_S_RECEIPT, file, -11, -1, &ext), OPOS_SUCCESS) << ext;
    ASSERT_EQ(c.PageModePart()->PrintPage(page), OPOS_SUCCESS);
    EXPECT_NE(bytes(page), before) << "the picture is on the page";
    // Printed left (direction 2) a barcode needs "L90", a picture too; without the descriptor's
    // barcode bit no barcode goes into a page.
    c.PageModePart()->PageModePrint(4);
    c.GetProperty()->SetPropertyString(PIDXPtr_RecBarCodeRotationList, u"R90", 0, 1);
    c.GetProperty()->SetPropertyString(PIDXPtr_RecBitmapRotationList, u"R90", 0, 1);
    enterPage(c, 2);
    // The same missing "L90" gives different extended codes: no capability for a barcode, wrong
    // mode for a picture.
    EXPECT_EQ(c.PrintBarCode(PTR_S_RECEIPT, "4901234567894", 104, 50, 300, -1, -11, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NO_CAPABILITY);
    EXPECT_EQ(c.PrintBitmap(PTR_S_RECEIPT, file, -11, -1, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_WRONG_MODE);
    // The barcode list still lacks "L90", yet the code is now "not supported", which shows that
    // the descriptor is checked before the list.
    c.GetProperty()->SetPropertyNumber(PIDXPtr_PageModeDescriptor, 0x01, 0, 1);
    EXPECT_EQ(c.PrintBarCode(PTR_S_RECEIPT, "4901234567894", 104, 50, 300, -1, -11, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NOT_SUPPORTED);
    c.PageModePart()->PageModePrint(4);
    // The log was last cleared in makePrinting, so neither composing, refusing nor leaving page
    // mode with 4 sent anything.
    EXPECT_TRUE(fake->writes().empty());
}

// DirectIO 112's operation: the key's two characters printable, the NV graphic between the
// justification and position its text asks.
TEST_F(ControlBitmapTest, NvGraphicByKey)
{
    RecordedControl& c = makePrinting();
    LONG ext = -1;
    // The first character sits in the high word and the second in the low one: 'A' and 'B' give
    // 0x410042.
    const LONG key = ('A' << 16) | 'B';
    EXPECT_EQ(c.PrintNVGraphicByKey(key, "0", &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NOT_SUPPORTED) << "no NV graphics by key";
    // Keeps the 0x02 from makePrinting and adds 0x400, with which printing by key is accepted.
    c.GetProperty()->SetPropertyNumber(stid::Bitmap, 0x402, 0, 1);
    // The values 31 and 127 are the neighbours of the printable range 32 to 126, and each is tried
    // in a different half of the key.
    EXPECT_EQ(c.PrintNVGraphicByKey(('A' << 16) | 31, "0", &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, badArgument(2));
    EXPECT_EQ(c.PrintNVGraphicByKey((127 << 16) | 'B', "0", &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, badArgument(2));
    EXPECT_TRUE(fake->writes().empty());

    struct Row {
        const char* what;
        const char* text;
        std::vector<std::pair<LONG, LONG>> before, after;   // (command id, argument)
    };
    // A change is undone after the graphic and a default is not: "-2" restores the justification,
    // "120" restores the margin, and "0" changes neither, so nothing follows.
    const Row rows[] = {
        /* 0 */ {"centred", "-2", {{cmd::Justification, -2}, {cmd::LeftMargin, 0}},
                 {{cmd::Justification, -1}}},
        /* 1 */ {"left", "0", {{cmd::Justification, -1}, {cmd::LeftMargin, 0}}, {}},
        /* 2 */ {"at 120", "120", {{cmd::Justification, -1}, {cmd::LeftMargin, 120}}, {{cmd::LeftMargin, 0}}},
    };
    // The command is built with the letter quality now in the store, the value the control must
    // use for its own.
    const CStringEx graphic =
        cmd(c, cmd::PrintNvGraphics, key, c.GetProperty()->GetPropertyNumber(PIDXPtr_RecLetterQuality, 0, 1));
    // An empty command would add nothing to the expected bytes, and the search could then succeed
    // without any graphic.
    ASSERT_FALSE(graphic.empty());
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        fake->clearWrites();
        ASSERT_EQ(c.PrintNVGraphicByKey(key, r.text, &ext), OPOS_SUCCESS) << ext;
        // For "120" the run is: select the printer, justification -1, margin 120, the graphic,
        // margin 0. It must appear without a gap.
        std::string expected = bytes(cmd(c, cmd::SelectPrinter));
        for (const auto& [id, v] : r.before) expected += bytes(cmd(c, id, v));
        expected += bytes(graphic);
        for (const auto& [id, v] : r.after) expected += bytes(cmd(c, id, v));
        EXPECT_NE(allWrites().find(expected), std::string::npos);
    }
}

}   // namespace

}   // namespace posprinter2::testing
