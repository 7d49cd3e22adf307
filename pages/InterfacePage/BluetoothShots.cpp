// btpaneshots: the Bluetooth pane with the values of devsim's RC-58M and its input dialog for the
// device name, with their texts from the program's language folder, for the presentation's
// pictures (POSSUITE_SCREENSHOT_DIR).
#include "platform/ui-qt/UiQt.h"

#include "pages/InterfacePage/BTInput.h"
#include "pages/InterfacePage/tests/BluetoothPaneHost.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"

#include <cstdio>

int main(int argc, char** argv)
{
    plat::uiqt::Attachment screen(argc, argv);
    if (screen.mode() == plat::uiqt::Mode::Headless) {
        std::fprintf(stderr,
                     "btpaneshots: no display; set DISPLAY, or POSSUITE_SCREENSHOT_DIR for pictures\n");
        return 2;
    }
    const std::u16string folder = plat::toUtf16(plat::joinPath(plat::programFolder(), "LANG"));
    bttest::Broker broker(folder);
    broker.model.keys.emplace(interfacepage::kSniffSupportKey, "1");
    InterfaceBlock block;
    bttest::FillSampleBlock(block);
    interfacepage::ConnectedPort port{};
    port.nInterfaceType = 5;
    bttest::PaneHost(broker, block, port).DoModal();

    CLangResMgr texts;
    broker.texts.Load(interfacepage::kBtInputSection, &texts);
    interfacepage::CBTInputDlg dlg(texts, nullptr);
    dlg.SetCaption(u"Device name");
    dlg.SetInitialText(u"RC-58M_3B5C");
    dlg.SetInputMode(interfacepage::kDeviceNameInput.mode);
    dlg.SetLengthRange(interfacepage::kDeviceNameInput.minLength, interfacepage::kDeviceNameInput.maxLength);
    dlg.DoModal();
    std::printf("btpaneshots: %d pictures\n", plat::uiqt::screenshotsSaved());
    return 0;
}
