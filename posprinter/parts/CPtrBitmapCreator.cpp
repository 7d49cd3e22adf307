/*
 * Stores two holders and the options as raw pointers; nothing is read through them here, and
 * destruction frees none of them.
 */
#include "posprinter/parts/CPtrBitmapCreator.h"

namespace posprinter {

CPtrBitmapCreator::CPtrBitmapCreator(CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                                     CPtrOptions* options)
    : m_propertyHolder(propertyHolder), m_rcmdHolder(rcmdHolder), m_options(options)
{}

CPtrBitmapCreator::~CPtrBitmapCreator() = default;

}   // namespace posprinter
