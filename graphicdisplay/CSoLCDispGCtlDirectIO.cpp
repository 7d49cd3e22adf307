// DirectIO: the raw output, the layout and character grid, the colours, the QR symbol, the
// pictures, the font order and the settings dialog.
#include "graphicdisplay/CSoLCDispGCtl.h"
#include "graphicdisplay/CSoLCDispGCtlParts.h"

#include "graphicdisplay/CDispCH3.h"
#include "graphicdisplay/CDispCmd.h"
#include "graphicdisplay/CImageData.h"
#include "graphicdisplay/CDispSetting.h"
#include "graphicdisplay/DispWidth.h"
#include "graphicdisplay/ServiceIdentity.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/com/Bstr.h"
#include "platform/opos/OposConstants.h"
#include "posshared/DispatchRows.h"
#include "posshared/PropertyTraceNames.h"
#include "posshared/display/DisplayDispatchRows.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>

namespace graphicdisplay {

using namespace plat::opos;
using posshared::ServiceCall;
using posshared::StatisticsRow;
using namespace ctlparts;

// Takes a DirectIO command number, checks it and turns it into display bytes, a window or font
// setting, or a dialog. The call wrapper asks only for an open device, so the branches that work
// on the display add the claimed and enabled test themselves. Commands 13 to 15 go to
// barcodeCommand; the others are looked up in a table whose rows say which tests and text
// conversion come before the handler. Layout, pictures and symbols live in members between calls,
// so a symbol's data must be stored with 13 before 14 can draw it, and 17 needs a picture that
// m_images already holds.
LONG CSoLCDispGCtl::DirectIO(LONG command, LONG* data, BSTR* text)
{
    return ServiceCall::run(
        *this, row(posshared::kDirectIORow), kMustBeOpen,
        [&](LONG& ext) {
            switch (command) {
            case 13:
            case 14:
            case 15: {
                // The state test comes first, then the printer's readiness, so barcodeCommand
                // starts with a ready device and tests only mode and arguments.
                if (LONG r = CheckState(kMustBeOpen | kMustBeClaimed | kMustBeEnabled)) return r;
                if (LONG r = CheckDeviceReady(ext)) return r;
                // A null text pointer and a null BSTR both count as empty text.
                const std::u16string value = text && *text ? std::u16string(plat::com::bstrView(*text)) : u"";
                // The number goes in by value, a null pointer as 0, so these three commands never
                // write back to the caller's data.
                return barcodeCommand(command, data ? *data : 0, value, ext);
            }
            // Succeeds on a device that is merely open and leaves data and text as they were.
            case 10002: return static_cast<LONG>(OPOS_SUCCESS);
            case kShowSettingDialog: {
                // Data 0 asks whether the dialog is there, 1 shows it.
                AFX_MANAGE_STATE(AfxGetStaticModuleState());
                // The module state switched above has to be in force before the dialog is made,
                // because MFC finds dialog resources through the current module.
                CDispSetting dialog(plat::toUtf8(m_deviceKey));
                // The answer to 0 is a 1 written into the caller's data. A null pointer or another
                // number does nothing and still succeeds.
                if (data && *data == 0)
                    *data = 1;
                else if (data && *data == 1)
                    dialog.DoModal();
                return static_cast<LONG>(OPOS_SUCCESS);
            }
            default: {
                // An unknown number is refused before the state test, so it reports a bad argument
                // even when the device is not claimed.
                if (!findDirectCommand(command)) return failWith(ext, OPOS_E_ILLEGAL, badArgument(1));
                if (LONG r = CheckState(kMustBeOpen | kMustBeClaimed | kMustBeEnabled)) return r;
                const std::u16string value = text && *text ? std::u16string(plat::com::bstrView(*text)) : u"";
                // Handlers work on this local copy, so they can take data by reference even when
                // the caller passed a null pointer.
                LONG number = data ? *data : 0;
                const LONG r = directCommand(command, number, value, ext);
                // Written back after failures too. Only directFontAt changes the number, and only
                // when it succeeds, so for the other commands the caller gets back what it passed.
                if (data) *data = number;
                return r;
            }
            }
        },
        command, data, text);
}

namespace {

// The numbers of a comma-separated list (an empty text has none).
std::vector<LONG> numbersOf(const CoreBytes& text)
{
    std::vector<LONG> out;
    if (text.empty()) return out;
    LONG* numbers = nullptr;
    // The list is allocated for the caller, who must free it. For two numbers such as 4,20 slots
    // is 3, and the loop below copies indexes 0 and 1.
    const LONG slots = AllocNumberList(text.c_str(), numbers);
    // Takes ownership before the vector grows, so the array is freed even if push_back throws.
    const std::unique_ptr<LONG[]> owned(numbers);
    // slots: the numbers and the closing 0.
    if (numbers)
        for (LONG i = 0; i + 1 < slots; ++i) out.push_back(numbers[i]);
    return out;
}

// Both ends belong to the range.
bool inRange(LONG v, LONG low, LONG high) { return v >= low && v <= high; }

// Upper limit for the last two numbers of commands 17 and 18; 0 is accepted as well.
constexpr LONG kMaxPictureSide = 1440;
// The extended code of a picture file the display cannot take (with 114).
constexpr LONG kBadPictureFile = 202;

}   // namespace

bool CSoLCDispGCtl::CharacterGridFits(LONG areaWidth, LONG areaHeight, LONG rows, LONG columns)
{
    // The tests for positive counts come first and keep the divisions from a zero divisor. On an
    // area of 240 x 64 dots, 2 rows of 20 columns give cells 32 high and 12 wide, and 32 >= 24
    // fits; 4 rows give a height of 16, which does not.
    return rows > 0 && columns > 0 && areaHeight / rows >= 2 * (areaWidth / columns);
}

// The rows hold the tests, so a new command needs a row here and a handler, but no change in
// DirectIO. Rows without text conversion hand their handler an empty text and an empty number
// list. Commands 20 and 21 only touch the font list and therefore need neither mode nor printer.
std::span<const CSoLCDispGCtl::DirectCommandRow> CSoLCDispGCtl::directCommands()
{
    // command, standard mode only, ready printer, text after BinaryConversion, handler
    static constexpr DirectCommandRow kCommands[] = {
        {0, false, true, true, &CSoLCDispGCtl::directOutput},
        {1, false, true, true, &CSoLCDispGCtl::directOutput},
        {8, true, true, false, &CSoLCDispGCtl::directLayout},
        {9, true, true, true, &CSoLCDispGCtl::directCharacterGrid},
        {10, true, true, true, &CSoLCDispGCtl::directRowColour},
        {11, true, true, false, &CSoLCDispGCtl::directOnOff},
        {12, true, false, false, &CSoLCDispGCtl::directCharacterColour},
        {16, true, true, true, &CSoLCDispGCtl::directDownloadPicture},
        {17, true, true, true, &CSoLCDispGCtl::directShowPicture},
        {18, true, true, true, &CSoLCDispGCtl::directShowStoredPicture},
        {19, true, true, false, &CSoLCDispGCtl::directDeleteAllPictures},
        {20, false, false, false, &CSoLCDispGCtl::directFirstFont},
        {21, false, false, false, &CSoLCDispGCtl::directFontAt},
    };
    // The array is static, so the span and the pointers findDirectCommand takes from it stay valid
    // after the return.
    return kCommands;
}

const CSoLCDispGCtl::DirectCommandRow* CSoLCDispGCtl::findDirectCommand(LONG command)
{
    const auto rows = directCommands();
    const auto found =
        std::find_if(rows.begin(), rows.end(), [&](const DirectCommandRow& r) { return r.command == command; });
    // Null means that the table has no such command; DirectIO uses this as its test for a known
    // number.
    return found != rows.end() ? &*found : nullptr;
}

LONG CSoLCDispGCtl::directCommand(LONG command, LONG& data, const std::u16string& text, LONG& ext)
{
    const DirectCommandRow* entry = findDirectCommand(command);
    if (!entry) return failWith(ext, OPOS_E_ILLEGAL, badArgument(1));
    // The mode is tested before the printer, so a command in the wrong mode is refused without the
    // readiness check.
    if (entry->standardMode && !m_layout->IsStandardMode()) return failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    if (entry->readyPrinter)
        if (LONG r = CheckDeviceReady(ext)) return r;
    DirectText argument;
    // A failed conversion keeps its own result code and gets only the extended code for argument
    // 1.
    if (entry->convertsText)
        if (LONG r = ConvertToBinary(text, argument.converted)) return failWith(ext, r, badArgument(1));
    // Parsed for every command, also for 0 and 1, whose handler reads the bytes and ignores the
    // numbers. Without conversion the source is empty and so is the list.
    argument.numbers = numbersOf(argument.converted);
    return (this->*entry->run)(command, data, argument, ext);
}

// 0 sends the bytes framed, 1 as they are.
LONG CSoLCDispGCtl::directOutput(LONG command, LONG&, const DirectText& text, LONG& ext)
{
    // Nothing to send counts as success, and the output path is not called.
    if (text.converted.empty()) return OPOS_SUCCESS;
    const auto* raw = reinterpret_cast<const BYTE*>(text.converted.data());
    const auto length = static_cast<LONG>(text.converted.size());
    const LONG r = command == 0 ? m_output->SendToDisplay(raw, length, COutputDisp::kDeviceSlot, ext, false)
                                : m_output->SendRaw(raw, length, COutputDisp::kDeviceSlot, ext, 0);
    // Both ways of sending end here, so an offline result is reported alike for framed and raw
    // bytes.
    return keepOrMapOffline(r, ext);
}

LONG CSoLCDispGCtl::directLayout(LONG, LONG& data, const DirectText&, LONG& ext)
{
    // The layout number is checked before SetLayout, so a refused call leaves the current layout
    // in place.
    if (!inRange(data, 20, 31)) return failWith(ext, OPOS_E_ILLEGAL, badArgument(2));
    CStringEx bytes;
    // The layout has to be set first: the select command and the row and column counts below are
    // all read from m_layout.
    m_layout->SetLayout(data);
    m_layout->MakeSelectCommand(bytes);
    // The select's own result does not decide: the display takes the layout at its next block.
    LONG ignored = 0;
    sendDevice(bytes, false, ignored);
    ext = 0;
    // The old windows were made for the old grid. Window 0 is built again at the layout's own size
    // and the others are dropped, so a caller must create them anew.
    return resetWindows(m_layout->GetRows(), m_layout->GetColumns());
}

LONG CSoLCDispGCtl::directCharacterGrid(LONG, LONG&, const DirectText& text, LONG& ext)
{
    const std::vector<LONG>& numbers = text.numbers;
    // Rows come first, then columns; further numbers are ignored.
    if (numbers.size() < 2) return failWith(ext, OPOS_E_ILLEGAL, badArgument(2));
    const LONG rows = numbers[0], columns = numbers[1];
    // Each count is held against the layout's own maximum first, and the shape of the cell is
    // judged after that with a different extended code.
    if (!inRange(rows, 1, m_layout->GetMaxRows()) || !inRange(columns, 1, m_layout->GetMaxColumns()))
        return failWith(ext, OPOS_E_ILLEGAL, badArgument(2));
    if (!CharacterGridFits(m_layout->GetTextAreaWidth(), m_layout->GetTextAreaHeight(), rows, columns))
        return failWith(ext, OPOS_E_ILLEGAL, badArgument(3));
    CStringEx bytes;
    CDispCmd cmd;
    cmd.MakeCharacterGrid(bytes, rows, columns);
    LONG ignored = 0;
    // As with the layout, the outcome of the send is dropped and the windows are rebuilt in any
    // case.
    sendDevice(bytes, false, ignored);
    ext = 0;
    return resetWindows(rows, columns);
}

// The rows' colour: every row, the odd or the even ones, or the listed rows of the viewport.
LONG CSoLCDispGCtl::directRowColour(LONG, LONG& data, const DirectText& text, LONG& ext)
{
    CDispWindow& w = *m_windows[m_currentWindow];
    std::string lower(text.converted.begin(), text.converted.end());
    // Lower case lets ODD or Odd match too. The cast to unsigned char is needed because tolower is
    // undefined for negative values.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    LONG r = OPOS_SUCCESS;
    if (lower.empty() || lower == "odd" || lower == "even") {
        // The pattern is 0 for an empty text, 1 for odd and 2 for even.
        r = w.SetRowPatternColor(static_cast<DWORD>(data), lower.empty() ? 0 : lower == "odd" ? 1 : 2);
    } else {
        const DispRect v = w.GetViewport();
        // Text that is neither a pattern word nor holds a number ends here.
        if (text.numbers.empty()) return failWith(ext, OPOS_E_ILLEGAL, badArgument(2));
        // All rows are checked before the first one is coloured, so a list with one bad row
        // changes nothing. Rows count from 1 within the viewport: with top 2 and bottom 6, rows 1
        // to 4 are valid.
        for (LONG row : text.numbers)
            if (!inRange(row, 1, v.bottom - v.top)) return failWith(ext, OPOS_E_ILLEGAL, badArgument(2));
        // Stops at the first row that fails; the rows before it have already been passed to the
        // window.
        for (LONG row : text.numbers)
            if ((r = w.SetRowColor(static_cast<DWORD>(data), row)) != OPOS_SUCCESS) break;
    }
    // The window's colour methods return only a result, so the extended code is fetched from the
    // property store.
    if (r) ext = m_property->GetNumber(PIDX_ResultCodeExtended);
    return r;
}

LONG CSoLCDispGCtl::directOnOff(LONG, LONG& data, const DirectText&, LONG& ext)
{
    if (data != 30 && data != 31) return failWith(ext, OPOS_E_ILLEGAL, badArgument(2));
    CStringEx bytes;
    CDispCmd cmd;
    // 30 passes true and 31 passes false; the check above leaves no third value.
    cmd.MakeOnOffCommand(bytes, data == 30);
    return sendDevice(bytes, false, ext);
}

LONG CSoLCDispGCtl::directCharacterColour(LONG, LONG& data, const DirectText&, LONG&)
{
    // The colour belongs to the current window only, and the whole number is passed on without a
    // range test.
    m_windows[m_currentWindow]->SetCharacterColor(static_cast<DWORD>(data));
    return OPOS_SUCCESS;
}

LONG CSoLCDispGCtl::directDownloadPicture(LONG, LONG& data, const DirectText& text, LONG& ext)
{
    if (!inRange(data, 1, 255)) return failWith(ext, OPOS_E_ILLEGAL, badArgument(3));
    // directLayout does not hand a new layout to m_images itself, so the current one is passed on
    // before each load.
    m_images->SetLayout(m_layout->GetLayout());
    const LONG loaded = m_images->SetPicture(data, std::string(text.converted.begin(), text.converted.end()));
    // The load result decides the answer: 1 is a bad argument, CannotOpen a file that does not
    // exist, and any other nonzero value a picture the display cannot take.
    if (loaded == 1) return failWith(ext, OPOS_E_ILLEGAL, badArgument(2));
    if (loaded == CImageData::CannotOpen) return failWith(ext, OPOS_E_NOEXIST, 0);
    if (loaded) return failWith(ext, OPOS_E_EXTENDED, kBadPictureFile);
    CImageData* picture = m_images->Picture(data);
    CStringEx bytes;
    picture->BuildDownload(bytes);
    // The download command has been built from the picture's bytes by now, so they can go;
    // dropping them earlier would leave nothing to build from. The entry itself stays for command
    // 17.
    picture->DropBytes();
    return sendDevice(bytes, false, ext);
}

LONG CSoLCDispGCtl::directShowPicture(LONG, LONG& data, const DirectText& text, LONG& ext)
{
    if (!inRange(data, 1, 255)) return failWith(ext, OPOS_E_ILLEGAL, badArgument(2));
    const std::vector<LONG>& numbers = text.numbers;
    CImageData* picture = m_images->Picture(data);
    // A short list and a number without a loaded picture get the same refusal. The count has to be
    // tested before the indexes below are used.
    if (numbers.size() < 4 || !picture) return failWith(ext, OPOS_E_ILLEGAL, badArgument(3));
    // Positions count from 0, so an area 480 wide takes 0 to 479, while the two sides may equal
    // their limit.
    if (!inRange(numbers[0], 0, m_layout->GetOtherAreaWidth() - 1) ||
        !inRange(numbers[1], 0, m_layout->GetOtherAreaHeight() - 1) || !inRange(numbers[2], 0, kMaxPictureSide) ||
        !inRange(numbers[3], 0, kMaxPictureSide))
        return failWith(ext, OPOS_E_ILLEGAL, badArgument(4));
    CStringEx bytes;
    picture->BuildShowDownloaded(bytes, numbers[0], numbers[1], numbers[2], numbers[3]);
    return sendDevice(bytes, false, ext);
}

LONG CSoLCDispGCtl::directShowStoredPicture(LONG, LONG&, const DirectText& text, LONG& ext)
{
    const std::vector<LONG>& numbers = text.numbers;
    // The two letters arrive in the list as character codes, so 65 stands for A.
    auto letter = [](LONG c) { return inRange(c, 'A', 'Z') || inRange(c, 'a', 'z'); };
    // The size test comes first and guards the six indexes read after it.
    if (numbers.size() < 6 || !letter(numbers[0]) || !letter(numbers[1]) ||
        !inRange(numbers[2], 0, m_layout->GetOtherAreaWidth() - 1) ||
        !inRange(numbers[3], 0, m_layout->GetOtherAreaHeight() - 1) || !inRange(numbers[4], 0, kMaxPictureSide) ||
        !inRange(numbers[5], 0, kMaxPictureSide))
        return failWith(ext, OPOS_E_ILLEGAL, badArgument(2));
    CStringEx bytes;
    // Static, because a stored picture is named by its two letters and needs no entry in m_images.
    CImageData::BuildShowStored(bytes, numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5]);
    return sendDevice(bytes, false, ext);
}

LONG CSoLCDispGCtl::directDeleteAllPictures(LONG, LONG&, const DirectText&, LONG& ext)
{
    CStringEx bytes;
    CImageData::BuildDeleteAll(bytes);
    return sendDevice(bytes, false, ext);
}

LONG CSoLCDispGCtl::directFirstFont(LONG, LONG& data, const DirectText&, LONG& ext)
{
    // A font the list does not accept is refused as argument 2.
    if (!m_fonts->SetFirst(data)) return failWith(ext, OPOS_E_ILLEGAL, badArgument(2));
    return OPOS_SUCCESS;
}

LONG CSoLCDispGCtl::directFontAt(LONG, LONG& data, const DirectText&, LONG& ext)
{
    const LONG kind = m_fonts->GetAt(data);
    if (kind == -1) return failWith(ext, OPOS_E_ILLEGAL, badArgument(2));
    // data goes in as the position and comes out as the font found there. On a refusal it keeps
    // the position.
    data = kind;
    return OPOS_SUCCESS;
}

LONG CSoLCDispGCtl::barcodeCommand(LONG command, LONG data, const std::u16string& text, LONG& ext)
{
    // The display draws symbols only in the standard mode.
    if (!m_layout->IsStandardMode()) return failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    CStringEx bytes;
    // Clearing is handled before data and text are looked at, so both are ignored for 15.
    if (command == 15) {
        CBarcodeData::BuildClear(bytes);
        return sendDevice(bytes, false, ext);
    }
    // data selects the symbol that 13 fills and 14 draws.
    CBarcodeData* code = m_barcodes->FindBarcode(data);
    if (!code) return failWith(ext, OPOS_E_ILLEGAL, badArgument(2));
    CoreBytes converted;
    if (LONG r = ConvertToBinary(text, converted)) return failWith(ext, r, badArgument(1));
    // Only stores the data in the symbol; nothing is sent until command 14.
    if (command == 13) {
        // The store command's two length bytes hold at most 65 532 bytes of data.
        if (!code->SetData(CStringEx(converted.data(), static_cast<int>(converted.size()))))
            return failWith(ext, OPOS_E_ILLEGAL, badArgument(3));
        return OPOS_SUCCESS;
    }
    LONG* numbers = nullptr;
    // An empty text counts as the closing 0 alone, so it has no numbers and is refused below. The
    // text 10,20,4 gives 4 slots: the position 10 and 20, and the module size 4.
    const LONG slots = converted.empty() ? 1 : AllocNumberList(converted.c_str(), numbers);
    const std::unique_ptr<LONG[]> owned(numbers);
    // slots: the numbers and the closing 0.
    if (slots - 1 < 3 || !numbers || !code->SetPosition(numbers[0], numbers[1], m_layout.get()) ||
        !code->SetModuleSize(numbers[2]))
        return failWith(ext, OPOS_E_ILLEGAL, badArgument(3));
    // Drawing a symbol that holds no data is refused with a code of its own, after position and
    // size have been accepted.
    if (code->DataLength() == 0) return failWith(ext, OPOS_E_ILLEGAL, badArgument(4));
    code->BuildCommands(bytes);
    return sendDevice(bytes, false, ext);
}

}   // namespace graphicdisplay
