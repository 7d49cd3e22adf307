// The relay's registry key and its values: one library file name per port kind, each in the
// relay's own folder.
#pragma once

namespace portrelay {

constexpr char16_t kRelayKey[] = u"Software\\TALVO\\OPOS\\PortRelay3.00";
constexpr char16_t kLinkHubService[] = u"TALVO_Link_Hub_Service";

struct RelayValue {
    const char16_t* name;
    const char16_t* library;
};
// Written and deleted in this order.
constexpr RelayValue kRelayValues[] = {
    {u"QVP", u"PortHLK.DLL"},    {u"COM", u"ComPortIo.DLL"}, {u"LPT", u"LptPortIo.DLL"},
    {u"USB", u"UsbPortIo.DLL"},  {u"NET", u"LanPortIo.DLL"}, {u"BT", u"BtPortIo.DLL"},
};

}   // namespace portrelay
