/*
 * Feeds a receipt's bytes to a renderer library loaded at run time and collects what its callbacks
 * report as an 8-bit grey picture and UTF-16 text, which end up in a BMP and a text file. After
 * bind, render starts the library where needed and writes the bytes; the callbacks append rows,
 * rules and characters, and onReady either feeds the rest or finishes the files. The callbacks are
 * static and find their object through g_target, so one binding at a time receives them. Two
 * counters steer the picture: the row position announced by feeds and the rows written so far.
 */
#include "journalviewer/ReceiptRender.h"

#include "journalviewer/FontFiles.h"
#include "journalviewer/ShiftJis2004.h"
#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"

#include <cstdio>
#include <cstring>

namespace journalviewer {

namespace {

constexpr std::uint8_t kWhite = 255, kBlack = 0;
constexpr int kTopMarginRows = 70;
constexpr int kSideMargin = 27;
constexpr int kBmpDepth = 24;
constexpr const char* kModelFile = "multi.efx";
constexpr const char* kArchive = "multi.zip";
constexpr const char* kFontFolder = "font";
constexpr const char* kFontFile = "font_multi.rcx";
constexpr const char* kPresetModels[] = {"QV-C47", "QV-C46V"};
constexpr std::uint8_t kSelectKanjiTable[] = {0x1B, 0x74, 0x01};
constexpr std::uint8_t kKanjiMode[] = {0x1C, 0x43, 0x01};
constexpr std::uint8_t kUposMotionUnits[] = {0x1D, 0x50, 0xCB, 0xCB};

// Set by each render to the object that called it, and cleared by that object's destructor.
CReceiptRenderLib* g_target = nullptr;   // the binding the callbacks go to
bool g_initialized = false;              // QVS_Init runs once per process

void appendRows(std::vector<std::uint8_t>& picture, std::int32_t rowWidth, std::int32_t rows,
                std::uint8_t value)
{
    // Rows are multiplied as size_t, so a tall picture does not overflow 32 bits. A count of zero
    // or less adds nothing.
    if (rows > 0 && rowWidth > 0)
        picture.insert(picture.end(), static_cast<size_t>(rows) * static_cast<size_t>(rowWidth), value);
}

// Pads the picture with white rows up to the announced position.
void catchUp(CReceiptRenderLibData& d, std::vector<std::uint8_t>& picture)
{
    // With 100 rows announced and 94 written, 6 white rows follow. Nothing happens when the
    // written rows are level or ahead.
    if (d.writtenRows < d.announcedRows) {
        appendRows(picture, d.rowWidth, d.announcedRows - d.writtenRows, kWhite);
        d.writtenRows = d.announcedRows;
    }
}

// JIS X 0208 row and cell to Shift_JIS.
std::uint32_t shiftJisOf(std::uint32_t jis)
{
    // Two JIS rows share one lead byte: odd rows take the lower trail bytes, even rows those from
    // 0x9F. For 0x3021 the lead is (0x0F >> 1) + 0x81 = 0x88 and the trail 0x21 + 0x7E = 0x9F,
    // which gives 0x889F.
    std::uint32_t row = (jis >> 8) & 0xFF, cell = jis & 0xFF;
    std::uint32_t lead = ((row - 0x21) >> 1) + 0x81;
    // Lead bytes jump from 0x9F to 0xE0, because Shift_JIS uses the range between for single-byte
    // katakana.
    if (lead >= 0xA0) lead += 0x40;
    std::uint32_t trail;
    if (row & 1) {
        trail = cell + 0x1F;
        // 0x7F is not a trail byte in Shift_JIS, so cell 0x60 becomes 0x80 and the cells after it
        // move up by one.
        if (trail >= 0x7F) ++trail;
    } else {
        trail = cell + 0x7E;
    }
    return lead << 8 | trail;
}

// Code page 950 is Big5, 54936 GB18030 and 51949 EUC-KR; other kinds fall back to the system's
// ANSI code page.
UINT codePageOfKind(std::int32_t kind)
{
    switch (kind) {
    case 2: return 950;
    case 3:
    case 4: return 54936;
    case 5: return 51949;
    }
    return CP_ACP;
}

}   // namespace

// Empties the data for another receipt. restartFlag is left alone, so a library already started
// for this data is not started again because of a reset.
void CReceiptRenderLibData::reset()
{
    m_receipt.clear();
    m_picture.clear();
    m_text.clear();
    fedBytes = announcedRows = rowWidth = writtenRows = 0;
}

CReceiptRenderLib::CReceiptRenderLib(std::string programFolder, std::string dataFolder, std::string workName)
    : m_programFolder(std::move(programFolder)), m_dataFolder(std::move(dataFolder)), m_workName(std::move(workName))
{}

CReceiptRenderLib::~CReceiptRenderLib()
{
    // Callbacks test g_target first, so one that arrives after this does nothing. Another object
    // that has become the target meanwhile keeps its place.
    if (g_target == this) g_target = nullptr;
    if (m_module) FreeLibrary(m_module);
}

void CReceiptRenderLib::bind(const std::string& libraryPath)
{
    m_module = plat::loadModule(libraryPath);
    if (!m_module) return;
    // The code below tests each of these pointers before it calls through it, so a library without
    // one of the functions just skips that step.
    m_init = plat::symbol<QVS_Init_t>(m_module, "QVS_Init");
    m_start = plat::symbol<QVS_Start_t>(m_module, "QVS_Start");
    m_exit = plat::symbol<QVS_Exit_t>(m_module, "QVS_Exit");
    m_setCallbackFunc = plat::symbol<QVS_SetCallbackFunc_t>(m_module, "QVS_SetCallbackFunc");
    m_writeCmd = plat::symbol<QVS_WriteCmd_t>(m_module, "QVS_WriteCmd");
    m_setExtFactor = plat::symbol<QVS_SetExtFactor_t>(m_module, "QVS_SetExtFactor");
    m_setParameter = plat::symbol<QVS_SetParameter_t>(m_module, "QVS_SetParameter");
}

std::string CReceiptRenderLib::bmpPath() const { return plat::joinPath(m_dataFolder, m_workName + ".bmp"); }
std::string CReceiptRenderLib::textPath() const { return plat::joinPath(m_dataFolder, m_workName + ".txt"); }

// The width of a picture row in dots, which is also its length in bytes, as the picture keeps one
// byte per dot. An 80 mm receipt at 203 dpi has 576, or 546 with narrow columns.
std::int32_t CReceiptRenderLib::dotWidthOf(const RenderProfile& p)
{
    if (!p.is203Dpi) return p.isPaper58 ? 360 : p.isNarrow ? 480 : 512;
    if (!p.isPaper58) return p.isNarrow ? 546 : 576;
    if (p.isNarrow) return 378;
    return p.uses416Dots ? 416 : 420;
}

// The width handed to the library; 0 means that start() sets none.
std::int32_t CReceiptRenderLib::parameterWidthOf(const RenderProfile& p)
{
    if (!p.is203Dpi) return 0;
    if (p.isPaper58) return p.uses416Dots ? 416 : p.isNarrow ? 378 : 420;
    return p.isNarrow ? 512 : 0;
}

void CReceiptRenderLib::initializeOnce()
{
    if (g_initialized) return;
    // Set before the work, so it is tried once per process, whichever object comes first; the
    // model of that object chooses the folder.
    g_initialized = true;
    std::string models = plat::joinPath(m_dataFolder, "models");
    for (const char* m : kPresetModels) plat::createDirectories(plat::joinPath(models, m), 0755);
    // A model name that safeChild does not accept yields no folder, and the library then gets the
    // models folder itself.
    auto folder = plat::safeChild(models, model);
    if (folder) plat::createDirectories(*folder, 0755);
    if (m_init) m_init(folder ? folder->c_str() : models.c_str());
}

// The order counts: callbacks, fonts and width are in place before QVS_Start, which is given the
// font file's path.
void CReceiptRenderLib::start()
{
    const QVS_Callback callbacks[kRenderCallbacks] = {onLine,      onFeed,  onRule,
                                                      onCharacter, onReady, onReceived};
    if (m_setCallbackFunc)
        for (int i = 0; i < kRenderCallbacks; ++i) m_setCallbackFunc(i, callbacks[i], 0);
    plat::createDirectories(m_dataFolder, 0755);
    std::string archive = plat::joinPath(m_dataFolder, kArchive);
    cutOutFontArchive(plat::joinPath(m_programFolder, kModelFile), archive);
    std::string fonts = plat::joinPath(m_dataFolder, kFontFolder);
    // The folder's existence is the sign that the fonts are unpacked. A failed unpacking therefore
    // removes the whole folder, or a half-filled one would pass this test from then on.
    if (!plat::directoryExists(fonts) && plat::createDirectories(fonts, 0755) &&
        unpackFonts(m_programFolder, archive, fonts, 1) != 0)
        plat::removeTree(fonts);   // unpacked again next start
    std::int32_t width = parameterWidthOf(profile);
    if (width && m_setParameter) m_setParameter(width);
    if (m_start) m_start(plat::joinPath(fonts, kFontFile).c_str(), kRenderBufferSize);
}

// Writes bytes to the renderer; with `feed`, the accepted count is added to its fedBytes once the
// call has returned.
void CReceiptRenderLib::write(const std::uint8_t* bytes, size_t count, CReceiptRenderLibData* feed)
{
    if (!m_writeCmd) return;
    std::int32_t accepted = 0;
    // The library takes a 32-bit count, so a longer input is cut to what fits.
    std::int32_t n = static_cast<std::int32_t>(std::min<size_t>(count, static_cast<size_t>(INT32_MAX)));
    m_writeCmd(bytes, n, &accepted, 0);
    // The reported count is held between 0 and n, so fedBytes cannot move backwards or past the
    // bytes handed over.
    if (feed) feed->fedBytes += std::clamp(accepted, 0, n);
}

// The object keeps a pointer to d after the return, so d must live as long as callbacks may still
// arrive.
void CReceiptRenderLib::render(CReceiptRenderLibData& d)
{
    if (!bound()) return;
    g_target = this;
    m_data = &d;
    m_dotWidth = dotWidthOf(profile);
    d.rowWidth = m_dotWidth;
    // With 0 the library is started once and the flag becomes -1; with 1 it is started at every
    // render. Other values use the running library.
    if (d.restartFlag == 1 || d.restartFlag == 0) {
        initializeOnce();
        start();
        if (d.restartFlag == 0) d.restartFlag = -1;
    }
    // Without a top logo the picture begins with a white margin. Both counters move by the same 70
    // rows, or catchUp would add the margin a second time.
    if (!profile.topLogo) {
        appendRows(d.m_picture, d.rowWidth, kTopMarginRows, kWhite);
        d.writtenRows += kTopMarginRows;
        d.announcedRows += kTopMarginRows;
    }
    // These commands are not part of the receipt, so they pass no feed: fedBytes is an index into
    // m_receipt and would otherwise skip receipt bytes.
    if (profile.fontLanguage == 1) write(kSelectKanjiTable, sizeof kSelectKanjiTable, nullptr);
    if (profile.kanjiBox && profile.fontLanguage == 1) write(kKanjiMode, sizeof kKanjiMode, nullptr);
    if (profile.useUpos && profile.is203Dpi && profile.isNarrow)
        write(kUposMotionUnits, sizeof kUposMotionUnits, nullptr);
    // Continues behind the bytes already accepted: with 400 of 1000 taken, the write starts at
    // byte 400 and offers 600.
    size_t from = static_cast<size_t>(std::max(d.fedBytes, 0));
    if (from < d.m_receipt.size()) write(d.m_receipt.data() + from, d.m_receipt.size() - from, &d);
}

void CReceiptRenderLib::onLine(std::int32_t, const void* record)
{
    if (!g_target || !g_target->m_data || !record) return;
    auto& d = *g_target->m_data;
    const auto& r = *static_cast<const QVS_LineRecord*>(record);
    // Feeds announced before this line become white rows first, so the band lands below them.
    catchUp(d, d.m_picture);
    if (r.rows > 0 && r.bytesPerRow >= 0 && r.band) {
        size_t b = static_cast<size_t>(r.bytesPerRow), w = static_cast<size_t>(d.rowWidth);
        for (std::int32_t y = 0; y < r.rows; ++y) {
            const std::uint8_t* row = r.band + b * static_cast<size_t>(y);
            // Each row is brought to exactly rowWidth bytes, since row positions are worked out by
            // multiplication: 560 bytes on a 576-dot row get 16 white ones, and longer rows are
            // cut.
            size_t take = std::min(b, w);
            d.m_picture.insert(d.m_picture.end(), row, row + take);
            d.m_picture.insert(d.m_picture.end(), w - take, kWhite);
        }
        // Only the written count moves. From 70 and 70, a band of 24 rows makes 94 written; a feed
        // of 30 then announces 100, and the next catchUp adds just the 6 missing rows.
        d.writtenRows += r.rows;
    }
    // The line ends in the text even when it brought no picture rows.
    d.m_text += u"\r\n";
}

// A feed only moves the announced position. The white rows are added later, so a rule can still be
// placed inside the gap.
void CReceiptRenderLib::onFeed(std::int32_t, const void* record)
{
    if (!g_target || !g_target->m_data || !record) return;
    g_target->m_data->announcedRows += static_cast<const QVS_FeedRecord*>(record)->rows;
}

void CReceiptRenderLib::onRule(std::int32_t, const void* record)
{
    if (!g_target || !g_target->m_data || !record) return;
    auto& d = *g_target->m_data;
    std::int32_t o = static_cast<const QVS_RuleRecord*>(record)->offset;
    std::int32_t a = d.announcedRows, w = d.writtenRows;
    // The rule falls into the gap that is announced but not yet written. With 100 announced, 70
    // written and offset -5, 25 white rows and the black one follow, which makes 96 written and
    // leaves 4 for the next catchUp.
    if (a > w && a - w + o > 0) {
        appendRows(d.m_picture, d.rowWidth, a - w + o, kWhite);
        appendRows(d.m_picture, d.rowWidth, 1, kBlack);
        d.writtenRows += a - w + o + 1;
        return;
    }
    catchUp(d, d.m_picture);
    // From here the offset counts from the end of the written rows: 94 written and offset -4 mean
    // row 90.
    std::int32_t p = d.writtenRows + o;
    if (p == 0) return;
    if (p >= d.writtenRows) {
        // At or beyond the written rows: white up to row p, then the black row.
        appendRows(d.m_picture, d.rowWidth, p - d.writtenRows, kWhite);
        appendRows(d.m_picture, d.rowWidth, 1, kBlack);
        d.writtenRows = p + 1;
    } else if (p > 0) {
        // The row is already in the picture, so it is painted over in place and neither counter
        // changes.
        std::fill_n(d.m_picture.begin() + static_cast<long>(p) * d.rowWidth, d.rowWidth, kBlack);
    } else {
        appendRows(d.m_picture, d.rowWidth, -p, kWhite);
        d.writtenRows += -p;
        d.announcedRows += -p;
    }
}

void CReceiptRenderLib::onCharacter(std::int32_t, const void* record)
{
    if (!g_target || !g_target->m_data || !record) return;
    auto& d = *g_target->m_data;
    const auto& r = *static_cast<const QVS_CharacterRecord*>(record);
    const auto code = static_cast<std::uint32_t>(r.code);
    // Kind 0 is a single byte read by the selected code table and character set, kind 1 a JIS code
    // that goes through Shift_JIS, and the rest are multi-byte codes of a code page.
    if (r.kind == 0) {
        d.m_codeConverter.select(r.codeTable, r.charSet);
        d.m_text += d.m_codeConverter.convertByte(static_cast<std::uint8_t>(code & 0xFF));
        return;
    }
    if (r.kind == 1) {
        auto u = ShiftJis2004::toUtf16(shiftJisOf(code));
        // A code without a counterpart adds nothing; some characters need two UTF-16 units.
        if (u.count >= 1) d.m_text += u.first;
        if (u.count == 2) d.m_text += u.second;
        return;
    }
    // The code is spread with its highest byte first and the leading zeros are skipped: 0x0000A440
    // leaves the two bytes A4 40. For code 0 the length becomes 0 and no text is added.
    char bytes[4] = {static_cast<char>(code >> 24), static_cast<char>(code >> 16),
                     static_cast<char>(code >> 8), static_cast<char>(code)};
    int first = 0;
    for (int i = 0; i < 3; ++i)
        if (bytes[i] == 0) first = i + 1;
    // The length is bounded because four used bytes leave no room for a closing zero.
    int len = static_cast<int>(strnlen(bytes + first, static_cast<size_t>(4 - first)));
    char16_t units[2] = {};
    int n = MultiByteToWideChar(codePageOfKind(r.kind), 0, bytes + first, len, units, 2);
    // A character outside the Basic Multilingual Plane keeps both halves of its pair.
    for (int i = 0; i < n; ++i) d.m_text += units[i];
}

void CReceiptRenderLib::onReady(std::int32_t, const void*)
{
    if (!g_target || !g_target->m_data) return;
    auto* self = g_target;
    auto& d = *self->m_data;
    size_t fed = static_cast<size_t>(std::max(d.fedBytes, 0));
    // The library may have accepted only part of the receipt. The rest is offered here, and the
    // files are written only once fedBytes has reached the end.
    if (fed < d.m_receipt.size()) {
        self->write(d.m_receipt.data() + fed, d.m_receipt.size() - fed, &d);
        return;
    }
    self->finishPicture(d);
}

void CReceiptRenderLib::onReceived(std::int32_t, const void* record)
{
    if (!g_target || !record || !g_target->memoLine) return;
    const auto& r = *static_cast<const QVS_ReceivedRecord*>(record);
    for (std::int32_t i = 0; r.bytes && i < r.count; ++i) {
        std::uint8_t b = r.bytes[i];
        // A line such as "1B ." or "41 A" takes four characters and the closing zero; bytes
        // outside printable ASCII show as a dot.
        char line[8];
        std::snprintf(line, sizeof line, "%02X %c", b, b >= 0x20 && b < 0x7F ? static_cast<char>(b) : '.');
        g_target->memoLine(line);
    }
}

void CReceiptRenderLib::finishPicture(CReceiptRenderLibData& d)
{
    // Turns a closing feed into white rows and makes sure that the picture holds at least
    // announcedRows rows, the height that is read from it below.
    catchUp(d, d.m_picture);
    if (d.m_picture.empty() || d.rowWidth <= 0) {
        if (renderedNothing) renderedNothing();
        return;
    }
    const int w = d.rowWidth, h = d.announcedRows;
    // One output row at a time: margins, the picture row, margins.
    std::vector<std::uint8_t> row(static_cast<size_t>(w + 2 * kSideMargin), kWhite);
    if (std::FILE* f = createDataFile(bmpPath())) {
        writeBmp(f, w + 2 * kSideMargin, h, kBmpDepth, [&](int y) {
            // Only the middle of the row is replaced, so the 27 white dots on either side stay;
            // 576 dots give a BMP 630 wide.
            std::memcpy(row.data() + kSideMargin,
                        d.m_picture.data() + static_cast<size_t>(y) * static_cast<size_t>(w),
                        static_cast<size_t>(w));
            // The same bytes serve as all three colour channels, which makes the 24-bit picture
            // grey.
            return BmpRow{row.data(), row.data(), row.data()};
        });
        std::fclose(f);
    }
    if (std::FILE* f = createDataFile(textPath())) {
        // The byte order mark of little-endian UTF-16; the loop writes the low byte of each unit
        // first to match it, whatever the machine's own order.
        std::string bytes("\xFF\xFE");
        for (char16_t u : d.m_text) {
            bytes += static_cast<char>(u & 0xFF);
            bytes += static_cast<char>(u >> 8);
        }
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    if (showRenderedPicture) showRenderedPicture(bmpPath());
}

}   // namespace journalviewer
