#include "engines/CustDisplayEngine/CustDisplayEngine.h"

#include "platform/base/Clock.h"

#include <cstring>

namespace engines {

namespace {

const Bytes kSettingHeader{0x1F, 0x28, 0x45};
constexpr BYTE kClear = 0x0C;
constexpr BYTE kSelectDisplay = 2, kSelectPrinter = 1;
// Bit 0x04 of the display's status: busy; the page waits until it clears.
constexpr BYTE kDisplayStatus = 0x12, kDisplayBusy = 0x04;

enum KDType : BYTE { kClearScreen = 1, kSelfTest = 2, kInitialise = 3, kSetting = 4 };
enum SettingSub : BYTE { kModeIn = 1, kModeOut = 2, kMemorySwitch = 3 };

Bytes built(ICommander& command)
{
    Bytes bytes;
    command.GetCommand(bytes);
    return bytes;
}

}   // namespace

int CKDCommand::Create(BYTE type, BYTE sub, const Bytes* data)
{
    m_command.clear();
    switch (type) {
    case kClearScreen: m_command = {kClear}; return result::Ok;
    case kSelfTest: m_command = {0x1F, 0x40}; return result::Ok;
    case kInitialise: m_command = {0x1B, 0x40}; return result::Ok;
    case kSetting:
        if (sub == kModeIn) return MakeFunctionCommand(kSettingHeader, 1, {'I', 'N'});
        if (sub == kModeOut) return MakeFunctionCommand(kSettingHeader, 2, {'O', 'U', 'T'});
        if (sub == kMemorySwitch) {
            if (!data) return result::InvalidArgument;
            return MakeFunctionCommand(kSettingHeader, 3, *data);
        }
        return result::Unsupported;
    default: return result::Unsupported;
    }
}

int CESCCommand::CreateEsc(BYTE code, const Bytes* data)
{
    if (code == 0x3D) {
        m_command = {0x1B, 0x3D};
        if (data) m_command.insert(m_command.end(), data->begin(), data->end());
        return result::Ok;
    }
    if (code == 0x40) {
        m_command = {0x1B, 0x40};
        return result::Ok;
    }
    return result::Unsupported;
}

int CCustDisplayEngine::sendCommand(ICommander& command)
{
    return SendAndParse(&command, nullptr, kCommandTimeoutMs, nullptr);
}

int CCustDisplayEngine::sendBytes(const Bytes& bytes, DWORD timeoutMs) { return Send(bytes, timeoutMs); }

int CCustDisplayEngine::SelectDevice(Device device)
{
    CESCCommand select;
    const Bytes n{device == Device::Display ? kSelectDisplay : kSelectPrinter};
    select.CreateEsc(0x3D, &n);
    return sendCommand(select);
}

int CCustDisplayEngine::InitializeKD()
{
    if (SelectDevice(Device::Display) == result::Ok) {
        CESCCommand init;
        init.CreateEsc(0x40, nullptr);
        sendCommand(init);
    }
    return SelectDevice(Device::Printer);
}

int CCustDisplayEngine::GetStatus(int* out)
{
    if (!out) return result::InvalidArgument;
    CRealTimeStatusCommand command;
    command.CreateRealTime(kDisplayStatus, {0x02});
    CRealTimeStatusParser parser;
    const int exchanged = SendAndParse(&command, &parser, kCommandTimeoutMs, nullptr);
    if (exchanged == result::Ok) {
        Bytes kept;
        parser.GetData(kept);
        *out = (kept.at(0) & kDisplayBusy) ? 1 : 0;
    }
    return exchanged;
}

int CCustDisplayEngine::ModeIn()
{
    const int selected = SelectDevice(Device::Display);
    if (selected != result::Ok) return selected;
    CKDCommand in;
    in.Create(kSetting, kModeIn, nullptr);
    return sendCommand(in);
}

int CCustDisplayEngine::ModeOut()
{
    CKDCommand out;
    out.Create(kSetting, kModeOut, nullptr);
    sendCommand(out);
    return SelectDevice(Device::Printer);
}

int CCustDisplayEngine::SetMemorySwitch(const BYTE* records, int count)
{
    if (!records || count <= 0) return result::InvalidArgument;
    const Bytes data(records, records + size_t(count) * kRecordSize);
    CKDCommand command;
    const int made = command.Create(kSetting, kMemorySwitch, &data);
    if (made != result::Ok) return made;
    return sendCommand(command);
}

int CCustDisplayEngine::GetCommand(int type, int count, const BYTE* records, BYTE* output, DWORD* size)
{
    if (!size) return result::InvalidArgument;
    Bytes bytes;
    if (type == 1) {
        CESCCommand select;
        const Bytes n{kSelectDisplay};
        select.CreateEsc(0x3D, &n);
        CKDCommand in;
        in.Create(kSetting, kModeIn, nullptr);
        bytes = built(select);
        const Bytes tail = built(in);
        bytes.insert(bytes.end(), tail.begin(), tail.end());
    } else if (type == 2) {
        CKDCommand out;
        out.Create(kSetting, kModeOut, nullptr);
        CESCCommand select;
        const Bytes n{kSelectPrinter};
        select.CreateEsc(0x3D, &n);
        bytes = built(out);
        const Bytes tail = built(select);
        bytes.insert(bytes.end(), tail.begin(), tail.end());
    } else if (type == 3) {
        if (count < 0 || (count > 0 && !records)) return result::InvalidArgument;
        // The whole count goes out; the function's 16-bit length must hold it.
        if (size_t(count) * kRecordSize + 1 > 0xFFFF) return result::InvalidArgument;
        const Bytes data(records, records + size_t(count) * kRecordSize);
        CKDCommand command;
        command.Create(kSetting, kMemorySwitch, &data);
        bytes = built(command);
    } else {
        return result::NotImplemented;
    }
    if (!output || *size < bytes.size()) {
        *size = DWORD(bytes.size());
        return result::BufferTooSmall;
    }
    std::memcpy(output, bytes.data(), bytes.size());
    return result::Ok;
}

int CCustDisplayEngine::RunTest(int type, const char* text, int length)
{
    if (!GetContext()) return result::NoEngine;
    if (type == 1) return textTest(text, length);
    if (type == 2) {
        if (SelectDevice(Device::Display) == result::Ok) {
            CKDCommand selfTest;
            selfTest.Create(kSelfTest, 0, nullptr);
            sendCommand(selfTest);
        }
        return SelectDevice(Device::Printer);
    }
    return result::Unsupported;
}

// Types the text byte by byte, then shows it shrinking from the left until it is gone.
int CCustDisplayEngine::textTest(const char* text, int length)
{
    if (!text || length <= 0) return result::InvalidArgument;
    Bytes shown;
    for (int i = 0; i < length && text[i] != 0; ++i) shown.push_back(BYTE(text[i]));
    CKDCommand clear;
    bool clearBuilt = false;
    if (SelectDevice(Device::Display) == result::Ok) {
        bool typed = true;
        for (BYTE c : shown) {
            if (sendBytes({c}, kTypingTimeoutMs) != result::Ok) {
                typed = false;
                break;
            }
            plat::sleepMs(kTypingPauseMs);
        }
        if (typed) {
            plat::sleepMs(kTypingPauseMs);
            if (!shown.empty()) shown.erase(shown.begin());
            clear.Create(kClearScreen, 0, nullptr);
            clearBuilt = true;
            int cleared = sendCommand(clear);
            while (cleared == result::Ok && !shown.empty()) {
                if (sendBytes(shown, kTypingTimeoutMs) != result::Ok) break;
                plat::sleepMs(kTypingPauseMs);
                shown.erase(shown.begin());
                cleared = sendCommand(clear);
            }
        }
    }
    if (clearBuilt) sendCommand(clear);
    return SelectDevice(Device::Printer);
}

}   // namespace engines
