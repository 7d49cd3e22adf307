#include "posprinterlegacy/output/CPtrIO.h"

#include "posprinterlegacy/output/CPtrCommonProperty.h"
#include "posprinterlegacy/output/CPtrCommonRcmd.h"
#include "posprinterlegacy/output/CPtrInputData.h"
#include "posprinterlegacy/output/CPtrSetting.h"

namespace posprinterlegacy {

void CPtrIO::AppendCompletionRequest(CStringEx& data, const printerkit::PTR_DATA_INFO& info)
{
    using namespace printerkit;
    if (Property(CPtrCommonProperty::CompletionRequest) == 0 ||
        !(info.Options & (PtrOption::Completion | PtrOption::WaitPrint)) || CompletionBySendSync())
        return;
    data.Append(Command(CPtrCommonRcmd::CmdProcessIdRequest, 0, info.OutputId));
}

printerkit::CPtrInputData* CPtrIO::CreateInputData() { return new posprinterlegacy::CPtrInputData(); }

printerkit::CPtrBaseSetting* CPtrIO::CreateSetting() { return new CPtrSetting(m_propertyHolder, m_rcmdHolder); }

}   // namespace posprinterlegacy
