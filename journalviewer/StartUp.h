// The viewer's start-up: the printer profile from the printer's section of RCMDParser.ini (named
// by the command line), the folders for its graphics, the port record and the link code.
//
// Places: the data folder is <CommonAppData>/TALVO/CommandMirror (RCMDParser.ini, EJ/, BIN/...);
// the program folder holds the libraries. A model that is not a safe file name (letters, digits,
// '.', '_', '-', at most 127 characters) counts as no model: nothing is made for it or listed.
#pragma once

#include "journalviewer/PortRecord.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace journalviewer {

constexpr const char* kDefaultModel = "QV-C47";
constexpr std::size_t kMaxCommandLine = 259;

struct PrinterProfile {
    std::string sectionName;
    std::string model = kDefaultModel;
    std::string port;
    std::string fontType;
    std::string dpi;
    std::string paperWidth;
};

enum class LinkCode : std::uint32_t { None = 0, SerialOrUsb = 1, ParallelOrNetwork = 16 };

enum class UsbClass { Maker, Printer };
// The device-interface paths present for a class, in enumeration order.
using UsbInterfaceLister = std::function<std::vector<std::string>(UsbClass)>;
// The default lister: the machine's USB devices (platform/devices) of the printing class for
// Printer and of the maker's interface class for Maker, as "\\?\USB#VID_VVVV&PID_PPPP#SERIAL#{guid}".
std::vector<std::string> deviceUsbInterfaces(UsbClass cls);

// The data folder, <CommonAppData>/TALVO/CommandMirror, and RCMDParser.ini in it.
std::string dataFolder();
std::string parserSettingsFile();
// Whether RCMDParser.ini has the section (names without regard to case, as its values are read).
bool hasParserSection(std::string_view section);
// What keeps RCMDParser.ini from giving the section, for a person: "" when it has it; else that the
// file is missing and where it was looked for, or the section it lacks.
std::string parserSectionProblem(std::string_view section);
bool isUsableModel(std::string_view model);

// The port record's portName points into the object's profile, so the object is not copyable.
class StartUp {
public:
    explicit StartUp(UsbInterfaceLister usb = deviceUsbInterfaces) : m_usb(std::move(usb)) {}
    StartUp(const StartUp&) = delete;
    StartUp& operator=(const StartUp&) = delete;
    void ReadParserSettings(std::string_view commandLine);

    const PrinterProfile& profile() const { return m_profile; }
    const JournalConnection& connection() const { return m_connection; }
    LinkCode linkCode() const { return m_linkCode; }

    // The section name a command line names (a USB device path gives its serial number).
    static std::string sectionNameOf(std::string_view commandLine);
    static PortRecord portRecordOf(const std::string& port);

private:
    LinkCode linkCodeOf(std::string& sectionName) const;

    UsbInterfaceLister m_usb;
    PrinterProfile m_profile;
    JournalConnection m_connection{};
    LinkCode m_linkCode = LinkCode::None;
};

}   // namespace journalviewer
