#include "journalviewer/StartUp.h"

#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Strings.h"
#include "platform/base/Trace.h"
#include "platform/devices/Devices.h"
#include "posshared/UsbIdentity.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace journalviewer {

namespace {

constexpr int kUsbSearchIndexes = 128;
constexpr const char* kSettingCommandFile = "SettingComand.bin";

std::string lower(std::string_view s)
{
    std::string r(s);
    std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return std::tolower(c); });
    return r;
}

// Decimal digits from position `from` up to the first non-digit; none give 0.
std::uint32_t digitsFrom(std::string_view s, size_t from)
{
    std::uint32_t n = 0;
    for (size_t i = from; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        n = n * 10 + static_cast<std::uint32_t>(s[i] - '0');
    return n;
}

std::string profileString(const std::string& section, const char* key, const char* dflt)
{
    char buf[kMaxCommandLine + 1] = {};
    GetPrivateProfileStringA(section.c_str(), key, dflt, buf, sizeof buf, parserSettingsFile().c_str());
    return buf;
}

// Copies text into a fixed field; text that does not fit leaves the field empty.
bool copyField(char* field, std::size_t size, const std::string& text)
{
    if (text.size() >= size) {
        field[0] = '\0';
        return false;
    }
    std::memcpy(field, text.c_str(), text.size() + 1);
    return true;
}


}   // namespace

std::string dataFolder()
{
    return plat::joinPath(plat::knownFolder(plat::KnownFolder::CommonAppData), "TALVO/CommandMirror");
}

std::string parserSettingsFile() { return plat::joinPath(dataFolder(), "RCMDParser.ini"); }

bool isUsableModel(std::string_view model)
{
    return model.size() < kModelNameSize && plat::isSafeName(model);
}

std::vector<std::string> deviceUsbInterfaces(UsbClass cls)
{
    const GUID klass = cls == UsbClass::Printer ? GUID_DEVINTERFACE_USBPRINT : posshared::usb::kVendorClass;
    std::vector<std::string> paths;
    HDEVINFO set = SetupDiGetClassDevsW(&klass, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    if (set == INVALID_HANDLE_VALUE) return paths;
    SP_DEVICE_INTERFACE_DATA data{};
    data.cbSize = sizeof data;
    for (DWORD i = 0; SetupDiEnumDeviceInterfaces(set, nullptr, &klass, i, &data); ++i) {
        alignas(8) BYTE buffer[528];
        auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(buffer);
        detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
        if (SetupDiGetDeviceInterfaceDetailW(set, &data, detail, sizeof buffer, nullptr, nullptr))
            paths.push_back(plat::toUtf8(detail->DevicePath));
    }
    SetupDiDestroyDeviceInfoList(set);
    return paths;
}

std::string StartUp::sectionNameOf(std::string_view commandLine)
{
    std::string text(commandLine);
    if (text.size() < 7 || lower(text.substr(4, 3)) != "usb") return text;
    std::string l = lower(text);
    size_t usb = l.find("usb#");
    if (usb == std::string::npos) return "USB";
    size_t first = l.find('#', usb + 4);
    if (first == std::string::npos) return "USB";
    size_t second = l.find('#', first + 1);
    if (second == std::string::npos) return "USB";
    return l.substr(first + 1, second - first - 1);
}

PortRecord StartUp::portRecordOf(const std::string& port)
{
    PortRecord r{};
    std::uint32_t kind, itf, number = 0, parallel = 0;
    if (port.find("COM") != std::string::npos) {
        kind = static_cast<std::uint32_t>(PortKind::Serial);
        itf = static_cast<std::uint32_t>(InterfaceType::Serial);
        number = digitsFrom(port, 3) - 1;
    } else if (port.find("LPT") != std::string::npos) {
        kind = static_cast<std::uint32_t>(PortKind::Parallel);
        itf = static_cast<std::uint32_t>(InterfaceType::Parallel);
        parallel = digitsFrom(port, 3) - 1;
    } else if (port.find("WVNPRT") != std::string::npos) {
        kind = static_cast<std::uint32_t>(PortKind::Spooler);
        itf = static_cast<std::uint32_t>(InterfaceType::Spooler);
        number = digitsFrom(port, 6);
    } else {
        return r;
    }
    r.portKind = kind;
    r.word2 = 4;
    r.word4 = 8;
    r.open = {itf, 1, number, 1, 8, 0, 1, 0, parallel, {0, 0, 0}, 0, 200, 0, 5000};
    return r;
}

LinkCode StartUp::linkCodeOf(std::string& sectionName) const
{
    if (sectionName.find("COM") != std::string::npos) return LinkCode::SerialOrUsb;
    if (sectionName.find("LPT") != std::string::npos ||
        std::count(sectionName.begin(), sectionName.end(), '.') >= 3)
        return LinkCode::ParallelOrNetwork;
    sectionName = lower(sectionName);
    if (!m_usb) return LinkCode::None;
    const auto maker = m_usb(UsbClass::Maker), printer = m_usb(UsbClass::Printer);
    for (int i = 0; i < kUsbSearchIndexes; ++i) {
        for (const auto* list : {&maker, &printer}) {
            if (static_cast<size_t>(i) < list->size() &&
                lower((*list)[i]).find(sectionName) != std::string::npos)
                return LinkCode::SerialOrUsb;
        }
    }
    return LinkCode::None;
}

bool hasParserSection(std::string_view section)
{
    const std::u16string file = plat::toUtf16(parserSettingsFile());
    // A list cut short comes back as size - 2 characters: ask again with more room, up to a bound.
    constexpr std::size_t kMaxNames = std::size_t{1} << 20;
    std::u16string names;
    for (std::size_t room = 4096; room <= kMaxNames; room *= 2) {
        names.assign(room, u'\0');
        const DWORD n = GetPrivateProfileSectionNamesW(names.data(), static_cast<DWORD>(room), file.c_str());
        names.resize(n);
        if (n + 2 < room) break;
    }
    const std::u16string wanted = plat::toUtf16(section);
    for (std::size_t at = 0; at < names.size();) {
        const std::size_t end = std::min(names.find(u'\0', at), names.size());
        if (plat::equalsNoCase(std::u16string_view(names).substr(at, end - at), wanted)) return true;
        at = end + 1;
    }
    return false;
}

std::string parserSectionProblem(std::string_view section)
{
    if (hasParserSection(section)) return {};
    const std::string file = parserSettingsFile();
    if (!plat::resolveNoCase(file))
        return "RCMDParser.ini is missing (looked for " + file + "), so there is no section [" + std::string(section) +
            "]; the journal page writes it for the printer";
    return "no section [" + std::string(section) + "] in " + file + "; the journal page writes it for the printer";
}

void StartUp::ReadParserSettings(std::string_view commandLine)
{
    if (commandLine.empty()) return;
    if (commandLine.size() > kMaxCommandLine) {
        plat::tracef("JournalViewer: a command line of %zu characters is longer than %zu; ignored",
                     commandLine.size(), kMaxCommandLine);
        return;
    }
    m_profile.sectionName = sectionNameOf(commandLine);
    const std::string& section = m_profile.sectionName;
    m_profile.model = profileString(section, "Model", kDefaultModel);
    m_profile.port = profileString(section, "Port", "");
    m_profile.fontType = profileString(section, "FontType", "");
    m_profile.dpi = profileString(section, "DPI", "");
    m_profile.paperWidth = profileString(section, "PaperWidth", "");

    if (isUsableModel(m_profile.model)) {
        std::string bin = plat::joinPath(dataFolder(), "BIN");
        std::string graphics = plat::joinPath(bin, m_profile.model);
        plat::createDirectories(graphics, 0755);
        copyField(m_connection.modelName, sizeof m_connection.modelName, m_profile.model);
        if (!copyField(m_connection.graphicsFolder, sizeof m_connection.graphicsFolder, graphics) ||
            !copyField(m_connection.settingCommandFile, sizeof m_connection.settingCommandFile,
                       plat::joinPath(graphics, kSettingCommandFile)))
            plat::tracef("JournalViewer: the folder %s is too long for the journal command library",
                         graphics.c_str());
    } else {
        plat::tracef("JournalViewer: model \"%s\" is not a usable folder name; no model",
                     m_profile.model.c_str());
        m_profile.model.clear();
    }

    m_connection.port = portRecordOf(m_profile.port);
    if (m_connection.port.word2 != 0) m_connection.port.portName = m_profile.port.c_str();
    m_linkCode = linkCodeOf(m_profile.sectionName);
}

}   // namespace journalviewer
