/*
 * Adapts the port part to this generation by choosing its classifier and picking '?' replies out
 * of the reply stream to queue them as DirectIO events. Replies of other kinds go on to the third
 * generation's handling. The fourth generation's class goes back to the kit's classifier.
 */
#include "posprinter/models/slip/common/CPtrY8k5IO.h"

#include "posprinter/models/slip/common/CPtrY8k5InputData.h"

namespace posprinter {

CPtrY8k5IO::CPtrY8k5IO(CPtrBaseProperty** propertyHolder, CPtrBaseState** stateHolder, CPtrCommonRcmd** rcmdHolder,
                       CPtrOptions* options, COposEvent* events, IEJPtrStoreAccessPtr** storeHolder)
    : CPtrY8k3IO(propertyHolder, stateHolder, rcmdHolder, options, events, storeHolder)
{
    SlipPortVariant variant;
    variant.countsUAndDropsM = true;
    SetVariant(variant);
}

CPtrY8k5IO::~CPtrY8k5IO() = default;

CPtrInputData* CPtrY8k5IO::CreateInputData()
{
    auto* classifier = new CPtrY8k5InputData;
    classifier->HoldDataAfterHandOver(true);
    // A second, non-owning pointer to the object returned, kept so that TakeUnclassified can reach
    // it.
    m_classifier = classifier;
    return classifier;
}

// Stays false where CreateInputData is overridden without setting m_classifier, as in CPtrY8k4IO.
bool CPtrY8k5IO::TakeUnclassified() { return m_classifier && m_classifier->TakeUnclassified(); }

void CPtrY8k5IO::OnReply(LONG kind, const CoreBytes& replyCore, const CStringEx& reply)
{
    if (kind == kKindQuestion) {
        OnQuestionReply(reply);
        return;
    }
    CPtrY8k3IO::OnReply(kind, replyCore, reply);
}

void CPtrY8k5IO::OnQuestionReply(const CStringEx& reply)
{
    if (!m_events || m_directIOOff || reply.size() < 3 || reply[1] != 'r') return;
    std::u16string text;
    // The last byte is left out: "?rA12" plus NUL gives the text "12" and data 1. The cast through
    // BYTE keeps bytes from 0x80 up from being sign-extended.
    for (size_t i = 3; i + 1 < reply.size(); ++i) text.push_back(static_cast<char16_t>(static_cast<BYTE>(reply[i])));
    m_events->QueueEvent(COposEvent::DirectIO, kFormReportEvent, reply[2] == 'A' ? 1 : 0, 0, text);
}

CPtrY8k4IO::~CPtrY8k4IO() = default;

// The device core's classifier, as the kit's port part makes it.
CPtrInputData* CPtrY8k4IO::CreateInputData() { return CPtrIO::CreateInputData(); }

}   // namespace posprinter
