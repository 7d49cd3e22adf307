/*
 * Adapts the rotated text layout of CPtrRotate: the constructor switches two of its features off,
 * and a pending top feed in the property store is added to the block at a line start.
 */
#include "posprinter/models/mobile/f17/CPtrF17Rotate.h"

namespace posprinter {

namespace {
constexpr LONG kAscent = 0x40029, kFeedDots = 30, kTopFeedPending = 0x8001B;
}   // namespace

CPtrF17Rotate::CPtrF17Rotate(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                             CPtrText** textHolder)
    : CPtrRotate(station, propertyHolder, rcmdHolder, textHolder)
{
    m_mergesRuledLines = false;
    m_fourByteCharacters = false;
}

CPtrF17Rotate::~CPtrF17Rotate() = default;
CPtrF17Mode42CRotate::~CPtrF17Mode42CRotate() = default;
CPtrF17LabelRotate::~CPtrF17LabelRotate() = default;

void CPtrF17Rotate::LayoutText(ByteSpan run, PtrTextAttributes& attr)
{
    if (run.empty()) return;
    PlaceCharacters(run, attr, false);
}

void CPtrF17Rotate::OnLineStart(LONG vscale)
{
    CPtrBaseProperty* store = m_propertyHolder ? *m_propertyHolder : nullptr;
    if (!store || store->GetPropertyNumber(kTopFeedPending, -1, 1) == 0) return;
    // Cleared before the feed is added, so later lines of the block get none until the store is
    // set again.
    store->SetPropertyNumber(kTopFeedPending, 0, -1, 1);
    Append(m_block, Command(kFeedDots, vscale * P(kAscent), 0));
}

}   // namespace posprinter
