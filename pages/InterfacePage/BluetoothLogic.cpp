/*
 * Moves the Bluetooth settings between the printer, the shared InterfaceBlock and the page's
 * choices. Reading and storing branch on the JSON kind: one side uses the device's JSON keys, the
 * other the engine callbacks. SetBlock must come first, since reads and writes return NoManager
 * without a block. The security level lives twice, in m_security and in the block's record, and
 * m_lastWritten keeps the record last read or written so that GetConfirmMessage can compare
 * against it. A typed passkey stays outside the block, in m_passkey, until it is written or
 * forgotten.
 */
#include "pages/InterfacePage/BluetoothLogic.h"

#include "pagekit/FrameworkUtil.h"
#include "utility/include/IModelInfo.h"

#include "platform/base/Clock.h"
#include "platform/base/Strings.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace interfacepage {

namespace {

constexpr DWORD kItemBuffer = 128;
// One letter for each of the first seven switch characters, matched by index in GetDependData.
constexpr char kSwitchLetters[] = "RSTUVWX";
constexpr DWORD kWriteSettleMs = 500;

void wipe(std::string& s) { std::fill(s.begin(), s.end(), '\0'); }
void wipe(std::u16string& s) { std::fill(s.begin(), s.end(), u'\0'); }

// Leaves out empty when the read fails, so a caller never sees the previous item's value.
int readItem(const BtEngine& engine, void* handle, int item, std::string& out)
{
    char buffer[kItemBuffer] = {};
    DWORD length = 0;
    const int r = engine.readItem(handle, item, buffer, sizeof buffer, &length);
    out.clear();
    // The reported length is capped at the buffer: 200 would yield 128 bytes.
    if (r == btresult::Ok) out.assign(buffer, std::min(length, kItemBuffer));
    std::memset(buffer, 0, sizeof buffer);
    return r;
}

int writeItem(const BtEngine& engine, void* handle, int item, const std::string& value)
{
    return engine.writeItem(handle, item, value.data(), static_cast<DWORD>(value.size()));
}

// Reading and writing through the engine need all five callbacks; GetDependData needs only one and
// tests it itself.
bool bound(const BtEngine& e)
{
    return e.readSecurity && e.writeSecurity && e.buildGroupCommand && e.readItem && e.writeItem;
}

// The manager holds the record of a level with the state it had.
void keepLevelRecord(CBTSecurityManager& m, int level)
{
    // SetRecord derives both state and level from the bytes, so the state is saved before it and
    // both are put back after it.
    const int state = m.GetState();
    m.SetLevel(level);
    SecurityRecord r = m.GetRecord();
    m.ModeToSwitchText(r.data());
    m.SetRecord(r.data());
    m.SetState(state);
    // Needed for a level without a switch text: with 1000 over "41001000" the bytes stay, and
    // SetRecord would have left the level at Low.
    m.SetLevel(level);
}

}   // namespace

// Only whether the lookup succeeds counts; the value itself is ignored.
bool HasModelKey(IModelInfo* model, const char* path)
{
    char value[32] = {};
    return model && model->GetByPathA(path, value, sizeof value, nullptr, 0);
}

bool IsBluetoothJsonKind(IModelInfo* model)
{
    char value[32] = {};
    if (!model || !model->GetByPathA(kBluetoothSupportKey, value, sizeof value, nullptr, 0)) return false;
    char* end = nullptr;
    const long n = std::strtol(value, &end, 10);
    // The whole value must be the number 2: "2" passes, while "2x" and an empty value do not.
    return end != value && *end == '\0' && n == 2;
}

int LowPowerItemOfText(std::string_view text)
{
    if (text == kLowPowerLevel1) return kLowPowerItem1;
    if (text == kLowPowerLevel2) return kLowPowerItem2;
    return kLowPowerOther;
}

// Any text but the second level's, an empty one included, becomes "Level1".
std::string SniffLevelOfText(std::string_view text) { return text == kLowPowerLevel2 ? "Level2" : "Level1"; }

std::string LowPowerText(const InterfaceBlock& block)
{
    const char* t = block.btLowPowerInterval;
    // A text that fills the field has no terminator, so the search stops at the field's end.
    return std::string(t, std::find(t, t + sizeof block.btLowPowerInterval, '\0'));
}

void SetLowPowerText(InterfaceBlock& block, std::string_view text)
{
    // Clearing first leaves no tail of a longer old text. It also means that text must not be a
    // view into this same field.
    std::memset(block.btLowPowerInterval, 0, sizeof block.btLowPowerInterval);
    if (!text.empty())
        std::memcpy(block.btLowPowerInterval, text.data(),
                    std::min(text.size(), sizeof block.btLowPowerInterval));
}

CBluetoothSettings::~CBluetoothSettings() { ForgetPasskey(); }

void CBluetoothSettings::SetBlock(InterfaceBlock* block)
{
    m_block = block;
    // A null block only detaches; the manager then keeps its last record.
    if (block) m_security.SetRecord(block->btSecurity);
}

void CBluetoothSettings::Initialize()
{
    m_lowPowerSupported = HasModelKey(m_src.model, kSniffSupportKey);
    m_securityAvailable = true;
    if (IsJsonKind()) PrepareJsonSecurity();
}

void CBluetoothSettings::PrepareJsonSecurity()
{
    // The state is set first because keepLevelRecord preserves it; with 1 the level list offers
    // High.
    m_security.SetState(1);
    keepLevelRecord(m_security, kLevelMiddle);
}

bool CBluetoothSettings::commandEnabled(DWORD function) const
{
    // Without a callback every command counts as disabled.
    return m_src.commandEnabled && m_src.commandEnabled(function);
}

int CBluetoothSettings::ReadSettings(void* engineHandle)
{
    if (!m_block) return btresult::NoManager;
    return IsJsonKind() ? ReadJson() : ReadEngine(engineHandle);
}

// Stops at the first failing item; fields read before it keep their new values in the block.
int CBluetoothSettings::ReadEngine(void* handle)
{
    const BtEngine& e = m_src.engine;
    if (!bound(e)) return btresult::NoManager;
    InterfaceBlock& b = *m_block;
    // The passkey is not asked for: the printer does not tell it, and the block keeps none.
    std::string value;
    if (int r = readItem(e, handle, IFS_BT_DEVICE_NAME, value); r != btresult::Ok) return r;
    SetFieldText(b.btDeviceName, plat::decode(CP_OEMCP, value));
    if (commandEnabled(kAutoReconnectCommand)) {
        if (int r = readItem(e, handle, IFS_BT_AUTO_RECONNECT, value); r != btresult::Ok) return r;
        // An empty answer keeps the block's former character.
        if (!value.empty()) b.btAutoReconnect = value[0];
    }
    if (int r = readItem(e, handle, IFS_BT_ADDRESS, value); r != btresult::Ok) return r;
    SetFieldText(b.btAddress, plat::decode(CP_OEMCP, value));

    SecurityRecord record{};
    if (int r = e.readSecurity(handle, record.data()); r != btresult::Ok) {
        // While this is false, WriteSettings skips the security record and GetConfirmMessage does
        // not ask.
        m_securityAvailable = false;
        return r;
    }
    m_securityAvailable = true;
    std::memcpy(b.btSecurity, record.data(), record.size());
    // From here a change of level is measured against what the printer just reported.
    m_lastWritten = record;
    // Reset before the command test, so a printer without the low power command ends with no
    // interval.
    b.btLowPowerPresent = 0;
    SetLowPowerText(b, {});

    if (commandEnabled(kLowPowerCommand)) {
        b.btLowPowerPresent = 1;
        if (int r = readItem(e, handle, IFS_BT_LOW_POWER, value); r != btresult::Ok) return r;
        // The fifth character is replaced by a comma whatever it was: "aaaa-bbbb" becomes
        // "aaaa,bbbb". A text longer than the field is dropped, not cut.
        if (value.size() > 4) value[4] = ',';
        if (value.size() <= sizeof b.btLowPowerInterval) SetLowPowerText(b, value);
    }
    return btresult::Ok;
}

// Unlike ReadEngine this goes on after a failed key, which leaves its field unchanged. The result
// is that of the last key, the sniff level, alone.
int CBluetoothSettings::ReadJson()
{
    InterfaceBlock& b = *m_block;
    IDeviceInfoManager* info = m_src.info;
    std::string text;
    if (pagekit::GetDeviceJsonText(info, btkey::kBDAddress, text) == btresult::Ok)
        SetFieldText(b.btAddress, plat::toUtf16(text));
    if (pagekit::GetDeviceJsonText(info, btkey::kDeviceName, text) == btresult::Ok)
        SetFieldText(b.btDeviceName, plat::toUtf16(text));
    if (pagekit::GetDeviceJsonText(info, btkey::kSecurityLevel, text) == btresult::Ok) {
        const int level = SecurityLevelFromText(text);
        keepLevelRecord(m_security, level);
        // The block and m_lastWritten get the same fresh record, so no confirmation is due until
        // the user changes the level.
        const SecurityRecord r = RecordOfLevel(level);
        std::memcpy(b.btSecurity, r.data(), r.size());
        m_lastWritten = r;
        m_securityAvailable = true;
    } else {
        m_securityAvailable = false;
    }
    if (pagekit::GetDeviceJsonText(info, btkey::kAutoReconnect, text) == btresult::Ok)
        b.btAutoReconnect = text == "Invalid" ? '0' : '1';
    b.btLowPowerPresent = 0;
    const int last = pagekit::GetDeviceJsonText(info, btkey::kSniffLevel, text);
    if (last == btresult::Ok) {
        b.btLowPowerPresent = 1;
        if (text == "Level1") SetLowPowerText(b, kLowPowerLevel1);
        if (text == "Level2") SetLowPowerText(b, kLowPowerLevel2);
    }
    return last;
}

// Writes item by item and returns at the first failure; items already written stay written.
int CBluetoothSettings::WriteSettings(void* engineHandle)
{
    if (!m_block) return btresult::NoManager;
    if (!engineHandle) return btresult::NoEngine;
    const BtEngine& e = m_src.engine;
    if (!bound(e)) return btresult::NoManager;
    InterfaceBlock& b = *m_block;

    if (int r =
            writeItem(e, engineHandle, IFS_BT_DEVICE_NAME, plat::encode(CP_OEMCP, FieldText(b.btDeviceName)));
        r != btresult::Ok)
        return r;
    if (HasTypedPasskey()) {
        std::string key = plat::encode(CP_OEMCP, m_passkey);
        const int r = writeItem(e, engineHandle, IFS_BT_PASSKEY, key);
        // Wiped before the result is tested, so the encoded copy is cleared on failure too.
        // m_passkey itself survives a failed write, and the next call sends it again.
        wipe(key);
        if (r != btresult::Ok) return r;
        ForgetPasskey();   // the printer has it now
    }
    // A level of 1000 stands for a switch text that matched no level, and such a record is not
    // sent back.
    if (m_securityAvailable && m_security.GetLevel() != kLevelUnknown) {
        if (int r = e.writeSecurity(engineHandle, b.btSecurity); r != btresult::Ok) return r;
        std::memcpy(m_lastWritten.data(), b.btSecurity, m_lastWritten.size());
    }
    const char reconnect = AutoReconnectChar();
    if (int r = e.writeItem(engineHandle, IFS_BT_AUTO_RECONNECT, &reconnect, 1); r != btresult::Ok) return r;
    // The field goes out at its full size, and only when it holds a text.
    if (b.btLowPowerPresent && b.btLowPowerInterval[0]) {
        if (int r = e.writeItem(engineHandle, IFS_BT_LOW_POWER, b.btLowPowerInterval,
                                sizeof b.btLowPowerInterval);
            r != btresult::Ok)
            return r;
    }
    // Reached only when every write succeeded; it blocks the calling thread for half a second.
    Sleep(kWriteSettleMs);
    return btresult::Ok;
}

// Builds one group command per switch and appends them in order. With "41111010" the first carries
// letter R and value '4', the second S and '1'. A command that cannot be built is left out and the
// result is still Ok, so the bytes may be fewer or none.
int CBluetoothSettings::GetDependData(void* engineHandle, std::vector<BYTE>& bytes) const
{
    bytes.clear();
    if (!m_block) return btresult::NoManager;
    if (m_block->btSecurityWrite == 0) return btresult::NotHandled;
    const BtEngine& e = m_src.engine;
    if (!e.buildGroupCommand) return btresult::NoManager;
    // The 8th switch (LE Secure Connections) is not one of the group's.
    const BYTE* switches = m_block->btSecurity + kSwitchTextAt;
    for (int i = 0; i < 7; ++i) {
        BYTE out[kItemBuffer];
        DWORD length = 0;
        const char value = static_cast<char>(switches[i]);
        if (e.buildGroupCommand(engineHandle, kSecurityGroup, kSwitchLetters[i], &value, 1, out, sizeof out,
                                &length) == btresult::Ok)
            bytes.insert(bytes.end(), out, out + std::min(length, kItemBuffer));
    }
    return btresult::Ok;
}

char CBluetoothSettings::AutoReconnectChar() const
{
    const char c = m_block ? m_block->btAutoReconnect : '0';
    // The block may hold a raw number instead of a digit: 0 gives '0', 1 gives '1', and characters
    // from '0' upwards pass unchanged.
    return c < '0' ? (c ? '1' : '0') : c;
}

int CBluetoothSettings::StoreJsonValues(int parserKind)
{
    if (!m_block) return btresult::NoManager;
    InterfaceBlock& b = *m_block;
    const bool json = IsJsonKind();
    int result = btresult::Ok;
    // Takes the value as its own copy and wipes it after use. A failure does not stop the later
    // keys; the first error is the one returned.
    auto set = [&](const char* key, std::string value) {
        const int r = pagekit::SetDeviceJsonText(m_src.info, parserKind, key, value);
        wipe(value);
        if (result == btresult::Ok && r != btresult::Ok) result = r;
    };
    set(btkey::kDeviceName, plat::toUtf8(FieldText(b.btDeviceName)));
    if (!json && HasTypedPasskey()) set(btkey::kPasskey, plat::toUtf8(m_passkey));
    // The normalised character is also kept in the block, so the comparison below sees '0' for a
    // raw 0.
    b.btAutoReconnect = AutoReconnectChar();
    set(btkey::kAutoReconnect, b.btAutoReconnect == '0' ? "Invalid" : "Valid");
    if (!json) {
        // This kind stores the interval text itself; the JSON kind stores a level word instead.
        if (b.btLowPowerPresent) set(btkey::kLowPowerLevel, LowPowerText(b));
    } else {
        set(btkey::kSecurityLevel, SecurityLevelToText(m_security.GetLevel()));
        set(btkey::kSniffLevel, SniffLevelOfText(LowPowerText(b)));
    }
    return result;
}

bool CBluetoothSettings::GetConfirmMessage(DWORD* kind, int* id) const
{
    if (!kind || !id || !m_securityAvailable || !m_block) return false;
    // Both outputs stay untouched when the answer is false.
    if (!SecurityChangeNeedsConfirm(m_lastWritten.data(), m_block->btSecurity)) return false;
    *kind = kConfirmQuestion;
    *id = kConfirmMessage;
    return true;
}

bool CBluetoothSettings::IsLeCapable() const
{
    std::string spec;
    // A specification that cannot be read counts as not capable.
    return pagekit::GetDeviceJsonText(m_src.info, btkey::kSecuritySpec, spec) == btresult::Ok &&
        spec.find("LESecureConnections") != std::string::npos;
}

void CBluetoothSettings::ChooseSecurityLevel(int level)
{
    if (!m_block) return;
    if (level == kLevelUnknown) {
        // Choosing the entry of no level changes neither the record nor the manager; it clears the
        // flag that GetDependData tests.
        m_block->btSecurityWrite = 0;
        return;
    }
    // The manager is brought to the level first, since ModeToSwitchText writes the level it holds.
    keepLevelRecord(m_security, level);
    m_security.ModeToSwitchText(m_block->btSecurity);
}

void CBluetoothSettings::ChooseLowPower(int itemData)
{
    if (!m_block) return;
    if (itemData == kLowPowerItem1 || itemData == kLowPowerItem2) {
        m_block->btLowPowerPresent = 1;
        SetLowPowerText(*m_block, itemData == kLowPowerItem1 ? kLowPowerLevel1 : kLowPowerLevel2);
    } else {
        // The present flag stays as it was; with the text empty, WriteSettings sends no interval.
        SetLowPowerText(*m_block, {});
    }
}

void CBluetoothSettings::ChooseAutoReconnect(bool on)
{
    if (m_block) m_block->btAutoReconnect = on ? '1' : '0';
}

void CBluetoothSettings::SetTypedPasskey(std::u16string text)
{
    // The former passkey is zeroed before the move can release its buffer.
    ForgetPasskey();
    m_passkey = std::move(text);
}

void CBluetoothSettings::ForgetPasskey()
{
    // Zeroed before clear, which only resets the length and would leave the characters in the
    // buffer.
    wipe(m_passkey);
    m_passkey.clear();
}

}   // namespace interfacepage
