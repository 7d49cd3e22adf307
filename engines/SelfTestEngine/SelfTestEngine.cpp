/*
 * Builds test pages and sends them, along with buzzer, drawer and reset commands, to the printer.
 * The Add functions append to the shared m_buffer, and PrintBuffer sends it between a preamble and
 * an optional trailer without emptying it. PrintCharacterTest uses the same buffer but clears it
 * first, so a page collected before that call is lost. Bytes reach the port through SendRaw, which
 * finishes partial writes. The longer operations tell their progress to the registered callback as
 * percentages.
 */
#include "engines/SelfTestEngine/SelfTestEngine.h"

#include "platform/base/Clock.h"

#include <cstdio>

namespace engines {

namespace {

using Bytes = CSelfTestEngine::Bytes;

constexpr int kOk = 1, kInvalid = -5000, kWriteFailed = -6001;
constexpr DWORD kNoTimeout = 0xFFFFFFFFu;

const Bytes kPreamble{0x1B, 0x53, 0x1D, 0x54, 0x00, 0x1B, 0x61, 0x00, 0x1B, 0x21, 0x00};
const Bytes kFsPeriod{0x1C, 0x2E};
const Bytes kTrailer{0x1B, 0x4A, 0xFA, 0x1D, 0x56, 0x01};
const Bytes kBarcodeSample{0x1B, 0x61, 0x01, 0x1D, 0x77, 0x02, 0x1D, 0x68, 0xA2, 0x1D,
                           0x66, 0x01, 0x1D, 0x48, 0x02, 0x1D, 0x6B, 0x04, '0',  '1',
                           '2',  '3',  '4',  '5',  '6',  '7',  '8',  '9',  0x00};
const Bytes kResetFirst{0x10, 0x14, 0x06, 0x01, 0x03, 0x01, 0x03, 0x14, 0x01, 0x06, 0x02, 0x08};
const Bytes kResetSettings{0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E, 0x1D,
                           0x28, 0x45, 0x04, 0x00, 0x02, 0x4F, 0x55, 0x54};
const Bytes kResetRestart{0x10, 0x14, 0x14, 0x00, 0x00, 0x01, 0x08};

Bytes font(int n) { return {0x1B, 0x4D, BYTE(n)}; }
Bytes colour(int n) { return {0x1B, 0x72, BYTE(n)}; }

// Columns of the two-colour rolling pattern for font 0 and font 1, by type and printable width.
struct RollingColumns {
    int type, width, font0, font1;
};
constexpr RollingColumns kRollingColumns[] = {
    {2, 342, 28, 34}, {2, 300, 25, 30}, {2, 282, 23, 28}, {2, 360, 30, 36},
    {3, 360, 32, 40}, {3, 297, 27, 33}, {3, 385, 35, 42},
};
// Used when no row matches both type and width exactly: type 2 with width 350 gets 33 and 40
// columns, whereas width 360 gets 30 and 36.
constexpr int kOtherWidthFont0 = 33, kOtherWidthFont1 = 40;

// Runs from 0x20 up to 0xFE at k = 222. Beyond that it gives spaces and does not start over, so no
// control character gets into the pattern.
BYTE patternByte(int k) { return k <= 222 ? BYTE(0x20 + k) : BYTE(0x20); }

void appendTwoColourLines(Bytes& out, int columns, int lines)
{
    for (int i = 0; i < lines; ++i) {
        // The division rounds down, so with an odd number the red part is the larger: of five
        // lines the last three are red. The colour command is repeated for each of them.
        if (i >= lines / 2) {
            const Bytes red = colour(1);
            out.insert(out.end(), red.begin(), red.end());
        }
        // Starting one character later on each line makes the pattern roll diagonally across the
        // paper.
        for (int c = 0; c < columns; ++c) out.push_back(patternByte(i + c));
        out.push_back(0x0A);
    }
}

}   // namespace

// The user pointer is kept as given and passed to each report, so it must stay valid until
// UnregisterCallback or a new registration.
int CSelfTestEngine::RegisterCallback(EngineCallback callback, void* userData)
{
    m_callback = callback;
    m_userData = userData;
    return kOk;
}

int CSelfTestEngine::UnregisterCallback()
{
    m_callback = nullptr;
    m_userData = nullptr;
    return kOk;
}

void CSelfTestEngine::report(int percent) const
{
    // Runs on the calling thread in the middle of the operation, which waits until the callback
    // returns.
    if (m_callback) m_callback(percent, m_userData);
}

std::tm CSelfTestEngine::now()
{
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the local structure, whereas localtime would return a static buffer shared
    // with other callers.
    localtime_r(&t, &local);
    return local;
}

// The port may take fewer bytes than offered, so the rest is offered again from where it stopped.
// If a later write fails, the earlier bytes have already gone out and only the error is returned.
int CSelfTestEngine::SendRaw(const Bytes& bytes, Flow flow)
{
    if (!m_context || bytes.empty()) return kInvalid;
    size_t done = 0;
    while (done < bytes.size()) {
        if (flow == Flow::Forced) m_context->SetFlowCtrlForced(1);
        DWORD count = 0;
        const DWORD port =
            m_context->Write(bytes.data() + done, DWORD(bytes.size() - done), &count, kNoTimeout);
        // Switched back before the result is looked at, so a failed write does not leave flow
        // control forced.
        if (flow == Flow::Forced) m_context->SetFlowCtrlForced(0);
        // A write that takes nothing would repeat for ever; it counts as refused.
        if (port != 0 || count == 0) return kWriteFailed;
        // Limited to what was offered. A larger count would push done past the end, and the
        // unsigned subtraction would then wrap round.
        done += std::min<size_t>(count, bytes.size() - done);
    }
    return kOk;
}

int CSelfTestEngine::PrintBuffer(int trailer)
{
    // Goes out before the buffer is looked at, so an empty buffer returns kInvalid with the
    // preamble already sent. This call also catches a missing context.
    const int preamble = SendRaw(kPreamble, Flow::Normal);
    if (preamble != kOk) return preamble;
    if (!m_context || m_buffer.empty()) return kInvalid;
    if (SendRaw(m_buffer, Flow::Normal) != kOk) return kWriteFailed;
    return trailer ? SendRaw(kTrailer, Flow::Normal) : kOk;
}

void CSelfTestEngine::AppendBytes(const BYTE* data, DWORD length)
{
    if (data && length) m_buffer.insert(m_buffer.end(), data, data + length);
}

void CSelfTestEngine::AddDateTime(int date, int time)
{
    // Read once for both lines, so the date and the time belong to the same moment.
    const std::tm t = m_localTime();
    char line[256];
    if (date) {
        // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
        const int n = std::snprintf(line, sizeof line, "Date            : %04d/%02d/%02d", t.tm_year + 1900,
                                    t.tm_mon + 1, t.tm_mday);
        // snprintf returns the length the full text would have, which can exceed the buffer. The
        // limit of 255 keeps the copy inside line and leaves out the closing NUL.
        m_buffer.insert(m_buffer.end(), line, line + std::min<int>(n, sizeof line - 1));
        m_buffer.push_back(0x0A);
    }
    if (time) {
        const int n = std::snprintf(line, sizeof line, "Time            : %02d:%02d:%02d", t.tm_hour,
                                    t.tm_min, t.tm_sec);
        m_buffer.insert(m_buffer.end(), line, line + std::min<int>(n, sizeof line - 1));
        m_buffer.push_back(0x0A);
    }
}

// For types 2 and 3 the width only selects the column counts, and the pattern is printed in both
// fonts and two colours. For other types the type is the font number and the width is itself the
// number of columns.
void CSelfTestEngine::AddRollingPattern(int type, int width, int lines)
{
    if (type == 2 || type == 3) {
        int font0 = kOtherWidthFont0, font1 = kOtherWidthFont1;
        for (const auto& row : kRollingColumns) {
            if (row.type == type && row.width == width) {
                font0 = row.font0;
                font1 = row.font1;
            }
        }
        append(font(0));
        append(colour(0));
        appendTwoColourLines(m_buffer, font0, lines);
        m_buffer.push_back(0x0A);
        // The first block ended in colour 1, which would otherwise carry over into the second
        // font's lines.
        append(colour(0));
        append(font(1));
        appendTwoColourLines(m_buffer, font1, lines);
        append(colour(0));
        return;
    }
    append(font(type));
    for (int i = 0; i < lines; ++i) {
        for (int c = 0; c < width; ++c) m_buffer.push_back(BYTE(0x20 + i + c));
        m_buffer.push_back(0x0A);
    }
}

Bytes CSelfTestEngine::CharacterTable()
{
    static const char* digits = "0123456789abcdef";
    static const char header[] = "   2 3 4 5 6 7 8 9 a b c d e f";
    Bytes table(header, header + sizeof header - 1);
    // The exact final size: 30 header characters and two line feeds make 32, and 16 rows of 31
    // bytes make 496.
    table.reserve(528);
    table.push_back(0x0A);
    table.push_back(0x0A);
    for (int r = 0; r < 16; ++r) {
        table.push_back(BYTE(digits[r]));
        table.push_back(' ');
        table.push_back(' ');
        for (int c = 2; c < 16; ++c) {
            if (c > 2) table.push_back(' ');
            // The column is the high half of the code and the row the low half, so column 4 in row
            // 1 is 0x41. Starting at column 2 keeps codes below 0x20, the control characters, out
            // of the table.
            table.push_back(BYTE(16 * c + r));
        }
        table.push_back(0x0A);
    }
    return table;
}

void CSelfTestEngine::appendCharacterTable(int n)
{
    append(font(n));
    append(CharacterTable());
    m_buffer.push_back(0x0A);
}

void CSelfTestEngine::AddCharacterTable(int n) { appendCharacterTable(n); }

void CSelfTestEngine::AddGraphicPattern(int width, int height)
{
    // Each fill is the one before moved a dot to the right, so the rows form diagonal lines that
    // repeat every four dots.
    static const BYTE fills[4] = {0x88, 0x44, 0x22, 0x11};
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF) return;
    // Rounded up to whole bytes: a width of 9 dots takes 2 bytes a row. The 10 added below counts
    // the command bytes between the length field and the image, so 9 by 4 dots give a length of
    // 18, sent as 12 00.
    const size_t rowBytes = (size_t(width) + 7) / 8;
    const size_t size = 10 + rowBytes * size_t(height);
    // The store command's 16-bit length must hold the image.
    if (size > 0xFFFF) return;
    append({0x1D, 0x28, 0x4C, BYTE(size & 0xFF), BYTE(size >> 8), 0x30, 0x70, 0x30, 0x01, 0x01, 0x31,
            BYTE(width & 0xFF), BYTE(width >> 8), BYTE(height & 0xFF), BYTE(height >> 8)});
    for (int row = 0; row < height; ++row) m_buffer.insert(m_buffer.end(), rowBytes, fills[row % 4]);
    append({0x1D, 0x28, 0x4C, 0x02, 0x00, 0x30, 0x32});
}

void CSelfTestEngine::AddBarcodeSample() { append(kBarcodeSample); }

void CSelfTestEngine::AddSwitchCommand(int on)
{
    // Only the value 1 switches on; other non-zero values are sent as off.
    append({0x1D, 0x28, 0x7A, 0x02, 0x00, 0x30, BYTE(on == 1 ? 0x31 : 0x30)});
}

int CSelfTestEngine::SendTestPrint(int n, int m)
{
    return SendRaw({0x1D, 0x28, 0x41, 0x02, 0x00, BYTE(n), BYTE(m)}, Flow::Normal);
}

int CSelfTestEngine::PrintCharacterTest(int fontA, int fontB)
{
    m_buffer.clear();
    report(0);
    int outcome = SendRaw(kPreamble, Flow::Normal);
    if (outcome == kOk) {
        report(10);
        outcome = SendRaw(kFsPeriod, Flow::Normal);
    }
    if (outcome == kOk) {
        report(20);
        if (fontA) appendCharacterTable(0);
        report(50);
        if (fontB) appendCharacterTable(1);
        // SendRaw refuses an empty buffer, so the case with neither font chosen has to be let
        // through here.
        const bool written = m_buffer.empty() || SendRaw(m_buffer, Flow::Normal) == kOk;
        report(90);
        // The paper is fed and cut even after a failed table; the failure stays the result.
        outcome = SendRaw(kTrailer, Flow::Normal);
        if (outcome == kOk) outcome = SendRaw(kPreamble, Flow::Normal);
        // Comes last so that a trailer sent without trouble cannot hide the failed table.
        if (!written) outcome = kWriteFailed;
    }
    // Reached on each path, so the callback gets its closing 100 after a failure too.
    report(100);
    return outcome;
}

int CSelfTestEngine::SoundBuzzer(int a, int b)
{
    report(50);
    // Two zeros select a fixed command. Its length field is 04 00 instead of 03 00 because four
    // bytes follow it, not three.
    const Bytes command = a == 0 && b == 0 ? Bytes{0x1B, 0x28, 0x41, 0x04, 0x00, 0x30, 0x3A, 0x01, 0x0A}
                                           : Bytes{0x1B, 0x28, 0x41, 0x03, 0x00, 0x61, BYTE(a), BYTE(b)};
    const int sent = SendRaw(command, Flow::Normal);
    report(100);
    return sent;
}

// Phase 0 sends the first two sequences and blocks for kResetPauseMs between them; other phases
// send only the restart sequence. Forced flow control is used throughout.
int CSelfTestEngine::ResetStep(int phase)
{
    if (phase != 0) return SendRaw(kResetRestart, Flow::Forced);
    // The result is not looked at, so the outcome of phase 0 is that of the settings sequence
    // alone.
    SendRaw(kResetFirst, Flow::Forced);
    plat::sleepMs(kResetPauseMs);
    report(50);
    return SendRaw(kResetSettings, Flow::Forced);
}

int CSelfTestEngine::KickDrawer(int pin)
{
    report(0);
    // Has to come before the write. Without a context it is skipped, and SendRaw then returns
    // kInvalid.
    if (m_context) m_context->RecoverySending();
    const int sent = SendRaw({0x1B, 0x70, BYTE(pin), 0x32, 0xC8}, Flow::Normal);
    report(100);
    return sent;
}

}   // namespace engines
