/*
 * Keeps the OCR-B text part's virtual destructor out of line.
 */
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9666Text.h"

namespace posprinterlegacy {

CPtrG9666Text::~CPtrG9666Text() = default;

}   // namespace posprinterlegacy
