#include <ri32/TreeCtrlEx.h>

CTreeCtrlEx::CTreeCtrlEx() = default;
CTreeCtrlEx::~CTreeCtrlEx() = default;
