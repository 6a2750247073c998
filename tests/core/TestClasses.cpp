#include "TestClasses.h"

IMPLEMENT_SERIAL(CShape, CObject, 1)
IMPLEMENT_SERIAL(CCircle, CShape, 2)
IMPLEMENT_SERIAL(CNode, CObject, 0)
IMPLEMENT_DYNAMIC(CPlain, CObject)
IMPLEMENT_DYNCREATE(CMadeOnDemand, CObject)

void CShape::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        ar << m_lValue;
    else
        ar >> m_lValue;
}

void CCircle::Serialize(CArchive& ar) {
    CShape::Serialize(ar);
    if (ar.IsStoring())
        ar << m_wRadius;
    else
        ar >> m_wRadius;
}

void CNode::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        ar << m_pNext;
    else
        ar >> m_pNext;
}
