// Small classes with run-time class records, shared by the object and archive tests.
#pragma once

#include <platform/Archive.h>
#include <platform/Object.h>

class CShape : public CObject {
    DECLARE_SERIAL(CShape)
public:
    CShape() = default;
    explicit CShape(LONG lValue) : m_lValue(lValue) {}
    void Serialize(CArchive& ar) override;

    LONG m_lValue = 0;
};

class CCircle : public CShape {
    DECLARE_SERIAL(CCircle)
public:
    CCircle() = default;
    CCircle(LONG lValue, WORD wRadius) : CShape(lValue), m_wRadius(wRadius) {}
    void Serialize(CArchive& ar) override;

    WORD m_wRadius = 0;
};

// Refers to another node without owning it, so graphs with cycles can be stored.
class CNode : public CObject {
    DECLARE_SERIAL(CNode)
public:
    void Serialize(CArchive& ar) override;

    CNode* m_pNext = nullptr;
};

// Run-time class information only: neither creatable nor serialisable.
class CPlain : public CObject {
    DECLARE_DYNAMIC(CPlain)
};

// Creatable by name of class record, but not serialisable.
class CMadeOnDemand : public CObject {
    DECLARE_DYNCREATE(CMadeOnDemand)
};
