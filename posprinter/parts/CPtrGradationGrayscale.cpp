/*
 * Stores the property holder as a raw pointer; it is not owned, and destruction leaves it alone.
 */
#include "posprinter/parts/CPtrGradationGrayscale.h"

namespace posprinter {

CPtrGradationGrayscale::CPtrGradationGrayscale(CPtrBaseProperty** propertyHolder)
    : m_propertyHolder(propertyHolder)
{}

CPtrGradationGrayscale::~CPtrGradationGrayscale() = default;

}   // namespace posprinter
