#include "outside/devsim/InterfaceValues.h"

#include "outside/devsim/PrinterImpl.h"

#include <span>

namespace devsim::detail {

namespace {

struct Word {
    std::uint32_t value;
    const char* text;
};

// The customize value holds the low byte of the page's code, so the UART choices (256, 512)
// read back as "UIB" and the interfaces of codes 257, 259 and 262 as their namesakes below 256.
constexpr Word kInterfaceSelect[] = {
    {0, "UIB"},
    {1, "BuildInUSB"},
    {2, "EtherOrWiFi"},
    {3, "USB-A Device Charging"},
    {32, "AutoSelect"},
    {65, "AllInterface"},
    {127, "AllInterface except BT"},
};
constexpr Word kMainInterface[] = {
    {0, "AutoInterface"}, {1, "UIB"},        {2, "USB"},    {3, "USB-A Device Charging"},
    {4, "Bluetooth"},     {6, "Ether/WiFi"}, {8, "USB-PD"}, {32, "NoMainInterface"},
};
constexpr Word kWaitTime[] = {
    {1, "1sec"}, {2, "2sec"}, {3, "3sec"}, {4, "4sec"},   {5, "5sec"},   {6, "6sec"},
    {7, "7sec"}, {8, "8sec"}, {9, "9sec"}, {10, "10sec"}, {60, "60sec"},
};
// Written codes above 255 arrive as their low byte; a tree word of such a code goes the same way.
constexpr Word kMainInterfaceHigh[] = {
    {257 & 0xFF, "Serial"}, {259 & 0xFF, "USB-A Device Charging"}, {262 & 0xFF, "WiFi"}};
constexpr Word kUart[] = {{0, "UART"}};

struct CustomizeLink {
    int number;
    const char* path;
    std::span<const Word> words;
    std::span<const Word> alsoRead;   // more words the tree may hold, read into the value only
};
constexpr CustomizeLink kCustomizeLinks[] = {
    {10, "Setting/Interface/InterfaceSelect", kInterfaceSelect, kUart},
    {20, "Setting/Interface/InterfaceSwitchWaitTime", kWaitTime, {}},
    {21, "Setting/Interface/MainInterfaceSelect", kMainInterface, kMainInterfaceHigh},
};

// Network tethering: position 8 of memory switch 5.
constexpr int kTetheringSwitch = 5;
constexpr std::uint8_t kTetheringBit = 0x80;
constexpr const char* kTetheringPath = "Setting/Interface/USB2LAN/Active";

const char* textOf(std::span<const Word> words, std::uint32_t value)
{
    for (const Word& w : words)
        if (w.value == value) return w.text;
    return nullptr;
}

const Word* wordOf(std::span<const Word> words, const std::string& text)
{
    for (const Word& w : words)
        if (text == w.text) return &w;
    return nullptr;
}

bool setTree(Printer::Impl& s, const char* path, const std::string& text)
{
    SettingValue& v = s.settings[path];
    if (v.value == text) return false;
    v.value = text;
    s.addLog(std::string("-- setting ") + path + " follows the setting commands");
    return true;
}

// The Bluetooth security switches: positions 1 to 7 of the switch text, one key a letter, as the
// setting commands of group 13 write them; the level follows once they make a known text.
constexpr const char* kSecuritySwitches = "Setting/Interface/Bluetooth/SecuritySwitch/";
constexpr const char* kSecurityLevelPath = "Setting/Interface/Bluetooth/SecurityLevel";
constexpr Word kSecurityTexts[] = {{0, "Low"}, {1, "Middle"}, {2, "High"}};
constexpr const char* kSecuritySeven[] = {"4100100", "4100101", "4111101"};

void securitySwitchWritten(Printer::Impl& s)
{
    auto level = s.settings.find(kSecurityLevelPath);
    if (level == s.settings.end()) return;
    // Positions no command has set yet are those of the level the printer has.
    std::string seven;
    const std::string& word = level->second.value;
    for (std::uint32_t i = 0; i < std::size(kSecuritySeven); ++i)
        if (word == textOf(kSecurityTexts, i)) seven = kSecuritySeven[i];
    if (seven.empty()) seven = kSecuritySeven[1];   // LE Secure Connections, or no level known
    for (char letter = 'R'; letter <= 'X'; ++letter) {
        auto sw = s.settings.find(kSecuritySwitches + std::string(1, letter));
        if (sw != s.settings.end() && sw->second.value.size() == 1)
            seven[static_cast<size_t>(letter - 'R')] = sw->second.value[0];
    }
    for (std::uint32_t i = 0; i < std::size(kSecuritySeven); ++i)
        // LE Secure Connections shares Middle's seven positions (its mark is the 8th).
        if (seven == kSecuritySeven[i] && !(i == 1 && word == "LESecureConnections")) {
            level->second.value = textOf(kSecurityTexts, i);
            return;
        }
}

}   // namespace

void customizeValueWritten(Printer::Impl& s, int number)
{
    for (const CustomizeLink& link : kCustomizeLinks) {
        if (link.number != number || !s.settings.count(link.path)) continue;
        const char* text = textOf(link.words, s.customizeValues[number]);
        if (text && setTree(s, link.path, text)) s.pendingSignals.push_back(Signal::SettingsChanged);
    }
}

void memorySwitchWritten(Printer::Impl& s, int number)
{
    if (number != kTetheringSwitch || !s.settings.count(kTetheringPath)) return;
    const bool on = (s.memorySwitches[number] & kTetheringBit) != 0;
    if (setTree(s, kTetheringPath, on ? "ON" : "OFF")) s.pendingSignals.push_back(Signal::SettingsChanged);
}

void settingWritten(Printer::Impl& s, const std::string& path)
{
    if (path.rfind(kSecuritySwitches, 0) == 0) securitySwitchWritten(s);
    const std::string& text = s.settings[path].value;
    for (const CustomizeLink& link : kCustomizeLinks) {
        auto value = s.customizeValues.find(link.number);
        if (path != link.path || value == s.customizeValues.end()) continue;
        const Word* w = wordOf(link.words, text);
        if (!w) w = wordOf(link.alsoRead, text);
        if (w) value->second = w->value;
    }
    auto sw = s.memorySwitches.find(kTetheringSwitch);
    if (path != kTetheringPath || sw == s.memorySwitches.end()) return;
    if (text == "ON") sw->second |= kTetheringBit;
    if (text == "OFF") sw->second &= static_cast<std::uint8_t>(~kTetheringBit);
}

}   // namespace devsim::detail
