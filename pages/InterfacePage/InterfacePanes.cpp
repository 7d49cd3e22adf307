// The panes this page has, by kind: each constructed, its window made as a child of the view and
// handed the view's engine entries.
#include "pages/InterfacePage/ConfigBluetooth.h"
#include "pages/InterfacePage/ConfigCOM.h"
#include "pages/InterfacePage/InterfaceView.h"
#include "pages/InterfacePage/PortPanes.h"

#include <memory>

using namespace interfacepage;

IConfigPort* CInterfaceView::ConstructPane(int kind)
{
    std::unique_ptr<CConfigPort> pane;
    switch (kind) {
    case SerialPane: pane = std::make_unique<CConfigCOM>(); break;
    case ParallelPane: pane = std::make_unique<CConfigParallel>(); break;
    case UsbPane: pane = std::make_unique<CConfigUSB>(); break;
    case NetworkPane: pane = std::make_unique<CConfigNetwork>(); break;
    case BluetoothPane: pane = std::make_unique<CConfigBluetooth>(); break;
    default: return nullptr;
    }
    pane->SetEngineCalls(&m_engineCalls);
    if (!pane->CreatePane(this)) return nullptr;
    return pane.release();
}
