// The adapter's text conversion: UTF-8 form, code-page form and table form (TextConvLib), with
// CharPrepLib before the UTF-8 and table forms of PrintNormal and PrintImmediate; the result goes
// to the connected object in nibble form with its BinaryConversion at 1 for the call.
#include "unicodebridge/CUnicodeBridgeCtl.h"

#include "platform/base/Module.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"

#include <algorithm>
#include <optional>
#include <vector>

using namespace plat::opos;
using plat::com::CallArg;

namespace unicodebridge {

// Text enters through convertAndCall, which picks one form for the call, turns the texts into
// printer bytes, spells those as nibble characters and invokes the connected object's method with
// them. The table form cuts the text at embedded-data sequences, so that only the stretches
// between them pass through the conversion library, and joins the bytes again in order. Its
// library handle is kept between calls and reopened when the table name differs. Text left
// unconverted goes on as the application sent it, but a table that cannot be opened ends the call
// before the method is invoked.
const char* const kModelTable[25] = {
    "QV-Y3111", "QV-Y8111III", "QV-Y8111II", "QV-Y8111IV", "QV-V13II",  "QV-V13",         "QV-C47II",
    "QV-C47",   "QV-C38II",    "QV-C38",     "QV-C49II",   "QV-C49",    "QV-C53II",       "QV-C53",
    "QV-C46III", "QV-C46IV",   "QV-C46V",    "QV-C13II",   "QV-C13",    "QV-N613",        "QV-N576",
    "QV-F25IIPEELER", "QV-F25II", "QV-F17",  "QV-F47",
};

namespace {

constexpr LONG kNoticeCommand = 10002;
constexpr LONG kCharacterSet = 8002;            // PIDXPtr_CharacterSet
constexpr LONG kCharacterSetList = 1008001;     // PIDXPtr_CharacterSetList
constexpr char16_t kEsc = 0x1B;
constexpr char16_t kDeviceKeyPrefix[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\";

std::u16string_view upToNul(std::u16string_view text)
{
    const size_t nul = text.find(u'\0');
    return nul == std::u16string_view::npos ? text : text.substr(0, nul);
}

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// A REG_SZ value of the open key, when it exists and reads.
std::optional<std::string> readString(HKEY key, const char16_t* name)
{
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ)
        return std::nullopt;
    // The size is in bytes, so half of it is the character count; the extra element keeps the
    // buffer non-empty for an empty value.
    std::vector<char16_t> data(size / 2 + 1, u'\0');
    DWORD got = size;
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &got) != ERROR_SUCCESS)
        return std::nullopt;
    // A REG_SZ value may be stored with or without its terminator, so the text is cut at the first
    // NUL within what was read.
    return plat::toUtf8(upToNul(std::u16string_view(data.data(), got / 2)));
}

// Holds a mutex for the length of a scope. A null handle is accepted and means no locking; copying
// is deleted because a second destructor would release the mutex twice.
class MutexHold {
public:
    explicit MutexHold(HANDLE m) : m_m(m)
    {
        if (m_m) WaitForSingleObject(m_m, INFINITE);
    }
    ~MutexHold()
    {
        if (m_m) ReleaseMutex(m_m);
    }
    MutexHold(const MutexHold&) = delete;
    MutexHold& operator=(const MutexHold&) = delete;

private:
    HANDLE m_m;
};

}   // namespace

// ---- the pure steps ----

EmbeddedSplit splitAtEmbeddedData(std::u16string& remaining)
{
    // Takes the first embedded-data sequence and all text before it off the front of remaining.
    // With ESC|5Rabcdefg the count is 5, so the length is 2 + 1 + 1 + 5 = 9: the sequence ends
    // after "abcde" and "fg" remains. Each sequence found is at least four characters long and a
    // text without one is taken whole, so a caller looping until remaining is empty always
    // finishes.
    EmbeddedSplit out;
    const size_t count = remaining.size();
    for (size_t i = 0; i < count; ++i) {
        // The shortest sequence has four characters (ESC, bar, digit, letter); requiring them here
        // also keeps the reads at i + 2 and, after a star, i + 3 inside the text.
        if (remaining[i] != kEsc || count - i <= 3 || remaining[i + 1] != u'|') continue;
        size_t at = i + 2;
        const bool star = remaining[at] == u'*';
        if (star) ++at;
        const size_t digitsStart = at;
        size_t n = 0;
        while (at < count && isDigit(remaining[at])) {
            // Counts beyond the text end it anyway; keep the value from overflowing.
            if (n < count) n = n * 10 + static_cast<size_t>(remaining[at] - u'0');
            ++at;
        }
        const size_t digits = at - digitsStart;
        // Other escapes, such as ESC|3C, are not embedded data: they stay in the text and are
        // converted with it.
        if (digits == 0 || at >= count || (remaining[at] != u'E' && remaining[at] != u'R')) continue;
        out.text = remaining.substr(0, i);
        const size_t length = 2 + (star ? 1 : 0) + digits + 1 + n;
        // A count that reaches beyond the end takes whatever is left as the sequence instead of
        // failing.
        if (count - i < length) {
            out.sequence = remaining.substr(i);
            remaining.clear();
        } else {
            out.sequence = remaining.substr(i, length);
            remaining = remaining.substr(i + length);
        }
        return out;
    }
    out.text = remaining;
    remaining.clear();
    return out;
}

void markRawCommands(std::string& bytes)
{
    static const std::string kMarker = "\x1b|3eoU";
    for (size_t i = 0; i < bytes.size(); ++i) {
        // ESC and the letter must be followed by at least one more byte; a pair at the very end
        // stays unmarked.
        if (bytes[i] != '\x1b' || bytes.size() - i < 3) continue;
        if (bytes[i + 1] == 't' || bytes[i + 1] == 'R') {
            // The marker goes in front of the command: 1B 74 10 becomes 1B 7C 33 65 6F 55 1B 74
            // 10. The marker itself starts with ESC, so the index must move past it or the same
            // command would be found again.
            bytes.insert(i, kMarker);
            i += kMarker.size();   // on the ESC; the scan goes on after it
        }
    }
}

std::u16string toNibbles(const std::string& bytes)
{
    std::u16string out;
    out.reserve(bytes.size() * 2);
    for (const unsigned char b : bytes) {
        // Each byte becomes two characters from 0x30 to 0x3F, high half first: 0x1B gives 0x31
        // 0x3B, the text "1;". The values 10 to 15 are therefore ':' to '?', not hexadecimal
        // letters.
        out += static_cast<char16_t>(0x30 + (b >> 4));
        out += static_cast<char16_t>(0x30 + (b & 0x0F));
    }
    return out;
}

bool hasLogoEscape(std::u16string_view text)
{
    // Finds only ESC|tL and ESC|bL, with nothing between the bar and the letter.
    for (size_t i = 0; i + 3 < text.size(); ++i)
        if (text[i] == kEsc && text[i + 1] == u'|' && (text[i + 2] == u't' || text[i + 2] == u'b') &&
            text[i + 3] == u'L')
            return true;
    return false;
}

std::string tableSuffix(const std::string& baseName, const std::string& list)
{
    // The list is searched as plain text and the first match wins, so the order of the tests
    // matters: "437,932" gives _jpn.txt, and a QV-C53 gets _sa.txt only when 932, 936 and 950 are
    // all absent.
    auto has = [&](const char* s) { return list.find(s) != std::string::npos; };
    if (has("932")) return "_jpn.txt";
    if (has("936")) return "_sc.txt";
    if (has("950")) return "_tc.txt";
    if (baseName.find("QV-C53") != std::string::npos) return "_sa.txt";
    if (has("120,121,126,130,131,437,997")) return "_sa.txt";
    if (has("874")) return "_sa.txt";
    return "_ank.txt";
}

std::string modelBaseName(const std::string& deviceName)
{
    for (const char* model : kModelTable) {
        const std::string m = model;
        if (deviceName.compare(0, m.size(), m) == 0) return m == "QV-V13" ? m + "_2" : m;
    }
    return {};
}

// ---- the libraries ----

bool CUnicodeBridgeCtl::loadCharPrep()
{
    // The entry points are looked up once and kept. All four must be present before the library is
    // initialised, and only an answer of 0 counts as ready.
    if (!m_charPrep) return false;
    if (!m_initPrep) m_initPrep = plat::symbol<InitializeCharPrepLib_t>(m_charPrep, "InitializeCharPrepLib");
    if (!m_processPrepA)
        m_processPrepA = plat::symbol<ProcessCharsCharPrepLibA_t>(m_charPrep, "ProcessCharsCharPrepLibA");
    if (!m_processPrepW)
        m_processPrepW = plat::symbol<ProcessCharsCharPrepLibW_t>(m_charPrep, "ProcessCharsCharPrepLibW");
    if (!m_terminatePrep) m_terminatePrep = plat::symbol<TerminateCharPrepLib_t>(m_charPrep, "TerminateCharPrepLib");
    if (!m_initPrep || !m_processPrepA || !m_processPrepW || !m_terminatePrep) return false;
    MutexHold hold(m_prepMutex);
    return m_initPrep() == 0;
}

std::string tableBaseName(const std::u16string& deviceName)
{
    std::string base;
    HKEY key = nullptr;
    const std::u16string path = kDeviceKeyPrefix + deviceName;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
        // The first value that exists is taken, even when it is empty; an empty result then falls
        // through to the model the device name begins with.
        if (auto v = readString(key, u"OptionTlvUCCvtName"))
            base = *v;
        else if (auto m = readString(key, u"ModelName"))
            base = *m;
        RegCloseKey(key);
    }
    return base.empty() ? modelBaseName(plat::toUtf8(deviceName)) : base;
}

void CUnicodeBridgeCtl::selectConvTable(std::u16string& name)
{
    const std::string base = tableBaseName(m_deviceName);
    // Without a base name the caller's string is left untouched, which in loadTextConv means an
    // empty table name.
    if (base.empty()) return;
    BSTR list = GetPropertyString(kCharacterSetList);
    const std::string characterSets = plat::toUtf8(plat::com::bstrView(list));
    SysFreeString(list);
    name = plat::toUtf16(base + tableSuffix(base, characterSets));
}

bool CUnicodeBridgeCtl::loadTextConv()
{
    std::u16string name;
    selectConvTable(name);
    if (!m_textConv) return false;
    if (!m_openHandle) m_openHandle = plat::symbol<TvucOpenHandleW_t>(m_textConv, "TvucOpenHandleW");
    if (!m_closeHandle) m_closeHandle = plat::symbol<TvucCloseHandle_t>(m_textConv, "TvucCloseHandle");
    if (!m_setEncodeType) m_setEncodeType = plat::symbol<TvucSetEncodeType_t>(m_textConv, "TvucSetEncodeType");
    if (!m_setData) m_setData = plat::symbol<TvucSetData_t>(m_textConv, "TvucSetData");
    if (!m_getOutputData) m_getOutputData = plat::symbol<TvucGetOutputData_t>(m_textConv, "TvucGetOutputData");
    if (!m_openHandle || !m_closeHandle || !m_setEncodeType || !m_setData || !m_getOutputData) return false;
    // The open handle is reused while the table name is the same, ignoring case. The name is
    // worked out anew on each call, so a changed character set list leads to another table.
    if (m_convHandle > 0 && plat::equalsNoCase(m_tableName, name)) return true;
    {
        MutexHold hold(m_convMutex);
        // The old table is closed before the new one is opened. Only a handle above 0 is usable;
        // for any other the function answers false and convertAndCall sets the handle back to 0.
        if (m_convHandle > 0) m_closeHandle(m_convHandle);
        m_convHandle = m_openHandle(name.c_str(), u"OPOS");
    }
    if (m_convHandle < 0) return false;
    m_tableName = name;
    return m_convHandle > 0;
}

// ---- the table form ----

bool CUnicodeBridgeCtl::convertPiece(const std::u16string& text, const std::u16string& sequence, std::string& out)
{
    // Appends one converted stretch and its embedded bytes to out. It needs the handle
    // loadTextConv opened. On failure out may already hold part of the piece, so the caller must
    // discard it.
    std::uint32_t size = 0;
    {
        MutexHold hold(m_convMutex);
        if (m_setEncodeType(m_convHandle, 2) < 0) return false;
    }
    {
        MutexHold hold(m_convMutex);
        // The library takes the length in bytes, two for each UTF-16 character.
        if (m_setData(m_convHandle, text.data(), static_cast<std::uint32_t>(text.size() * 2)) < 0) return false;
    }
    {
        MutexHold hold(m_convMutex);
        // The call with a null buffer only asks for the output size; the second call below fills
        // the buffer and may report a smaller size, to which the bytes are cut.
        if (m_getOutputData(m_convHandle, nullptr, &size) < 0 || size == 0) return false;
    }
    std::string bytes(size, '\0');
    {
        MutexHold hold(m_convMutex);
        if (m_getOutputData(m_convHandle, reinterpret_cast<std::uint8_t*>(bytes.data()), &size) < 0) return false;
    }
    bytes.resize(std::min<size_t>(bytes.size(), size));
    // Marking comes before the embedded bytes are appended, so an ESC t or ESC R inside embedded
    // data is never given a marker.
    markRawCommands(bytes);
    out += bytes;
    // Embedded data is the application's bytes: each character up to U+00FF is its byte, zeros
    // included; a character beyond that is no byte, and the segment fails.
    for (const char16_t c : sequence) {
        if (c > 0xFF) return false;
        out += static_cast<char>(c);
    }
    return true;
}

bool CUnicodeBridgeCtl::convertByTable(const char16_t* text, size_t length, std::u16string& out)
{
    if (!text) return false;
    std::u16string remaining(text, length);
    std::string bytes;
    // The pieces gather in a local string and out is written only after the last one succeeds. An
    // empty text with a non-null pointer succeeds with empty output.
    while (!remaining.empty()) {
        const EmbeddedSplit split = splitAtEmbeddedData(remaining);
        if (!convertPiece(split.text, split.sequence, bytes)) return false;
    }
    out = toNibbles(bytes);
    return true;
}

std::u16string CUnicodeBridgeCtl::preprocessed(std::u16string_view text, bool& changed)
{
    // The caller must hold m_prepMutex and have m_prepReady set. The first call asks for the size,
    // the second fills the buffer; if either fails or the size is 0, the text comes back as it
    // was, so preprocessing never makes a conversion fail.
    changed = false;
    std::uint32_t needed = 0;
    if (m_processPrepW(text.data(), static_cast<std::uint32_t>(text.size()), nullptr, &needed) != 0 || needed == 0)
        return std::u16string(text);
    std::u16string buffer(needed + 1, u'\0');
    std::uint32_t made = needed;
    if (m_processPrepW(text.data(), static_cast<std::uint32_t>(text.size()), buffer.data(), &made) != 0)
        return std::u16string(text);
    changed = true;
    buffer.resize(std::min(made, needed));
    return buffer;
}

bool CUnicodeBridgeCtl::tableConvert(std::u16string_view text, bool preprocess, std::u16string& out)
{
    if (preprocess && m_prepReady) {
        // This mutex stays held while convertPiece takes m_convMutex, so the order is m_prepMutex
        // first; code taking them the other way round could deadlock.
        MutexHold hold(m_prepMutex);
        bool changed = false;
        const std::u16string chosen = preprocessed(text, changed);
        return convertByTable(chosen.data(), chosen.size(), out);
    }
    return convertByTable(text.data(), text.size(), out);
}

bool CUnicodeBridgeCtl::utf8Convert(std::u16string_view text, bool preprocess, std::u16string& out)
{
    if (preprocess && m_prepReady) {
        MutexHold hold(m_prepMutex);
        bool changed = false;
        const std::u16string chosen = preprocessed(text, changed);
        // UTF-8 text ends at its first NUL, whereas the table form converts the full length.
        out = toNibbles(plat::toUtf8(upToNul(chosen)));
        return true;
    }
    out = toNibbles(plat::toUtf8(upToNul(text)));
    return true;
}

// ---- the frame of the four converting methods ----

CUnicodeBridgeCtl::Form CUnicodeBridgeCtl::chooseForm()
{
    const LONG characterSet = GetPropertyNumber(kCharacterSet);
    // The tests run by precedence: a non-zero kept BinaryConversion rules out every form, then
    // m_utf8 wins whatever the character set, and the character set counts only when
    // m_unicodeAnswer is 1.
    if (m_keptBinaryConversion != 0) return Form::None;
    if (m_utf8) return Form::Utf8;
    if (m_unicodeAnswer != 1) return Form::None;
    switch (characterSet) {
    case 932:
    case 936:
    case 949:
    case 950: return Form::CodePage;
    case 874: return Form::None;
    default: return Form::Table;
    }
}

void CUnicodeBridgeCtl::notice(Method method, BSTR s)
{
    LONG which = static_cast<LONG>(method);
    // The connected object gets the address of a copy, so nothing it does to the string reaches
    // the text still to be converted. The answer is ignored and does not affect the call that
    // follows.
    BSTR copy = plat::com::allocBstr(plat::com::bstrView(s));
    plat::com::Variant ignored;
    if (m_resolved[kDirectIO]) invokeRaw(kDirectIO, {kNoticeCommand, &which, &copy}, &ignored);
    SysFreeString(copy);
}

LONG CUnicodeBridgeCtl::convertAndCall(Method method, LONG first, std::initializer_list<BSTR> texts)
{
    if (!m_so) return OPOS_E_CLOSED;
    int name = kPrintNormal;
    switch (method) {
    case Method::PrintNormal: name = kPrintNormal; break;
    case Method::PrintTwoNormal: name = kPrintTwoNormal; break;
    case Method::PrintImmediate: name = kPrintImmediate; break;
    case Method::SetLogo: name = kSetLogo; break;
    }
    if (!m_resolved[static_cast<size_t>(name)]) return plantIllegal();
    restoreBinaryConversion();
    const std::vector<BSTR> in(texts);
    // The views point into the caller's strings and are valid only while those live, which is
    // until this call returns.
    std::vector<std::u16string_view> views;
    for (BSTR t : in) views.push_back(plat::com::bstrView(t));
    const Form form = chooseForm();
    std::vector<std::optional<std::u16string>> out(in.size());
    const bool twoTexts = method == Method::PrintTwoNormal;
    const bool preprocess = method == Method::PrintNormal || method == Method::PrintImmediate;
    bool anyEmpty = false;
    for (auto v : views) anyEmpty = anyEmpty || v.empty();

    // Whether this method's texts are converted at all in the chosen form.
    bool convert = form != Form::None;
    // An empty single text is passed on unconverted. For two texts, one empty text is enough to
    // stop the UTF-8 form, while the code-page and table forms go on.
    if (convert && !twoTexts && views[0].empty()) convert = false;
    if (convert && twoTexts && form == Form::Utf8 && anyEmpty) convert = false;
    // A logo text that holds a top or bottom logo escape is sent as it is, except in the UTF-8
    // form.
    if (convert && method == Method::SetLogo && form != Form::Utf8 && hasLogoEscape(views[0])) convert = false;

    if (convert && form == Form::Table && !loadTextConv()) {
        // When the table cannot be loaded the method is not invoked at all. A handle still open is
        // closed and zeroed, so that the next call opens the table afresh.
        if (m_convHandle > 0) {
            MutexHold hold(m_convMutex);
            m_closeHandle(m_convHandle);
        }
        m_convHandle = 0;
        return plantIllegal();
    }
    if (convert) {
        for (BSTR t : in) notice(method, t);
        bool allConverted = true;
        for (size_t i = 0; i < in.size(); ++i) {
            std::u16string made;
            bool ok = false;
            switch (form) {
            case Form::Utf8: ok = utf8Convert(views[i], preprocess, made); break;
            case Form::CodePage: {
                const LONG cs = GetPropertyNumber(kCharacterSet);
                // 936 is encoded with code page 54936, which is GB 18030; 932, 949 and 950 are
                // used as they are.
                const UINT page = cs == 936 ? 54936u : static_cast<UINT>(cs);
                made = toNibbles(plat::encode(page, upToNul(views[i])));
                ok = true;
                break;
            }
            case Form::Table: ok = tableConvert(views[i], preprocess, made); break;
            case Form::None: break;
            }
            // Only the table form can fail here. A single text that fails keeps an empty slot in
            // out and is sent in its original form.
            if (ok)
                out[i] = std::move(made);
            else
                allConverted = false;
        }
        // Two texts go in one form: when either fails, both go as the application sent them, with
        // its own BinaryConversion.
        if (twoTexts && !allConverted)
            for (auto& o : out) o.reset();
        bool any = false;
        for (auto& o : out) any = any || o.has_value();
        if (any) {
            // BinaryConversion is switched only when at least one text is in nibble form;
            // otherwise the connected object would read plain text as nibbles.
            SetPropertyNumber(PIDX_BinaryConversion, 1);
            m_keptBinaryConversion = 0;
        }
    }

    std::vector<CallArg> args;
    args.emplace_back(first);
    for (size_t i = 0; i < in.size(); ++i)
        args.push_back(out[i] ? CallArg(std::u16string_view(*out[i])) : CallArg::bstr(in[i]));
    plat::com::Variant r;
    if (FAILED(plat::com::invoke(m_so, m_ids[static_cast<size_t>(name)], std::span<const CallArg>(args), &r)))
        return OPOS_E_FAILURE;
    // An answer that is not a VT_I4 counts as 0, while a failed invoke is reported as
    // OPOS_E_FAILURE.
    return r.vt == VT_I4 ? r.lVal : 0;
}

}   // namespace unicodebridge
