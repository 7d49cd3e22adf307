// The line display's text methods: what each checks before the current window (or the output
// object) does the work, and how the answers come back.
#include "linedisplay/CSoDispGCtl.h"

#include "platform/opos/OposConstants.h"
#include "posshared/display/DisplayDispatchRows.h"

namespace linedisplay {

using posshared::ServiceCall;
using namespace plat::opos;
using namespace posshared::display;

namespace {

constexpr LONG kCapBitmapIndex = 5513;
constexpr BYTE US = 0x1F;
constexpr BYTE kDescriptorCommand = 0x23;
// Text attributes of DisplayText and DisplayTextAt.
constexpr LONG kBlink = 1, kReverse = 2;
// Descriptor attributes.
constexpr LONG kDescriptorOff = 0, kDescriptorOn = 1, kDescriptorBlink = 2;

// Rows are found by position, with id 1 at element 0. There is no range check, so pass only the
// row constants of the display.
const plat::com::DispatchEntry& entry(DISPID id) { return CSoDispGCtl::dispatchMap()[static_cast<size_t>(id) - 1]; }

// US # n m: descriptor m (from 1; 0 all) lit (n 1) or dark (n 0).
CStringEx descriptorCommand(BYTE lit, BYTE descriptor)
{
    const BYTE bytes[] = {US, kDescriptorCommand, lit, descriptor};
    // The length is given explicitly because the command can contain zero bytes. Darkening all
    // descriptors is 1F 23 00 00, which would lose its end if it were treated as zero-terminated
    // text.
    return CStringEx(bytes, static_cast<int>(sizeof bytes));
}

}   // namespace

LONG CSoDispGCtl::NormalizeAttribute(LONG attribute) const
{
    // Each missing capability removes its own bit and leaves the other. Attribute 3 on a display
    // that can reverse but not blink becomes 2, so the text still appears, only without the
    // blinking.
    if (m_settings.capBlink == 0) attribute &= ~kBlink;
    if (m_settings.capReverse == 0) attribute &= ~kReverse;
    return attribute;
}

// The common path of the calls that work on a window. The window returns a result code and keeps
// the extended code itself, so that is fetched afterwards, and only for a failure. MapOffline has
// the last word on both.
LONG CSoDispGCtl::currentWindowCall(LONG& ext, const std::function<LONG(CDispWindow&)>& work)
{
    CDispWindow* w = window(m_currentWindow);
    if (!w) return OPOS_E_ILLEGAL;
    ext = 0;
    const LONG r = work(*w);
    if (r != OPOS_SUCCESS) ext = w->ResultCodeExtended();
    return MapOffline(r, ext);
}

LONG CSoDispGCtl::showText(const std::string& data, LONG attribute, LONG badArgument, LONG& ext,
                           const std::function<LONG(CDispWindow&, const BYTE*, LONG, LONG)>& show)
{
    // Attributes 0 to 3 lose what the display cannot show; any other value goes on to the window,
    // which refuses it.
    const LONG shown = attribute >= 0 && attribute <= (kBlink | kReverse) ? NormalizeAttribute(attribute) : attribute;
    // The converted bytes live in a member that is reused from call to call. The window receives a
    // pointer into it, valid only until the next text is converted, so it must not be kept.
    CoreBytes& bytes = m_textBytes;
    // The conversion comes before the printer is looked at, so bad text is reported as a bad
    // argument even if the printer could not take it. The caller supplies the code for the
    // position of its text: first argument in DisplayText, third in DisplayTextAt.
    if (const LONG r = ConvertToBinary(data, bytes); r != OPOS_SUCCESS) {
        ext = badArgument;
        return r;
    }
    if (const LONG gate = PrinterGate(ext); gate != OPOS_SUCCESS) return gate;
    // Two references: the work fits the function object's own storage, so a line allocates nothing.
    const struct {
        const BYTE* data;
        LONG length;
        LONG attribute;
    } text{reinterpret_cast<const BYTE*>(bytes.data()), static_cast<LONG>(bytes.size()), shown};
    // The lambda refers to locals of this method, so the work has to finish before
    // currentWindowCall returns.
    return currentWindowCall(ext, [&text, &show](CDispWindow& w) { return show(w, text.data, text.length, text.attribute); });
}

LONG CSoDispGCtl::DisplayText(const std::string& data, LONG attribute)
{
    return ServiceCall::run(
        *this, entry(kDisplayTextRow), kMustBeOpen | kMustBeClaimed | kMustBeEnabled,
        [&](LONG& ext) {
            const LONG rc = showText(data, attribute, badArgument(1), ext, [](CDispWindow& w, const BYTE* b, LONG n, LONG a) {
                return w.DisplayText(b, n, a);
            });
            // Counted only after the window has accepted the text. DisplayTextAt does not count.
            if (rc == OPOS_SUCCESS) CountDisplayStatistic(CDispStatistics::kOnlineTransitionCount);
            return rc;
        },
        data, attribute);
}

LONG CSoDispGCtl::DisplayTextAt(LONG rowIndex, LONG column, const std::string& data, LONG attribute)
{
    return ServiceCall::run(
        *this, entry(kDisplayTextAtRow), kMustBeOpen | kMustBeClaimed | kMustBeEnabled,
        [&](LONG& ext) {
            // Row and column are not checked here; they go to the window unchanged, and its answer
            // decides.
            return showText(data, attribute, badArgument(3), ext, [&](CDispWindow& w, const BYTE* b, LONG n, LONG a) {
                return w.DisplayTextAt(rowIndex, column, b, n, a);
            });
        },
        rowIndex, column, data, attribute);
}

LONG CSoDispGCtl::ClearText()
{
    return ServiceCall::run(*this, entry(kClearTextRow), kMustBeOpen | kMustBeClaimed | kMustBeEnabled,
                            [&](LONG& ext) {
                                // The printer gate stands before the window call, so the window's
                                // contents are not touched if the gate refuses.
                                if (const LONG gate = PrinterGate(ext); gate != OPOS_SUCCESS) return gate;
                                return currentWindowCall(ext, [](CDispWindow& w) { return w.ClearText(); });
                            });
}

LONG CSoDispGCtl::ScrollText(LONG direction, LONG units)
{
    return ServiceCall::run(
        *this, entry(kScrollTextRow), kMustBeOpen | kMustBeClaimed | kMustBeEnabled,
        [&](LONG& ext) {
            // Direction and units are left to the window to judge, after the gate has passed.
            if (const LONG gate = PrinterGate(ext); gate != OPOS_SUCCESS) return gate;
            return currentWindowCall(ext, [&](CDispWindow& w) { return w.ScrollText(direction, units); });
        },
        direction, units);
}

LONG CSoDispGCtl::ReadCharacterAtCursor(LONG* character)
{
    return ServiceCall::run(
        *this, entry(kReadCharacterAtCursorRow), kMustBeOpen | kMustBeClaimed | kMustBeEnabled,
        [&](LONG& ext) {
            // The character comes from the window object, and unlike the other text calls this one
            // does not pass the printer gate. Without the read-back capability it is refused
            // before any window is looked up.
            if (m_settings.capReadBack == 0) {
                ext = OPOS_EX_NO_CAPABILITY;
                return OPOS_E_ILLEGAL;
            }
            CDispWindow* w = window(m_currentWindow);
            if (!w) return OPOS_E_ILLEGAL;
            // A null pointer is tolerated: nothing is written and the call still succeeds.
            if (character) *character = w->ReadCharacterAtCursor();
            return OPOS_SUCCESS;
        },
        character);
}

LONG CSoDispGCtl::descriptorOutput(const CStringEx& bytes, LONG& ext)
{
    // Descriptors belong to the device and not to a window, so their commands go straight to the
    // output object under the device's own id.
    const LONG r = m_output->Output(bytes.data(), static_cast<LONG>(bytes.size()), kDeviceOutputId, &ext, 0);
    return MapOffline(r, ext);
}

LONG CSoDispGCtl::SetDescriptor(LONG descriptor, LONG attribute)
{
    return ServiceCall::run(
        *this, entry(kSetDescriptorRow), kMustBeOpen | kMustBeClaimed | kMustBeEnabled,
        [&](LONG& ext) {
            if (m_settings.capDescriptors == 0) {
                ext = OPOS_EX_NO_CAPABILITY;
                return OPOS_E_ILLEGAL;
            }
            // The application counts descriptors from 0, and the attribute list has one entry for
            // each. With 20 entries, 0 to 19 are accepted and 20 is refused as a bad first
            // argument.
            if (descriptor < 0 || descriptor >= static_cast<LONG>(m_descriptorAttributes.size())) {
                ext = badArgument(1);
                return OPOS_E_ILLEGAL;
            }
            if (const LONG gate = PrinterGate(ext); gate != OPOS_SUCCESS) return gate;
            // This is tested after the gate, so with both a printer problem and a bad attribute
            // the application hears of the printer.
            if (attribute != kDescriptorOff && attribute != kDescriptorOn && attribute != kDescriptorBlink) {
                ext = badArgument(2);
                return OPOS_E_ILLEGAL;
            }
            // A lit descriptor stops the whole display's blinking, a blinking one starts it; the
            // blink command goes out in front of the descriptor's.
            if (attribute == kDescriptorOn) m_output->SetBlinkState(0, 0);
            // Switching a descriptor off reaches neither of these calls and leaves the blinking of
            // the display as it was.
            if (attribute == kDescriptorBlink) m_output->SetBlinkState(1, 0);
            // On and blink both send 1, since blinking is set for the whole display and not in
            // this command. The command counts from 1, so descriptor 0 lit is 1F 23 01 01; without
            // the + 1 it would address all of them.
            const LONG r = descriptorOutput(descriptorCommand(attribute == kDescriptorOff ? 0 : 1,
                                                              static_cast<BYTE>(descriptor + 1)),
                                            ext);
            // Recorded only after the output succeeded, so a failed command leaves the former
            // attribute in the list.
            if (r == OPOS_SUCCESS) m_descriptorAttributes[static_cast<size_t>(descriptor)] = attribute;
            return r;
        },
        descriptor, attribute);
}

LONG CSoDispGCtl::ClearDescriptors()
{
    return ServiceCall::run(*this, entry(kClearDescriptorsRow), kMustBeOpen | kMustBeClaimed | kMustBeEnabled,
                            [&](LONG& ext) {
                                if (m_settings.capDescriptors == 0) {
                                    ext = OPOS_EX_NO_CAPABILITY;
                                    return OPOS_E_ILLEGAL;
                                }
                                if (const LONG gate = PrinterGate(ext); gate != OPOS_SUCCESS) return gate;
                                // Descriptor 0 in the command means all, so a single command
                                // darkens the whole row.
                                const LONG r = descriptorOutput(descriptorCommand(0, 0), ext);
                                // The list is cleared only once the command has gone out, to keep
                                // it in step with the display.
                                if (r == OPOS_SUCCESS)
                                    std::fill(m_descriptorAttributes.begin(), m_descriptorAttributes.end(), 0);
                                return r;
                            });
}

LONG CSoDispGCtl::bitmapRefused(LONG& ext)
{
    // CapBitmap is read (and traced) as the application reads it; this display keeps no bitmaps,
    // so it is 0 and the request is refused.
    (void)GetPropertyNumber(kCapBitmapIndex);
    // The refusal is the same for both bitmap methods and does not depend on their arguments.
    ext = OPOS_EX_NO_CAPABILITY;
    return OPOS_E_ILLEGAL;
}

LONG CSoDispGCtl::DisplayBitmap(const std::string& fileName, LONG width, LONG alignmentX, LONG alignmentY)
{
    // The file name and the layout values are only handed on with the call; the body does not look
    // at them, so a missing file makes no difference to the answer.
    return ServiceCall::run(*this, entry(kDisplayBitmapRow), kMustBeOpen | kMustBeClaimed | kMustBeEnabled,
                            [&](LONG& ext) { return bitmapRefused(ext); }, fileName, width, alignmentX, alignmentY);
}

LONG CSoDispGCtl::SetBitmap(LONG bitmapNumber, const std::string& fileName, LONG width, LONG alignmentX,
                            LONG alignmentY)
{
    // The bitmap number is not checked either: any number gets the same refusal, and nothing is
    // stored for it.
    return ServiceCall::run(*this, entry(kSetBitmapRow), kMustBeOpen | kMustBeClaimed | kMustBeEnabled,
                            [&](LONG& ext) { return bitmapRefused(ext); }, bitmapNumber, fileName, width, alignmentX,
                            alignmentY);
}

}   // namespace linedisplay
