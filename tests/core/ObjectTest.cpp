#include "TestClasses.h"

#include <platform/Exception.h>
#include <platform/File.h>
#include <platform/MessageBox.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>

namespace {

TEST(RuntimeClass, RecordsDescribeTheClass) {
    const CRuntimeClass* circle = RUNTIME_CLASS(CCircle);
    EXPECT_STREQ(circle->m_lpszClassName, "CCircle");
    EXPECT_EQ(circle->m_nObjectSize, static_cast<int>(sizeof(CCircle)));
    EXPECT_EQ(circle->m_wSchema, 2u);
    EXPECT_EQ(circle->m_pBaseClass, RUNTIME_CLASS(CShape));
    EXPECT_EQ(RUNTIME_CLASS(CShape)->m_pBaseClass, RUNTIME_CLASS(CObject));
    EXPECT_EQ(RUNTIME_CLASS(CObject)->m_pBaseClass, nullptr);
    EXPECT_EQ(RUNTIME_CLASS(CPlain)->m_wSchema, 0xFFFFu);

    const CCircle c;
    EXPECT_EQ(c.GetRuntimeClass(), circle);
    const CObject& asObject = c;
    EXPECT_EQ(asObject.GetRuntimeClass(), circle); // virtual
}

TEST(RuntimeClass, KindFollowsTheBaseChain) {
    const CCircle circle;
    const CShape shape;
    EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CCircle)));
    EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CShape)));
    EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(shape.IsKindOf(RUNTIME_CLASS(CCircle)));
    EXPECT_FALSE(circle.IsKindOf(RUNTIME_CLASS(CPlain)));
    EXPECT_FALSE(circle.IsKindOf(nullptr));
    EXPECT_TRUE(RUNTIME_CLASS(CFileException)->IsDerivedFrom(RUNTIME_CLASS(CException)));
    EXPECT_TRUE(RUNTIME_CLASS(CMemFile)->IsDerivedFrom(RUNTIME_CLASS(CFile)));
}

TEST(RuntimeClass, SerialisableOnlyWithASchema) {
    EXPECT_TRUE(CShape().IsSerializable());
    EXPECT_FALSE(CPlain().IsSerializable());
    EXPECT_FALSE(CMadeOnDemand().IsSerializable());
}

TEST(RuntimeClass, CreatesObjectsOfCreatableClassesOnly) {
    std::unique_ptr<CObject> circle(RUNTIME_CLASS(CCircle)->CreateObject());
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->GetRuntimeClass(), RUNTIME_CLASS(CCircle));
    std::unique_ptr<CObject> made(RUNTIME_CLASS(CMadeOnDemand)->CreateObject());
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CMadeOnDemand)));
    EXPECT_EQ(RUNTIME_CLASS(CPlain)->CreateObject(), nullptr);
}

TEST(RuntimeClass, RegistryFindsSerialisableClassesByExactName) {
    EXPECT_EQ(CRuntimeClass::FromName("CShape"), RUNTIME_CLASS(CShape));
    EXPECT_EQ(CRuntimeClass::FromName("CCircle"), RUNTIME_CLASS(CCircle));
    EXPECT_EQ(CRuntimeClass::FromName("cshape"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("CPlain"), nullptr); // never registered
    EXPECT_EQ(CRuntimeClass::FromName(""), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName(nullptr), nullptr);

    // Registering again must not loop the registry's list.
    AfxClassInit(RUNTIME_CLASS(CShape));
    AfxClassInit(RUNTIME_CLASS(CCircle));
    EXPECT_EQ(CRuntimeClass::FromName("CNode"), RUNTIME_CLASS(CNode));
    EXPECT_EQ(CRuntimeClass::FromName("NoSuchClass"), nullptr);
}

TEST(Object, DumpNamesTheClass) {
    CMemFile file;
    CDumpContext dc(&file);
    const CCircle circle;
    dc << &circle << 42 << " " << 7u << " " << 1.5;
    std::string text(file.GetLength(), '\0');
    file.SeekToBegin();
    file.Read(text.data(), static_cast<UINT>(text.size()));
    EXPECT_EQ(text.rfind("a CCircle at ", 0), 0u) << text;
    EXPECT_NE(text.find("\n42 7 1.5"), std::string::npos) << text;
    circle.AssertValid();
}

TEST(Exceptions, CaughtAsPointersAndDeleted) {
    try {
        AfxThrowFileException(CFileException::fileNotFound, ENOENT, "/x/y.ini");
        FAIL();
    } catch (CException* e) {
        PlatformExceptionGuard guard(e);
        ASSERT_TRUE(e->IsKindOf(RUNTIME_CLASS(CFileException)));
        const auto* fe = static_cast<CFileException*>(e);
        EXPECT_EQ(fe->m_cause, CFileException::fileNotFound);
        EXPECT_EQ(fe->m_lOsError, ENOENT);
        EXPECT_STREQ(fe->m_strFileName, "/x/y.ini");
    }
    try {
        AfxThrowArchiveException(CArchiveException::badSchema, "a.dat");
        FAIL();
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::badSchema);
        e->Delete();
    }
}

TEST(Exceptions, OutOfMemoryIsOneSharedObjectThatDeleteKeeps) {
    CException* first = nullptr;
    CException* second = nullptr;
    try {
        AfxThrowMemoryException();
    } catch (CException* e) {
        first = e;
        e->Delete();
    }
    try {
        AfxThrowMemoryException();
    } catch (CMemoryException* e) {
        second = e;
        e->Delete();
    }
    EXPECT_EQ(first, second);
    EXPECT_TRUE(second->IsKindOf(RUNTIME_CLASS(CMemoryException)));
    EXPECT_FALSE(second->m_bAutoDelete);
}

TEST(Exceptions, MessagesNameTheFileAndTheReason) {
    const CFileException e(CFileException::fileNotFound, ENOENT, "/data/VIZU.INI");
    char text[256];
    UINT help = 99;
    ASSERT_TRUE(e.GetErrorMessage(text, sizeof text, &help));
    EXPECT_EQ(help, 0u);
    const std::string message = text;
    EXPECT_NE(message.find("/data/VIZU.INI"), std::string::npos) << message;
    EXPECT_NE(message.find("does not exist"), std::string::npos) << message;

    char small[8];
    ASSERT_TRUE(e.GetErrorMessage(small, sizeof small));
    EXPECT_EQ(std::string(small), message.substr(0, 7));
    EXPECT_FALSE(CException().GetErrorMessage(small, sizeof small));

    std::string shown;
    const PlatformMessageBoxHandler previous = PlatformSetMessageBoxHandler([&](const char* t, UINT) {
        shown = t;
        return IDOK;
    });
    CArchiveException ae(CArchiveException::endOfFile, "picture.dat");
    EXPECT_EQ(ae.ReportError(), IDOK);
    PlatformSetMessageBoxHandler(previous);
    EXPECT_NE(shown.find("picture.dat"), std::string::npos) << shown;
    EXPECT_NE(shown.find("end"), std::string::npos) << shown;
}

} // namespace
