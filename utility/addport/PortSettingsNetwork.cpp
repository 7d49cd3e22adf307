#include "utility/addport/PortSettingsNetwork.h"

#include "platform/base/Clock.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Strings.h"
#include "platform/net/Net.h"
#include "platform/net/SocketWatcher.h"
#include "platform/registry/Registry.h"
#include "utility/addport/IpAddressDlg.h"
#include "utility/addport/SimpleApDlg.h"
#include "utility/include/IAppInfo.h"
#include "utility/netconfig/Protocol.h"
#include "pagekit/workstation/ToolPath.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace addport {

namespace {

constexpr std::size_t kLetterAt = 5, kStatusAt = 10, kLengthAt = 12, kInterfaceNameAt = 14,
                      kCapabilityAt = 75;
constexpr std::uint8_t kExtendedStatus = 0xE0;
constexpr std::uint8_t kAccessPointCapability = 0x04;
constexpr const char kQualifyingInterface[] = "YQ-K";
// The address the page shows before anything is found or typed.
constexpr DWORD kStartAddress = MAKEIPADDRESS(192, 168, 192, 168);

std::string g_settingsFile;

std::u16string networkToolProductCode()
{
    const std::string file =
        g_settingsFile.empty() ? plat::joinPath(plat::programFolder(), "SETTING.INI") : g_settingsFile;
    char16_t buffer[260] = {};
    GetPrivateProfileStringW(u"NetworkTool", u"UninstallProductCode", u"", buffer, 260,
                             plat::toUtf16(file).c_str());
    return buffer;
}

std::u16string buttonText(HWND page, int id)
{
    char16_t text[260] = {};
    GetDlgItemTextW(page, id, text, 260);
    return text;
}

}   // namespace

void BuildSearchQuery(std::uint8_t (&query)[14])
{
    const ncf::RequestInfo& info = ncf::requestInfo(ncf::Req::ListQuery);
    std::memset(query, 0, sizeof query);
    std::memcpy(query, "TALVO", 5);
    query[kLetterAt] = static_cast<std::uint8_t>(info.letter);
    std::memcpy(query + kLetterAt + 1, info.command, 4);
}

SearchAnswer ClassifySearchAnswer(const std::uint8_t (&query)[14], const std::uint8_t* d, std::size_t length)
{
    if (!d || length < ncf::kHeaderSize) return SearchAnswer::NotAnAnswer;
    for (std::size_t i = 0; i < ncf::kHeaderSize; ++i) {
        if (i == kLetterAt) {
            if (d[i] != 'p') return SearchAnswer::NotAnAnswer;
        } else if (i == kStatusAt) {
            if (d[i] != 0x00 && d[i] != kExtendedStatus) return SearchAnswer::NotAnAnswer;
        } else if (i == kLengthAt || i == kLengthAt + 1) {
            continue;
        } else if (d[i] != query[i]) {
            return SearchAnswer::NotAnAnswer;
        }
    }
    if (ncf::be16(d + kLengthAt) != length - ncf::kHeaderSize) return SearchAnswer::NotAnAnswer;
    if (d[kStatusAt] == 0x00)
        return length >= kInterfaceNameAt + 4 &&
                std::memcmp(d + kInterfaceNameAt, kQualifyingInterface, 4) == 0
            ? SearchAnswer::Qualifying
            : SearchAnswer::NotQualifying;
    return length > kCapabilityAt && (d[kCapabilityAt] & kAccessPointCapability)
        ? SearchAnswer::Qualifying
        : SearchAnswer::NotQualifying;
}

void SetNetworkToolSettingsFile(const std::string& path) { g_settingsFile = path; }

std::string FindNetworkTool()
{
    const std::u16string code = networkToolProductCode();
    if (!portutil::IsProductCode(code)) return {};
    auto folder =
        plat::regGetString(HKEY_LOCAL_MACHINE, std::u16string(kUninstallKey) + code, u"InstallLocation");
    if (!folder || folder->empty()) return {};
    std::u16string path = *folder;
    if (path.back() != u'\\' && path.back() != u'/') path += u'\\';
    return portutil::TrustedToolFromRegistryText(path + plat::toUtf16(kNetworkToolName));
}

}   // namespace addport

using namespace addport;

CPortSettingsNetwork::CPortSettingsNetwork() : CPortSettingsBase(IDD_PORT_NETWORK, nullptr, 4, u"Network")
{
    BuildSearchQuery(m_query);
    onCommand(IDC_NET_FOUND, LBN_SELCHANGE, [this] { OnAddressSelChange(); });
    onCommand(IDC_NET_TOOL, [this] { OnNetworkToolButton(); });
    onCommand(IDC_CHANGE_IP, [this] { OnChangeIpAddress(); });
    onCommand(IDC_SIMPLE_AP, [this] { OnSimpleAp(); });
    on(plat::net::WM_SOCKET_READABLE, [this](WPARAM, LPARAM) {
        OnSocketReadable();
        return LRESULT{0};
    });
}

CPortSettingsNetwork::~CPortSettingsNetwork() { CloseSearch(); }

BOOL CPortSettingsNetwork::OnInitDialog()
{
    CPortSettingsBase::OnInitDialog();
    SendDlgItemMessage(IDC_NET_ADDRESS, IPM_SETADDRESS, 0, static_cast<LPARAM>(kStartAddress));
    m_networkToolPath = FindNetworkTool();
    if (CWnd* button = GetDlgItem(IDC_NET_TOOL)) button->EnableWindow(!m_networkToolPath.empty());
    StartSearch();
    // Which buttons the page offers: none of "SimpleAP" gives the tool only, 2 the address change
    // only, anything else the access point and the address change.
    const std::u16string layout = ReadAppInfo(u"Port_Network", u"SimpleAP");
    const bool none = layout.empty();
    const bool onlyChange = layout == u"2";
    auto show = [this](int id, bool on) {
        if (HWND item = ::GetDlgItem(m_hWnd, id)) ::ShowWindow(item, on ? SW_SHOW : SW_HIDE);
    };
    show(IDC_SIMPLE_AP, !none && !onlyChange);
    show(IDC_CHANGE_IP, !none);
    show(IDC_NET_TOOL, none);
    return TRUE;
}

void CPortSettingsNetwork::CloseSearch()
{
    // The watcher looks at the sockets: it goes first.
    m_watcher.reset();
    for (int fd : m_sockets) {
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
    }
    m_sockets.clear();
}

void CPortSettingsNetwork::StartSearch()
{
    CloseSearch();
    const std::vector<plat::net::InterfaceAddress> addresses = plat::net::localAddresses();
    for (std::size_t i = 0; i < addresses.size() && i < kMaxSearchSockets; ++i) {
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (fd < 0) continue;
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = addresses[i].address;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
            ::close(fd);
            continue;
        }
        m_sockets.push_back(fd);
    }
    if (m_hWnd && !m_sockets.empty())
        m_watcher = std::make_unique<plat::net::SocketWatcher>(m_hWnd, m_sockets);

    SendDlgItemMessage(IDC_NET_FOUND, LB_RESETCONTENT);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(ncf::kPort);
    to.sin_addr.s_addr = plat::net::broadcastDestination();
    for (int fd : m_sockets) {
        int on = 1, off = 0;
        ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        ::sendto(fd, m_query, sizeof m_query, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &off, sizeof off);
    }
}

bool CPortSettingsNetwork::Search()
{
    StartSearch();
    return true;
}

bool CPortSettingsNetwork::HasPorts()
{
    return m_hWnd && SendDlgItemMessage(IDC_NET_ADDRESS, IPM_ISBLANK) == 0;
}

void CPortSettingsNetwork::OnSocketReadable()
{
    std::uint8_t datagram[kSearchDatagramSize];
    for (int fd : m_sockets) {
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t n = ::recvfrom(fd, datagram, sizeof datagram, MSG_DONTWAIT,
                                     reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (n < 0) continue;
        ++m_datagramsRead;
        if (ClassifySearchAnswer(m_query, datagram, static_cast<std::size_t>(n)) == SearchAnswer::Qualifying)
            TakeAnswer(plat::net::formatIPv4(from.sin_addr.s_addr));
        break;
    }
    if (m_watcher) m_watcher->rearm();
}

void CPortSettingsNetwork::TakeAnswer(const std::string& address)
{
    const std::u16string text = plat::toUtf16(address);
    if (SendDlgItemMessage(IDC_NET_FOUND, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(text.c_str())) < 0)
        SendDlgItemMessage(IDC_NET_FOUND, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    if (AddressText() == address) {
        SendDlgItemMessage(IDC_NET_FOUND, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(text.c_str()));
    } else if (SendDlgItemMessage(IDC_NET_FOUND, LB_GETCOUNT) == 1) {
        SendDlgItemMessage(IDC_NET_FOUND, LB_SETCURSEL, 0);
        OnAddressSelChange();
    }
}

std::string CPortSettingsNetwork::AddressText() const
{
    if (!m_hWnd || SendDlgItemMessage(IDC_NET_ADDRESS, IPM_ISBLANK)) return {};
    DWORD v = 0;
    SendDlgItemMessage(IDC_NET_ADDRESS, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&v));
    return std::to_string(FIRST_IPADDRESS(v)) + "." + std::to_string(SECOND_IPADDRESS(v)) + "." +
        std::to_string(THIRD_IPADDRESS(v)) + "." + std::to_string(FOURTH_IPADDRESS(v));
}

void CPortSettingsNetwork::OnAddressSelChange()
{
    const LRESULT at = SendDlgItemMessage(IDC_NET_FOUND, LB_GETCURSEL);
    if (at < 0) return;
    char16_t text[64] = {};
    if (SendDlgItemMessage(IDC_NET_FOUND, LB_GETTEXTLEN, static_cast<WPARAM>(at)) >= 64) return;
    SendDlgItemMessage(IDC_NET_FOUND, LB_GETTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
    std::uint32_t address = 0;
    if (!plat::net::parseIPv4(plat::toUtf8(text), &address)) return;
    const std::uint32_t host = ntohl(address);
    SendDlgItemMessage(IDC_NET_ADDRESS, IPM_SETADDRESS, 0, static_cast<LPARAM>(host));
}

int CPortSettingsNetwork::FillAddressList()
{
    SendDlgItemMessage(IDC_NET_FOUND, LB_RESETCONTENT);
    for (const PortEntry& port : m_ports) {
        size_t n = 0;
        while (n < QVC_TEXT && port.szPortName[n]) ++n;
        const std::u16string text(port.szPortName, n);
        SendDlgItemMessage(IDC_NET_FOUND, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    return static_cast<int>(m_ports.size());
}

void CPortSettingsNetwork::GetSelectedPort(PortEntry* record)
{
    CPortSettingsBase::GetSelectedPort(record);
    if (!record) return;
    const std::u16string address = plat::toUtf16(AddressText());
    std::memset(record->szPortName, 0, sizeof record->szPortName);
    std::memcpy(record->szPortName, address.data(), address.size() * sizeof(WCHAR));
    std::memset(record->szInterface, 0, sizeof record->szInterface);
    std::memcpy(record->szInterface, u"NET", 3 * sizeof(WCHAR));
}

void CPortSettingsNetwork::OnNetworkToolButton() { RunTool(m_networkToolPath, u"Wirelane Config"); }

void CPortSettingsNetwork::OnChangeIpAddress()
{
    RunIpAddressDialog(buttonText(m_hWnd, IDC_CHANGE_IP), AddressText());
    StartSearch();
}

void CPortSettingsNetwork::OnSimpleAp()
{
    RunSimpleApDialog(buttonText(m_hWnd, IDC_SIMPLE_AP));
    // The printer's network needs a moment after the PC changed networks.
    Sleep(1000);
    StartSearch();
}

void CPortSettingsNetwork::RunIpAddressDialog(const std::u16string& caption, const std::string& address)
{
    CIpAddressDlg dialog(this);
    dialog.m_pBroker = m_pBroker;
    dialog.m_pMessageBox = m_pMessageBox;
    dialog.m_caption = caption;
    dialog.m_address = address;
    dialog.DoModal();
}

void CPortSettingsNetwork::RunSimpleApDialog(const std::u16string& caption)
{
    CSimpleAp dialog(this);
    dialog.m_pBroker = m_pBroker;
    dialog.m_pMessageBox = m_pMessageBox;
    dialog.m_pAppInfo = m_pAppInfo;
    dialog.m_pWlan = m_pWlan;
    dialog.m_caption = caption;
    dialog.DoModal();
}
