// Graphics kept by key code on the simulated printer: NV graphics and the download area, the GS *
// image, their free room, the key list in blocks, and what a restart and ESC @ leave of them.
#include "outside/devsim/Printer.h"
#include "outside/devsim/tests/PrinterOptions.h"
#include "outside/testing/OutsideTesting.h"

#include "platform/base/Clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using devsim::testing::options;
using plat::testing::Bytes;
using plat::testing::operator+;

// The function codes that define a graphic. Raster data runs row by row with eight dots across in
// a byte; column data runs column by column with eight dots down in a byte.
constexpr std::uint8_t kNvRaster = 0x43, kNvColumn = 0x44, kDlRaster = 0x53, kDlColumn = 0x54;

// Frames a graphics function with a four-byte count, low byte first. The count includes the 0x30
// and the function code, hence the 2: a 16 x 2 one-plane definition has 8 + 1 + 4 = 13 parameter
// bytes and a count of 15.
Bytes gs8L(std::uint8_t fn, const Bytes& params)
{
    const size_t p = 2 + params.size();
    return Bytes{0x1D,
                 0x38,
                 0x4C,
                 static_cast<std::uint8_t>(p),
                 static_cast<std::uint8_t>(p >> 8),
                 static_cast<std::uint8_t>(p >> 16),
                 static_cast<std::uint8_t>(p >> 24),
                 0x30,
                 fn} +
        params;
}

// The same functions in the shorter frame, whose count has only two bytes. Parameters beyond 65533
// bytes would not fit, so definitions go through gs8L.
Bytes gsParenL(std::uint8_t fn, const Bytes& params)
{
    const size_t p = 2 + params.size();
    return Bytes{0x1D, 0x28, 0x4C, static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 8),
                 0x30, fn} +
        params;
}

// A definition of w x h dots under kc1 kc2, one plane of colour '1' a data block.
Bytes define(std::uint8_t fn, std::uint8_t kc1, std::uint8_t kc2, int w, int h,
             const std::vector<Bytes>& planes)
{
    // Width and height are in dots, low byte first, and the plane count must match the blocks that
    // follow.
    Bytes p{0x30,
            kc1,
            kc2,
            static_cast<std::uint8_t>(planes.size()),
            static_cast<std::uint8_t>(w),
            static_cast<std::uint8_t>(w >> 8),
            static_cast<std::uint8_t>(h),
            static_cast<std::uint8_t>(h >> 8)};
    // Each further plane takes the next colour, so two planes are sent as '1' and '2'.
    std::uint8_t colour = 0x31;
    for (const Bytes& plane : planes) p = p + Bytes{colour++} + plane;
    return gs8L(fn, p);
}

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }
// The decimal digits stand between a two-byte head and a zero: 90 bytes free in the NV area come
// as 0x37, '0', '9', '0', 0x00.
Bytes freeReply(char which, size_t n)
{
    return Bytes{0x37, static_cast<std::uint8_t>(which)} + text(std::to_string(n)) + Bytes{0};
}

const Bytes kNvFree = gsParenL(0x33, {}), kDlFree = gsParenL(0x34, {});
const Bytes kKeyList = gsParenL(0x40, {'K', 'C'});
const Bytes kAck{0x06}, kCan{0x18}, kSelect{0x1B, 0x3D, 0x01}, kInit{0x1B, 0x40};

// Reads until transmit has nothing more, so an answer longer than the buffer comes back whole. An
// empty result means that the printer sent nothing.
Bytes drain(devsim::Printer& p)
{
    Bytes out;
    std::uint8_t buf[512];
    while (size_t n = p.transmit(buf, sizeof buf, 0)) out.insert(out.end(), buf, buf + n);
    return out;
}

void send(devsim::Printer& p, const Bytes& b) { p.receive(b.data(), b.size()); }

// Takes whatever is waiting, so a reply left over from an earlier send would come in front of this
// one.
Bytes ask(devsim::Printer& p, const Bytes& b)
{
    p.receive(b.data(), b.size());
    return drain(p);
}

// Zero keeps the model's own NV room; another value replaces it in this freshly loaded copy only.
// The model is checked with EXPECT and a null return, because an ASSERT cannot leave a function
// that returns a value. Callers assert on the result.
std::unique_ptr<devsim::Printer> make(size_t nvBytes = 0)
{
    std::string error;
    auto model = devsim::loadModelFile(POS_BIN_DIR "/devsim-models/QV-C47II.json", &error);
    EXPECT_TRUE(model) << error;
    if (!model) return nullptr;
    if (nvBytes) model->nvGraphicsBytes = nvBytes;
    return devsim::Printer::create(*model, options());
}

// 16 x 2 raster: row 0 the left half, row 1 the right half.
const Bytes kRaster16x2{0xFF, 0x00, 0x00, 0xFF};
// 3 x 10 column data, two bytes a column: column x has dot y where (x + y) % 3 == 0.
Bytes columns3x10()
{
    // Ten dots down need two bytes a column, so three columns make six. Column 1 has its dots at
    // 2, 5 and 8: bytes 0x24 and 0x80.
    Bytes c(6, 0);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 10; ++y)
            if ((x + y) % 3 == 0)
                c[static_cast<size_t>(x * 2 + y / 8)] |= static_cast<std::uint8_t>(0x80 >> (y % 8));
    return c;
}

// The black dots of a page as "x,y" pairs from its first black row, for comparing pictures.
std::vector<std::pair<int, int>> blackDots(const devsim::Bitmap& b)
{
    // Only the vertical start is removed; x stays as printed, so a graphic at the wrong place
    // across the paper still differs.
    std::vector<std::pair<int, int>> dots;
    int top = -1;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            if (b.at(x, y)) {
                // Rows are scanned from the top, so the first black dot found fixes the row that
                // counts as 0.
                if (top < 0) top = y;
                dots.emplace_back(x, y - top);
            }
    return dots;
}

// Ends the page in progress, then returns the newest one. Without any page the bitmap is empty,
// which blackDots turns into an empty list.
devsim::Bitmap printedPage(devsim::Printer& p)
{
    p.flushPage();
    auto pages = p.pages();
    return pages.empty() ? devsim::Bitmap{} : pages.back().picture;
}

TEST(DevsimNvGraphics, EachCommandPrintsAsDocumented)
{
    // Each row: what is sent, the picture expected (the same dots as from `expected`, or no page
    // when empty), and the commands counted as unknown.
    const Bytes gsv16x2 = Bytes{0x1D, 0x76, 0x30, 0x00, 0x02, 0x00, 0x02, 0x00} + kRaster16x2;
    // Mode 3 of GS v 0 doubles both ways, the reference for a key printed at 2 x 2.
    const Bytes gsv16x2Double = Bytes{0x1D, 0x76, 0x30, 0x03, 0x02, 0x00, 0x02, 0x00} + kRaster16x2;
    // The pattern of columns3x10 turned into rows: one byte a row, its top three bits being the
    // three columns. Equal pictures therefore prove that column data was turned correctly.
    Bytes rows3x10(10, 0);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 10; ++y)
            if ((x + y) % 3 == 0) rows3x10[static_cast<size_t>(y)] |= static_cast<std::uint8_t>(0x80 >> x);
    const Bytes gsv3x10 = Bytes{0x1D, 0x76, 0x30, 0x00, 0x01, 0x00, 0x0A, 0x00} + rows3x10;
    // GS * 1 1: eight columns of one byte, column x holding its dot at row x (a diagonal).
    Bytes image{0x1D, 0x2A, 1, 1};
    Bytes diagonal(8, 0);
    for (int x = 0; x < 8; ++x) {
        // The same byte goes into both forms. A diagonal is its own mirror image, so its column
        // bytes and its raster bytes are identical.
        image.push_back(static_cast<std::uint8_t>(0x80 >> x));
        diagonal[static_cast<size_t>(x)] = static_cast<std::uint8_t>(0x80 >> x);
    }
    // The GS v 0 mode m takes the same 0 to 3 as GS / and FS p: 1 doubles across, 2 along, 3 both.
    auto gsvDiag = [&](std::uint8_t m) {
        return Bytes{0x1D, 0x76, 0x30, m, 0x01, 0x00, 0x08, 0x00} + diagonal;
    };
    // FS q: two NV bit images of 1 x 1 bytes, the diagonal and a full square.
    const Bytes fsq = Bytes{0x1C, 0x71, 2, 1, 0, 1, 0} + Bytes(image.begin() + 4, image.end()) +
        Bytes{1, 0, 1, 0} + Bytes(8, 0xFF);
    // The picture left after FS q has replaced the images, when number 1 is the full square
    // instead of the diagonal.
    const Bytes square = Bytes{0x1D, 0x76, 0x30, 0x00, 0x01, 0x00, 0x08, 0x00} + Bytes(8, 0xFF);
    const Bytes nv = define(kNvRaster, 'K', ' ', 16, 2, {kRaster16x2});
    const Bytes dl = define(kDlRaster, 0x30, 0x31, 16, 2, {kRaster16x2});
    // The unknown count separates the failures. Printing a key that is not there counts once; a
    // malformed definition counts once more, since the print after it finds nothing either. A 16 x
    // 2 plane needs exactly four data bytes, so the rows with three and with five both give 2. Row
    // 24 gives 1, because its first image prints and only the second is gone.
    struct Row {
        const char* name;
        Bytes send;
        Bytes expected;   // printed the same way by GS v 0; empty: no page
        unsigned unknown;
    } rows[] = {
        /* 0 */ {"NV raster by key", nv + gsParenL(0x45, {'K', ' ', 1, 1}), gsv16x2, 0},
        /* 1 */ {"NV raster at 2x2", nv + gsParenL(0x45, {'K', ' ', 2, 2}), gsv16x2Double, 0},
        /* 2 */
        {"NV column", define(kNvColumn, '!', '!', 3, 10, {columns3x10()}) + gsParenL(0x45, {'!', '!', 1, 1}),
         gsv3x10, 0},
        /* 3 */ {"download raster", dl + gs8L(0x55, {0x30, 0x31, 1, 1}), gsv16x2, 0},
        /* 4 */
        {"download column",
         define(kDlColumn, 0x30, 0x32, 3, 10, {columns3x10()}) + gs8L(0x55, {0x30, 0x32, 1, 1}), gsv3x10, 0},
        /* 5 */
        {"two colour planes print black",
         define(kNvRaster, 'A', 'A', 16, 2, {{0xFF, 0, 0, 0}, {0, 0, 0, 0xFF}}) +
             gsParenL(0x45, {'A', 'A', 1, 1}),
         gsv16x2, 0},
        /* 6 */ {"GS * and GS / 0", image + Bytes{0x1D, 0x2F, 0}, gsvDiag(0), 0},
        /* 7 */ {"GS / 1 doubles across", image + Bytes{0x1D, 0x2F, 1}, gsvDiag(1), 0},
        /* 8 */ {"GS / '2' doubles along", image + Bytes{0x1D, 0x2F, '2'}, gsvDiag(2), 0},
        /* 9 */ {"GS / 3 both", image + Bytes{0x1D, 0x2F, 3}, gsvDiag(3), 0},
        /*10 */ {"an unknown key prints nothing", nv + gsParenL(0x45, {'K', '!', 1, 1}), {}, 1},
        /*11 */ {"a download key is not an NV key", dl + gsParenL(0x45, {0x30, 0x31, 1, 1}), {}, 1},
        /*12 */ {"deleted", nv + gsParenL(0x42, {'K', ' '}) + gsParenL(0x45, {'K', ' ', 1, 1}), {}, 1},
        /*13 */
        {"all deleted", nv + gsParenL(0x41, {'C', 'L', 'R'}) + gsParenL(0x45, {'K', ' ', 1, 1}), {}, 1},
        /*14 */ {"download deleted", dl + gs8L(0x52, {0x30, 0x31}) + gs8L(0x55, {0x30, 0x31, 1, 1}), {}, 1},
        /*15 */
        {"download all deleted", dl + gs8L(0x51, {'C', 'L', 'R'}) + gs8L(0x55, {0x30, 0x31, 1, 1}), {}, 1},
        /*16 */
        {"a byte short: refused",
         gs8L(kNvRaster, {0x30, 'K', ' ', 1, 16, 0, 2, 0, 0x31, 0xFF, 0, 0}) +
             gsParenL(0x45, {'K', ' ', 1, 1}),
         {},
         2},
        /*17 */
        {"a byte over: refused",
         gs8L(kNvRaster, {0x30, 'K', ' ', 1, 16, 0, 2, 0, 0x31, 0xFF, 0, 0, 0xFF, 0}) +
             gsParenL(0x45, {'K', ' ', 1, 1}),
         {},
         2},
        /*18 */
        {"colour 4 of one plane: refused",
         gs8L(kNvRaster, {0x30, 'K', ' ', 1, 16, 0, 2, 0, 0x34}) + kRaster16x2 +
             gsParenL(0x45, {'K', ' ', 1, 1}),
         {},
         2},
        /*19 */
        {"GS * 49 bytes down: refused",
         Bytes{0x1D, 0x2A, 1, 49} + Bytes(49 * 8, 0xFF) + Bytes{0x1D, 0x2F, 0},
         {},
         2},
        /*20 */ {"GS / without an image", Bytes{0x1D, 0x2F, 0}, {}, 1},
        /*21 */ {"FS p 1 0: the first NV bit image", fsq + Bytes{0x1C, 0x70, 1, 0}, gsvDiag(0), 0},
        /*22 */
        {"FS p 2 '3': the second, doubled both ways", fsq + Bytes{0x1C, 0x70, 2, '3'},
         Bytes{0x1D, 0x76, 0x30, 0x03, 0x01, 0x00, 0x08, 0x00} + Bytes(8, 0xFF), 0},
        /*23 */ {"FS p 3: no third image", fsq + Bytes{0x1C, 0x70, 3, 0}, {}, 1},
        /*24 */
        {"FS q replaces the images kept",
         fsq + Bytes{0x1C, 0x71, 1, 1, 0, 1, 0} + Bytes(8, 0xFF) + Bytes{0x1C, 0x70, 1, 0} +
             Bytes{0x1C, 0x70, 2, 0},
         square, 1},
        /*25 */
        {"FS q of 289 bytes down: nothing kept",
         Bytes{0x1C, 0x71, 1, 1, 0, 0x21, 0x01} + Bytes{0x1C, 0x70, 1, 0},
         {},
         2},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        // A new printer for each row, so neither kept graphics nor the unknown count carry over.
        auto p = make();
        ASSERT_TRUE(p);
        p->receive(r.send.data(), r.send.size());
        const devsim::Bitmap got = printedPage(*p);
        EXPECT_EQ(p->unknownCommands(), r.unknown) << "row " << i << " " << r.name;
        // Here no black dot is enough; a page may or may not exist.
        if (r.expected.empty()) {
            EXPECT_TRUE(blackDots(got).empty()) << "row " << i << " " << r.name;
            continue;
        }
        // The reference is printed by a second printer through GS v 0, which needs nothing stored,
        // so a fault in the kept graphics cannot affect both sides.
        auto q = make();
        q->receive(r.expected.data(), r.expected.size());
        const devsim::Bitmap want = printedPage(*q);
        // Guards the comparison below, which two blank pages would pass.
        EXPECT_FALSE(blackDots(want).empty()) << "row " << i;
        EXPECT_EQ(blackDots(got), blackDots(want)) << "row " << i << " " << r.name;
        // blackDots drops the rows above the picture, so the height is compared on its own to
        // catch a wrong feed.
        EXPECT_EQ(got.height, want.height) << "row " << i << " " << r.name;
    }
}

TEST(DevsimNvGraphics, PrintsAfterThePendingLineAtTheAlignment)
{
    auto p = make();
    ASSERT_TRUE(p);
    // "AB" has no line feed, so it is still pending when the graphic is asked for and has to be
    // printed first, on a line of its own.
    const Bytes bytes = define(kNvRaster, 'K', ' ', 16, 2, {kRaster16x2}) + Bytes{0x1B, 0x61, 1} +
        text("AB") + gsParenL(0x45, {'K', ' ', 1, 1});
    send(*p, bytes);
    const devsim::Bitmap page = printedPage(*p);
    ASSERT_GE(page.height, 26);
    // Centred on 576 dots, the 16 dot graphic starts at 280. It is the last thing printed, so it
    // fills the two bottom rows.
    const int x0 = (576 - 16) / 2, y0 = page.height - 2;
    for (int x = 0; x < 16; ++x) {
        // 0xFF 0x00 is the upper row, black in its left half; the row below is the reverse.
        EXPECT_EQ(page.at(x0 + x, y0), x < 8) << x;
        EXPECT_EQ(page.at(x0 + x, y0 + 1), x >= 8) << x;
    }
    int textDots = 0;
    for (int y = 0; y < y0; ++y)
        for (int x = 0; x < page.width; ++x) textDots += page.at(x, y);
    EXPECT_GT(textDots, 0) << "\"AB\" printed above the graphic";
}

// Both areas are asked by command and through the printer's own methods, which must agree. A
// graphic costs its data and one byte for each plane, and deleting it gives back exactly that
// much.
TEST(DevsimNvGraphics, FreeRoomFallsAndReturns)
{
    auto p = make();
    ASSERT_TRUE(p);
    EXPECT_EQ(ask(*p, kNvFree), freeReply('0', 262144)) << "QV-C47II's nvGraphicsBytes";
    EXPECT_EQ(ask(*p, kDlFree), freeReply('1', 65536)) << "QV-C47II's downloadGraphicsBytes";

    // 16 x 2 raster, one plane: 1 + 4 bytes; 3 x 10 column, two planes: 2 x (1 + 6).
    send(*p, define(kNvRaster, 'K', ' ', 16, 2, {kRaster16x2}));
    EXPECT_EQ(ask(*p, kNvFree), freeReply('0', 262144 - 5));
    // Each plane costs 1 + 3 * 2 = 7 bytes, which leaves 65522. The NV area is not touched by it.
    send(*p, define(kDlColumn, 0x30, 0x31, 3, 10, {columns3x10(), columns3x10()}));
    EXPECT_EQ(ask(*p, kDlFree), freeReply('1', 65536 - 14));
    EXPECT_EQ(p->nvGraphicsFree(), 262144u - 5);
    EXPECT_EQ(p->downloadGraphicsFree(), 65536u - 14);

    send(*p, gsParenL(0x42, {'K', ' '}));
    EXPECT_EQ(ask(*p, kNvFree), freeReply('0', 262144));
    // The download area is emptied as a whole here, while the NV graphic above was deleted by its
    // key; both must return to the full room.
    send(*p, gs8L(0x51, {'C', 'L', 'R'}));
    EXPECT_EQ(ask(*p, kDlFree), freeReply('1', 65536));
}

TEST(DevsimNvGraphics, ADefinitionBeyondTheFreeRoomIsRefusedAndKeepsTheOldOne)
{
    // A room of 100 bytes lets the test reach the exact limit with small graphics.
    auto p = make(100);
    ASSERT_TRUE(p);
    // 8 x 99, one plane: exactly 100 bytes.
    send(*p, define(kNvRaster, 'A', 'A', 8, 99, {Bytes(99, 0x80)}));
    EXPECT_EQ(ask(*p, kNvFree), freeReply('0', 0)) << "exactly the room fits";
    // Costs 1 + 1 bytes while none are free. The command is well formed, so it is refused without
    // being counted as unknown.
    send(*p, define(kNvRaster, 'B', 'B', 8, 1, {Bytes{0xFF}}));
    EXPECT_EQ(p->nvGraphicsKeys(), (std::vector<std::pair<std::uint8_t, std::uint8_t>>{{'A', 'A'}}))
        << "two bytes beyond the free room";
    // Replacing AA by 8 x 100 would take 101 bytes: refused, AA stays as it was.
    send(*p, define(kNvRaster, 'A', 'A', 8, 100, {Bytes(100, 0xFF)}));
    send(*p, gsParenL(0x45, {'A', 'A', 1, 1}));
    const devsim::Bitmap page = printedPage(*p);
    // Each byte 0x80 is a single dot, so the old graphic has 99 dots, where the refused one would
    // have had 800.
    EXPECT_EQ(blackDots(page).size(), 99u) << "the old graphic: one dot a row";
    // Replacing it by a smaller one frees what the old one took.
    send(*p, define(kNvRaster, 'A', 'A', 8, 9, {Bytes(9, 0xFF)}));
    // The new graphic takes 1 + 9 = 10 bytes. None were free before it, so it can only be accepted
    // if the room of the graphic it replaces is counted in.
    EXPECT_EQ(ask(*p, kNvFree), freeReply('0', 90));
    EXPECT_EQ(p->unknownCommands(), 0u) << "a refusal is no unknown command";
    EXPECT_FALSE(p->defineNvGraphic('C', 'C', devsim::Bitmap{8, 91, std::vector<std::uint8_t>(8 * 91, 1)}))
        << "92 bytes, 90 free";
    // 1 + 89 bytes fill the 90 free ones exactly, the counterpart of the refusal two bytes larger
    // just above.
    EXPECT_TRUE(p->defineNvGraphic('C', 'C', devsim::Bitmap{8, 89, std::vector<std::uint8_t>(8 * 89, 1)}));
    // There is no room left either, but 0x1F lies just below 0x20, the first code that the other
    // tests use in a key.
    EXPECT_FALSE(p->defineNvGraphic(0x1F, 'C', devsim::Bitmap{1, 1, {1}})) << "no key code";
}

TEST(DevsimNvGraphics, TheKeyListComesInBlocksOfThirtyTwoPairs)
{
    auto p = make();
    ASSERT_TRUE(p);
    std::vector<std::pair<std::uint8_t, std::uint8_t>> keys;
    // Defined in descending order; the list is ascending.
    for (int k = 69; k >= 0; --k) {
        // Splits k into tens and units: 69 becomes 0x26 0x39 and 0 becomes 0x20 0x30, so ascending
        // k is also ascending key order.
        const std::uint8_t kc1 = static_cast<std::uint8_t>(0x20 + k / 10),
                           kc2 = static_cast<std::uint8_t>(0x30 + k % 10);
        ASSERT_TRUE(p->defineNvGraphic(kc1, kc2, devsim::Bitmap{1, 1, {1}}));
        // Inserting at the front turns the descending order of definition into the ascending order
        // expected of the list.
        keys.insert(keys.begin(), {kc1, kc2});
    }
    EXPECT_EQ(p->nvGraphicsKeys(), keys);
    // Status 0x41 says that more blocks follow and 0x40 marks the last. Seventy keys split into
    // 32, 32 and 6.
    auto block = [&](std::uint8_t status, size_t from, size_t count) {
        Bytes b{0x37, 0x70, status};
        for (size_t i = from; i < from + count; ++i) b.insert(b.end(), {keys[i].first, keys[i].second});
        b.push_back(0);
        return b;
    };
    EXPECT_EQ(ask(*p, kSelect + kKeyList), block(0x41, 0, 32));
    EXPECT_EQ(ask(*p, kSelect + kAck), block(0x41, 32, 32)) << "ESC = before the ACK";
    // Each ACK fetches one block. The ESC = sent before the previous ACK did not end the transfer.
    EXPECT_EQ(ask(*p, kAck), block(0x40, 64, 6));
    EXPECT_EQ(ask(*p, kAck), Bytes{}) << "3 blocks, 2 ACKs";

    EXPECT_EQ(ask(*p, kKeyList), block(0x41, 0, 32));
    // CAN gives up the two blocks that were left, so the ACK after it has nothing to fetch.
    EXPECT_EQ(ask(*p, kCan + kAck), Bytes{}) << "none after CAN";

    send(*p, gsParenL(0x41, {'C', 'L', 'R'}));
    EXPECT_EQ(ask(*p, kKeyList), (Bytes{0x37, 0x70, 0x40, 0})) << "an empty list: one last block";

    // Blocks unless a model says "nvKeyList": "plain" (every service reads the blocks; a plain
    // reply read as one would take its first key code for the block's status).
    auto rc80t = devsim::Printer::create("RC80T", options());
    ASSERT_TRUE(rc80t && rc80t->defineNvGraphic('@', 'A', devsim::Bitmap{1, 1, {1}}));
    EXPECT_EQ(ask(*rc80t, kKeyList), (Bytes{0x37, 0x70, 0x40, '@', 'A', 0}));
    std::string error;
    auto model = devsim::loadModelFile(POS_BIN_DIR "/devsim-models/RC80T.json", &error);
    ASSERT_TRUE(model) << error;
    // Changed in the loaded copy only, so the RC80T created above keeps its block replies.
    model->nvKeyListBlocks = false;
    auto plain = devsim::Printer::create(*model, options());
    ASSERT_TRUE(plain);
    ASSERT_TRUE(plain->defineNvGraphic('2', 'B', devsim::Bitmap{1, 1, {1}}));
    ASSERT_TRUE(plain->defineNvGraphic('1', 'A', devsim::Bitmap{1, 1, {1}}));
    // The plain form has head 0x72 and no status byte, and its keys are sorted too, although '2'
    // 'B' was defined first.
    EXPECT_EQ(ask(*plain, kKeyList), (Bytes{0x37, 0x72, '1', 'A', '2', 'B', 0}));
}

TEST(DevsimNvGraphics, RestartAndInitialiseEmptyTheDownloadAreaOnly)
{
    // The restart is timed by this clock, so the test moves time itself instead of waiting. It is
    // declared before the printer and so outlives it.
    plat::ManualClock clock;
    plat::ScopedClock scoped(clock);
    auto p = make();
    ASSERT_TRUE(p);
    // Fills all three stores: an NV graphic, a download graphic and the GS * image.
    const Bytes all = define(kNvRaster, 'K', ' ', 16, 2, {kRaster16x2}) +
        define(kDlRaster, 0x30, 0x31, 16, 2, {kRaster16x2}) + Bytes{0x1D, 0x2A, 1, 1} + Bytes(8, 0xFF);
    // Prints from each store in turn. A store that is empty adds one unknown command, so the count
    // tells how many were lost.
    const Bytes prints =
        gsParenL(0x45, {'K', ' ', 1, 1}) + gs8L(0x55, {0x30, 0x31, 1, 1}) + Bytes{0x1D, 0x2F, 0};

    send(*p, all);
    send(*p, kInit);
    EXPECT_EQ(p->downloadGraphicsFree(), 65536u) << "ESC @";
    send(*p, prints);
    EXPECT_EQ(p->unknownCommands(), 2u) << "download graphic and GS * image gone";
    EXPECT_EQ(p->nvGraphicsFree(), 262144u - 5) << "NV kept";
    // The raster has eight black dots in each of its two rows, so 16 dots mean that it printed
    // once and nothing else did.
    EXPECT_EQ(blackDots(printedPage(*p)).size(), 16u) << "the NV graphic prints";

    // Fills the stores again, since ESC @ emptied two of them; otherwise the restart would have
    // nothing to clear. The NV graphic merely replaces itself under the same key.
    send(*p, all);
    p->requestRestart(100);
    // Advances by exactly the 100 ms asked for, after which the printer must be present again.
    // Commands are sent only after that check.
    clock.advance(100);
    ASSERT_TRUE(p->present());
    EXPECT_EQ(p->downloadGraphicsFree(), 65536u) << "restart";
    send(*p, prints);
    // The count runs on across the restart: two from the prints after ESC @ and two from these.
    EXPECT_EQ(p->unknownCommands(), 4u);
    EXPECT_EQ(p->nvGraphicsKeys(), (std::vector<std::pair<std::uint8_t, std::uint8_t>>{{'K', ' '}}));
    // The page from before the restart was already ended, so only the newest one is counted, again
    // with 16 dots.
    EXPECT_EQ(blackDots(printedPage(*p)).size(), 16u) << "the NV graphic still prints";
}

}   // namespace
