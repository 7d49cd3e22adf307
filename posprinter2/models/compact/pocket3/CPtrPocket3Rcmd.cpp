#include "posprinter2/models/compact/pocket3/CPtrPocket3Rcmd.h"

namespace posprinter2 {

CPtrPocket3Rcmd::~CPtrPocket3Rcmd() = default;

}   // namespace posprinter2
