// The panes this page has, by kind: each constructed, its window made as a child of the view and
// handed the view's engine entries.
#include "pages/InterfacePage/InterfaceView.h"

#include <memory>

using namespace interfacepage;

IConfigPort* CInterfaceView::ConstructPane(int kind)
{
    std::unique_ptr<CConfigPort> pane;
    switch (kind) {
    default: return nullptr;
    }
    pane->SetEngineCalls(&m_engineCalls);
    if (!pane->CreatePane(this)) return nullptr;
    return pane.release();
}
