/*
 * Turns small byte records into FS ( E commands and the printer's replies back into records. The
 * setters go through sendOnly, which expects no reply, and the getters through ask, which runs the
 * reply through CReceiptEnhanceParser before the fields are picked out. Functions that take a
 * record or pairs check those arguments before they look for the port's context. GetCommand shares
 * the same builders but only hands the bytes to the caller, so it works without a port.
 */
#include "engines/ReceiptTuneEngine/ReceiptTuneEngine.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace engines {

namespace {

const Bytes kHeader{0x1C, 0x28, 0x45};
// Has two uses: as a selector for the read and set functions it means that no selector byte is
// sent, and in a decoded record it marks a value that could not be read.
constexpr BYTE kNone = 0xFF;
constexpr BYTE kClear = 0x3C, kRead = 0x3D, kSetFirst = 0x3E, kSetSecond = 0x3F, kSetExtended = 0x40;
constexpr BYTE kExtendedSelector = 0x32;

// Record kinds 1 to 3 and the options 0 to 2 travel as the characters '0' to '2'.
BYTE toDigit(int value) { return value >= 0 && value <= 2 ? BYTE(0x30 + value) : kNone; }
BYTE fromDigit(BYTE c) { return c >= 0x30 && c <= 0x32 ? BYTE(c - 0x30) : kNone; }
// Kind 2 gives 0x31. A kind outside 1 to 3 gives 0xFF.
BYTE selectorOf(int kind) { return kind >= 1 && kind <= 3 ? BYTE(0x2F + kind) : kNone; }

// The five extended items, numbered 1 to 5, by their codes on the wire.
constexpr std::array<BYTE, 5> kItemCodes{0x30, 0x40, 0x41, 0x42, 0x43};
BYTE itemCode(BYTE item) { return item >= 1 && item <= 5 ? kItemCodes[item - 1] : kNone; }
BYTE stateCode(BYTE state) { return state <= 1 ? BYTE(0x30 + state) : kNone; }

// count is the number of pairs, so 2 * count bytes are read. The pairs 2,1 and 5,0 become 40 31 43
// 30.
Bytes encodePairs(const BYTE* pairs, int count)
{
    Bytes data;
    for (int i = 0; i < count; ++i) {
        data.push_back(itemCode(pairs[2 * i]));
        data.push_back(stateCode(pairs[2 * i + 1]));
    }
    return data;
}

// The data of a SetSetting record: raw bytes, option, and the value for the first kind only.
Bytes settingData(const BYTE* record, bool withValue)
{
    // The kind in record[0] is not sent, because the function code already tells it.
    Bytes data{record[1], record[2], toDigit(record[3])};
    if (withValue) data.push_back(record[4]);
    return data;
}

}   // namespace

int CReceiptEnhanceCommand::Create(BYTE fn, BYTE m, const Bytes* data)
{
    Bytes body{0x02};
    if (fn == kClear) {
        // The clear function carries its selector even when it is 0xFF, and ignores data. With m =
        // 0x31 the code and body make six bytes, so the command reads 1C 28 45 06 00 3C 02 31 43
        // 4C 52.
        body = {0x02, m, 0x43, 0x4C, 0x52};   // "CLR"
    } else if (fn >= kRead && fn <= kSetExtended) {
        if (m != kNone) body.push_back(m);
        if (data) body.insert(body.end(), data->begin(), data->end());
    } else {
        return result::Unsupported;
    }
    return MakeFunctionCommand(kHeader, fn, body);
}

int CReceiptEnhanceParser::Parse(const Bytes& reply)
{
    // Cleared before any check, so a rejected reply cannot leave the data of an earlier one
    // behind.
    m_data.clear();
    if (reply.empty()) return result::EmptyData;
    const auto start = std::find(reply.begin(), reply.end(), BYTE{0x37});
    const size_t at = size_t(start - reply.begin());
    // The tests rely on their order: the size is checked before the byte after 0x37 is read. At
    // least one byte must follow the 37 48 header.
    if (start == reply.end() || at + 2 >= reply.size() || reply[at + 1] != 0x48) return result::NotAccepted;
    return ExtractToNul(reply, at + 2);
}

int CReceiptTuneEngine::sendOnly(BYTE fn, BYTE m, const Bytes& data)
{
    CReceiptEnhanceCommand command;
    const int built = command.Create(fn, m, &data);
    if (built != result::Ok) return built;
    // A null parser means that no reply is decoded, so success tells only that the command was
    // sent.
    return SendAndParse(&command, nullptr, kTimeoutMs, nullptr);
}

// reply is written only after a successful exchange; the error code of a failed one is passed on
// as it is.
int CReceiptTuneEngine::ask(BYTE m, Bytes& reply)
{
    CReceiptEnhanceCommand command;
    command.Create(kRead, m, nullptr);
    CReceiptEnhanceParser parser;
    const int exchanged = SendAndParse(&command, &parser, kTimeoutMs, nullptr);
    if (exchanged != result::Ok) return exchanged;
    return parser.GetData(reply);
}

int CReceiptTuneEngine::ClearSetting(int kind)
{
    if (!GetContext()) return result::NoEngine;
    return sendOnly(kClear, selectorOf(kind), {});
}

int CReceiptTuneEngine::GetSetting(BYTE* record)
{
    if (!record) return result::InvalidArgument;
    if (!GetContext()) return result::NoEngine;
    // The kind must be taken out before the record is zeroed. It is not put back, so record[0] is
    // 0 on return and the caller has to set it again before reusing the record.
    const int kind = record[0];
    std::memset(record, 0, kRecordSize);
    Bytes data;
    const int asked = ask(selectorOf(kind), data);
    if (asked != result::Ok) return asked;
    if (data.size() < 2 || data[0] != 0x32 || (data[1] != 0x30 && data[1] != 0x31))
        return result::NotAccepted;
    // A reply of only two bytes holds no setting: the option is marked 0xFF and the other fields
    // stay 0.
    if (data.size() == 2) {
        record[3] = kNone;
        return result::Ok;
    }
    if (data[2] != 0x32) return result::NotAccepted;
    // Missing bytes read as 0, so a reply cut short after its third byte still fills the record. A
    // missing option then becomes 0xFF, since 0 is not a digit character.
    auto at = [&data](size_t i) { return i < data.size() ? data[i] : BYTE{0}; };
    record[1] = at(3);
    record[2] = at(4);
    record[3] = fromDigit(at(5));
    // The value is decimal text and is read only when the second byte is 0x30. Holding it at 255
    // after each digit keeps it within a byte and stops long input from overflowing: "300" goes 3,
    // 30, 255.
    if (data[1] == 0x30) {
        unsigned value = 0;
        for (size_t i = 6; i < data.size() && data[i] >= '0' && data[i] <= '9'; ++i)
            value = std::min(255u, value * 10 + unsigned(data[i] - '0'));
        record[4] = BYTE(value);
    }
    return result::Ok;
}

int CReceiptTuneEngine::SetSetting(const BYTE* record)
{
    if (!record) return result::InvalidArgument;
    if (!GetContext()) return result::NoEngine;
    if (record[0] == 1) return sendOnly(kSetFirst, kNone, settingData(record, true));
    if (record[0] == 2) return sendOnly(kSetSecond, kNone, settingData(record, false));
    // Kind 3 can be read and cleared but has no set function here.
    return result::InvalidArgument;
}

int CReceiptTuneEngine::GetExtendedSettings(BYTE* pairs, int count)
{
    if (!pairs || count <= 0) return result::InvalidArgument;
    if (!GetContext()) return result::NoEngine;
    // Zeroed before the exchange, so a failed call leaves no old pairs in the caller's buffer.
    std::memset(pairs, 0, size_t(count) * 2);
    Bytes data;
    const int asked = ask(kExtendedSelector, data);
    if (asked != result::Ok) return asked;
    // Three leading bytes and one state for each of the five items make eight bytes at least.
    if (data.size() < 3 + kItemCodes.size() || data[0] != 0x32 || data[1] != 0x32 || data[2] != 0x32)
        return result::NotAccepted;
    // With room for fewer than five pairs nothing is filled in: the call succeeds and the pairs
    // stay zero.
    if (count < kExtendedItems) return result::Ok;
    for (int i = 0; i < kExtendedItems; ++i) {
        pairs[2 * i] = BYTE(i + 1);
        const BYTE state = data[3 + size_t(i)];
        // A state other than '0' or '1' is marked 0xFF without failing the whole call.
        pairs[2 * i + 1] = state == 0x30 || state == 0x31 ? BYTE(state - 0x30) : kNone;
    }
    return result::Ok;
}

int CReceiptTuneEngine::SetExtendedSettings(const BYTE* pairs, int count)
{
    if (!pairs || count <= 0) return result::InvalidArgument;
    if (!GetContext()) return result::NoEngine;
    return sendOnly(kSetExtended, kNone, encodePairs(pairs, count));
}

int CReceiptTuneEngine::GetCommand(int type, const BYTE* input, int count, BYTE* output, DWORD* size)
{
    if (!size) return result::InvalidArgument;
    CReceiptEnhanceCommand command;
    int built = result::Unsupported;
    switch (type) {
    case 1:
        if (!input) return result::InvalidArgument;
        built = command.Create(kClear, selectorOf(input[0]), nullptr);
        break;
    case 2:
    // No selector is given, so both types yield the same bytes, 1C 28 45 02 00 3D 02.
    case 4: built = command.Create(kRead, kNone, nullptr); break;
    case 3: {
        if (!input) return result::InvalidArgument;
        const bool second = input[0] == 2;
        const Bytes data = settingData(input, input[0] == 1);
        built = command.Create(second ? kSetSecond : kSetFirst, kNone, &data);
        break;
    }
    case 5: {
        if (!input || count <= 0) return result::InvalidArgument;
        const Bytes data = encodePairs(input, count);
        built = command.Create(kSetExtended, kNone, &data);
        break;
    }
    default: return result::Unsupported;
    }
    if (built != result::Ok) return built;
    Bytes bytes;
    command.GetCommand(bytes);
    // size is the room on entry and the length on return. The room must be saved before it is
    // overwritten, and the length is set before the check so that a caller with a short or null
    // buffer learns how much to provide.
    const DWORD room = *size;
    *size = DWORD(bytes.size());
    if (!output || room < bytes.size()) return result::BufferTooSmall;
    std::memcpy(output, bytes.data(), bytes.size());
    return result::Ok;
}

}   // namespace engines
