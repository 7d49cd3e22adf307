// What the Bluetooth pane's window tests and its picture program give the pane in the host's
// place: the broker with the model database (keys and texts), the language files of a folder, and
// a window holding the pane as the page's view holds it. No test framework here.
#pragma once

#include "pages/InterfacePage/ConfigBluetooth.h"
#include "pages/common/testing/ModelTable.h"

#include "utility/include/ILocalizeManager.h"
#include "utility/include/IRequestApp.h"

#include "platform/ui/Afx.h"

#include <cstring>
#include <string>

namespace bttest {

class FolderTexts : public ILocalizeManager {
public:
    explicit FolderTexts(std::u16string folder) : m_folder(std::move(folder)) {}
    bool Load(const std::u16string& section, CLangResMgr* reader) override
    {
        if (!reader || section.empty() || reader->Open(m_folder, kEnglishLangId, kEnglishLangId) < 0)
            return false;
        return reader->LoadSection(section) == 0;
    }
    void SetLanguage(int) override {}
    int GetLanguage() override { return kEnglishLangId; }

private:
    std::u16string m_folder;
};

class Broker : public IRequestApp {
public:
    explicit Broker(std::u16string langFolder) : texts(std::move(langFolder)) {}
    int GetInterface(unsigned type, void** out) override
    {
        if (!out) return 0;
        if (type == reqif::ModelInfo || type == reqif::ModelInfoAlias)
            *out = static_cast<IModelInfoManager*>(&model);
        if (type == reqif::Localize) *out = static_cast<ILocalizeManager*>(&texts);
        return 0;
    }
    pagehost::ModelTable model;
    FolderTexts texts;
};

// The block as the engine kind reads devsim's RC58M.
inline void FillSampleBlock(InterfaceBlock& b)
{
    std::memset(&b, 0, sizeof b);
    FillPluginDataDefaults(kInterfaceBlockId, &b);
    interfacepage::SetFieldText(b.btAddress, u"0011622A3B5C");
    interfacepage::SetFieldText(b.btDeviceName, u"RC-58M_3B5C");
    b.btAutoReconnect = '1';
    b.btSecurity[0] = 1;
    std::memcpy(b.btSecurity + interfacepage::kSwitchTextAt, "41001010", 8);
    b.btLowPowerPresent = 1;
    interfacepage::SetLowPowerText(b, interfacepage::kLowPowerLevel2);
}

// A window holding the pane at the place the view gives it, created and fed in the view's order.
class PaneHost : public CDialog {
public:
    PaneHost(Broker& broker, InterfaceBlock& block, interfacepage::ConnectedPort& port)
        : CDialog(hostTemplate(), nullptr), m_broker(broker), m_block(block), m_port(port)
    {}
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        if (!pane.CreatePane(this)) return TRUE;
        pane.SetConnectedInterface(5);
        pane.MoveTo(8, 8, 0, 0);
        pane.SetPortInfo(&m_port);
        pane.SetPluginData(reinterpret_cast<BYTE*>(&m_block));
        pane.SetRequestApp(&m_broker);
        pane.Initialize(0);
        pane.ShowValues();
        pane.ShowPane(SW_SHOW);
        return TRUE;
    }
    interfacepage::CConfigBluetooth pane;

private:
    static plat::ui::DialogTemplate hostTemplate()
    {
        plat::ui::DialogTemplate t;
        t.caption = u"Bluetooth pane 500";
        t.cx = 316;
        t.cy = 222;
        return t;
    }
    Broker& m_broker;
    InterfaceBlock& m_block;
    interfacepage::ConnectedPort& m_port;
};

}   // namespace bttest
