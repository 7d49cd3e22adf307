// The network page: the printer's address typed or found by the search (the configuration
// protocol's list query broadcast from every local address; answers arrive as window messages
// through a socket watcher), and the buttons for the IP-address dialog, the simple access point
// and the network configuration tool.
#pragma once

#include "utility/addport/PortSettings.h"

#include <cstdint>
#include <memory>

class IRequestApp;
class IMessageBox;
struct WlanRecord;
namespace plat::net {
class SocketWatcher;
}

namespace addport {

constexpr std::size_t kMaxSearchSockets = 16;
constexpr std::size_t kSearchDatagramSize = 512;

enum class SearchAnswer { NotAnAnswer, NotQualifying, Qualifying };
// What a datagram is to the search, measured against the 14-byte list query.
SearchAnswer ClassifySearchAnswer(const std::uint8_t (&query)[14], const std::uint8_t* datagram,
                                  std::size_t length);
// The list query the search broadcasts.
void BuildSearchQuery(std::uint8_t (&query)[14]);

// The settings file naming the network configuration tool's product code ([NetworkTool]
// UninstallProductCode); empty: SETTING.INI beside the program.
void SetNetworkToolSettingsFile(const std::string& path);
// The tool's path when its uninstall key names a trusted one, else empty.
std::string FindNetworkTool();

}   // namespace addport

class CPortSettingsNetwork : public CPortSettingsBase {
public:
    CPortSettingsNetwork();
    ~CPortSettingsNetwork() override;

    void GetSelectedPort(PortEntry* record) override;
    bool Search() override;
    bool HasPorts() override;
    BOOL OnInitDialog() override;
    void OnToolButton() override {}

    virtual void OnAddressSelChange();
    virtual void OnNetworkToolButton();
    virtual int FillAddressList();
    void OnChangeIpAddress();
    void OnSimpleAp();

    // Handed in by the add-port dialog.
    IRequestApp* m_pBroker = nullptr;
    IMessageBox* m_pMessageBox = nullptr;
    WlanRecord* m_pWlan = nullptr;

    const std::string& NetworkToolPath() const { return m_networkToolPath; }
    std::size_t SearchSocketCount() const { return m_sockets.size(); }
    // Datagrams the search read so far, answers or not (tests wait for them).
    int DatagramsRead() const { return m_datagramsRead; }

protected:
    // The two dialogs the buttons open (tests replace them).
    virtual void RunIpAddressDialog(const std::u16string& caption, const std::string& address);
    virtual void RunSimpleApDialog(const std::u16string& caption);

private:
    void StartSearch();
    void CloseSearch();
    void OnSocketReadable();
    void TakeAnswer(const std::string& address);
    std::string AddressText() const;

    std::string m_networkToolPath;
    std::vector<int> m_sockets;
    std::unique_ptr<plat::net::SocketWatcher> m_watcher;
    std::uint8_t m_query[14] = {};
    int m_datagramsRead = 0;
};
