/*
 * Stores the given pointers without owning them: the destructor frees none, so they must stay
 * valid while used through this part.
 */
#include "posprinter/parts/CPtrText.h"

namespace posprinter {

CPtrText::CPtrText(CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                   CPtrRegisteredBmpList* bitmaps, CPtrOptions** optionsHolder)
    : m_propertyHolder(propertyHolder), m_rcmdHolder(rcmdHolder), m_bitmaps(bitmaps),
      m_optionsHolder(optionsHolder)
{}

CPtrText::~CPtrText() = default;

}   // namespace posprinter
