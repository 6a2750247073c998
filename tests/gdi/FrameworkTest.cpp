// The framework's drawing classes: ownership of handles, previous objects from selection, temporary
// wrappers, and the host extras that write pictures.
#include "GdiTestSupport.h"

#include <gtest/gtest.h>

#include <platform/CString.h>
#include <platform/DC.h>
#include <platform/Display.h>
#include <platform/GdiObjects.h>
#include <platform/Window.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

TEST(Framework, ObjectsDeleteTheirHandles) {
    HGDIOBJ handle = nullptr;
    {
        CPen pen(PS_SOLID, 2, RGB(1, 2, 3));
        handle = pen.GetSafeHandle();
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(CGdiObject::FromHandle(handle), &pen);
        EXPECT_FALSE(pen.CreatePen(PS_SOLID, 1, 0)) << "one handle per object";
    }
    EXPECT_EQ(GetObjectType(handle), 0u) << "the destructor deleted it";
    CBrush brush;
    EXPECT_FALSE(brush.DeleteObject());
    ASSERT_TRUE(brush.CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 0)));
    LOGBRUSH lb{};
    EXPECT_EQ(brush.GetLogBrush(&lb), static_cast<int>(sizeof lb));
    EXPECT_EQ(lb.lbHatch, static_cast<std::uintptr_t>(HS_DIAGCROSS));
    HGDIOBJ raw = brush.Detach();
    EXPECT_EQ(brush.GetSafeHandle(), nullptr);
    EXPECT_TRUE(DeleteObject(raw));
}

TEST(Framework, AnObjectThatHoldsAHandleTakesNoSecondAndLeaksNone) {
    LOGPALETTE logPalette{0x300, 1, {{1, 2, 3, 0}}};
    LOGFONT logFont{};
    logFont.lfHeight = 12;
    CPen pen(PS_SOLID, 1, 0);
    CBrush brush(RGB(1, 2, 3));
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&logFont));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(2, 2, 1, 32, nullptr));
    CPalette palette;
    ASSERT_TRUE(palette.CreatePalette(&logPalette));
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    struct Case {
        const char* what;
        std::function<BOOL()> create;
    };
    const Case cases[] = {
        {"CreatePen", [&] { return pen.CreatePen(PS_SOLID, 2, 0); }},
        {"CreateSolidBrush", [&] { return brush.CreateSolidBrush(0); }},
        {"CreateFontIndirect", [&] { return font.CreateFontIndirect(&logFont); }},
        {"CreateBitmap", [&] { return bitmap.CreateBitmap(1, 1, 1, 32, nullptr); }},
        {"CreateCompatibleBitmap", [&] { return bitmap.CreateCompatibleBitmap(&dc, 1, 1); }},
        {"CreatePalette", [&] { return palette.CreatePalette(&logPalette); }},
        {"CreateCompatibleDC", [&] { return dc.CreateCompatibleDC(nullptr); }},
    };
    const HGDIOBJ hPalette = palette.GetSafeHandle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const UINT nHandles = PlatformGetGdiHandleCount();
        EXPECT_FALSE(c.create());
        EXPECT_EQ(PlatformGetGdiHandleCount(), nHandles) << "the new handle was deleted";
    }
    EXPECT_EQ(palette.GetSafeHandle(), hPalette) << "the object keeps the handle it held";
    EXPECT_EQ(palette.GetEntryCount(), 1);
}

TEST(Framework, SelectObjectReturnsThePreviousObject) {
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    CPen blue(PS_SOLID, 1, RGB(0, 0, 255));
    CPen* stock = dc.SelectObject(&red);
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->GetSafeHandle(), GetStockObject(BLACK_PEN)) << "a temporary wrapper of the stock pen";
    EXPECT_EQ(stock->GetRuntimeClass(), RUNTIME_CLASS(CPen));
    EXPECT_EQ(dc.SelectObject(&blue), &red) << "the attached object itself";
    EXPECT_EQ(dc.GetCurrentPen(), &blue);
    EXPECT_EQ(dc.SelectStockObject(BLACK_PEN), &blue);
    EXPECT_EQ(dc.SelectObject(static_cast<CPen*>(nullptr)), nullptr);
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 3, 3));
    BITMAP bm{};
    bitmap.GetBitmap(&bm);
    EXPECT_EQ(bm.bmBitsPixel, 1) << "compatible with a fresh memory context: monochrome";
    CBitmap* first = dc.SelectObject(&bitmap);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(dc.SelectObject(first), &bitmap);
    CGdiObject::DeleteTempMap();
    dc.DeleteDC();
    EXPECT_EQ(dc.GetSafeHdc(), nullptr);
}

TEST(Framework, TemporaryWrappersFollowTheirHandles) {
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    CPen* wrapper = CPen::FromHandle(pen);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(CPen::FromHandle(pen), wrapper);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_EQ(CGdiObject::FromHandle(pen), nullptr) << "no wrapper outlives its handle";
    CPen owner;
    HPEN other = CreatePen(PS_SOLID, 1, 0);
    CPen::FromHandle(other);
    EXPECT_TRUE(owner.Attach(other)) << "the owner takes over from a temporary wrapper";
    EXPECT_EQ(CPen::FromHandle(other), &owner);
    CPen second;
    EXPECT_FALSE(second.Attach(other)) << "a handle has one owner";
    EXPECT_EQ(CDC::FromHandle(nullptr), nullptr);
}

TEST(Framework, ContextMembers) {
    MemorySurface s(30, 20);
    CDC* dc = CDC::FromHandle(s.dc());
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(CDC::FromHandle(s.dc()), dc);
    dc->FillSolidRect(2, 2, 3, 3, RGB(0, 0, 255));
    EXPECT_EQ(s.At(4, 4), RGB(0, 0, 255));
    EXPECT_EQ(s.At(5, 5), RGB(255, 255, 255));
    EXPECT_EQ(dc->GetBkColor(), RGB(0, 0, 255)) << "FillSolidRect leaves its colour as background colour";
    EXPECT_EQ(dc->SetMapMode(MM_TEXT), MM_TEXT);
    EXPECT_EQ(dc->SetMapMode(MM_LOMETRIC), 0) << "only the text mapping mode";
    EXPECT_EQ(dc->SetBkMode(TRANSPARENT), OPAQUE);
    const CString text("4.2");
    const CSize extent = dc->GetTextExtent(text);
    EXPECT_GT(extent.cx, 0);
    EXPECT_EQ(dc->GetTextExtent("4.2", 3), extent);
    EXPECT_EQ(dc->MoveTo(5, 5), CPoint(0, 0));
    EXPECT_EQ(dc->GetCurrentPosition(), CPoint(5, 5));
    EXPECT_EQ(dc->SetViewportOrg(1, 1), CPoint(0, 0));
    EXPECT_EQ(dc->GetViewportOrg(), CPoint(1, 1));
    EXPECT_EQ(dc->GetDeviceCaps(LOGPIXELSX), 96);
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(120, "Arial", dc));
    CFont* previous = dc->SelectObject(&font);
    EXPECT_GT(dc->GetTextExtent(text).cy, extent.cy);
    dc->SelectObject(previous);
}

TEST(Framework, PicturesAsPngFiles) {
    MemorySurface s(5, 4, RGB(10, 20, 30));
    const auto dir = std::filesystem::temp_directory_path() / "gdi-png-test";
    std::filesystem::create_directories(dir);
    const std::string dcFile = (dir / "dc.png").string();
    const std::string bitmapFile = (dir / "bitmap.png").string();
    ASSERT_TRUE(PlatformSaveDCPng(s.dc(), dcFile.c_str()));
    ASSERT_TRUE(PlatformSaveBitmapPng(s.bitmap(), bitmapFile.c_str()));
    for (const std::string& file : {dcFile, bitmapFile}) {
        std::ifstream in(file, std::ios::binary);
        char signature[8]{};
        in.read(signature, 8);
        EXPECT_EQ(std::string(signature + 1, 3), "PNG") << file;
    }
    EXPECT_FALSE(PlatformSaveDCPng(s.dc(), (dir / "missing-dir" / "x.png").string().c_str()));
    EXPECT_FALSE(PlatformSaveBitmapPng(nullptr, bitmapFile.c_str()));
    std::filesystem::remove_all(dir);
    EXPECT_FALSE(PlatformSetDisplayMode(7));
    EXPECT_FALSE(PlatformSetScreenSize(0, 10));
}

TEST(Framework, APictureThatCannotBeSavedSaysWhy) {
    MemorySurface s(5, 4, RGB(10, 20, 30));
    const auto dir = std::filesystem::temp_directory_path() / "gdi-png-problem-test";
    std::filesystem::create_directories(dir);
    const std::string missing = (dir / "missing-dir" / "x.png").string();
    struct Case {
        const char* what;
        std::function<BOOL()> save;
        const char* reason; // a part of the problem text
    };
    const Case cases[] = {
        {"no directory", [&] { return PlatformSaveDCPng(s.dc(), missing.c_str()); }, "missing-dir"},
        {"no bitmap", [&] { return PlatformSaveBitmapPng(nullptr, missing.c_str()); }, "not a bitmap handle"},
        {"no context", [&] { return PlatformSaveDCPng(nullptr, missing.c_str()); }, "not a device context"},
        {"no window", [&] { return PlatformSaveWindowPng(nullptr, missing.c_str()); }, "not a window handle"},
        {"no file name", [&] { return PlatformSaveBitmapPng(s.bitmap(), nullptr); }, "no file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.save());
        EXPECT_NE(std::string(PlatformGetImageSaveProblem()).find(c.reason), std::string::npos)
            << PlatformGetImageSaveProblem();
    }
    EXPECT_TRUE(PlatformSaveBitmapPng(s.bitmap(), (dir / "x.png").string().c_str()));
    EXPECT_STREQ(PlatformGetImageSaveProblem(), "") << "a success leaves no problem behind";
    std::filesystem::remove_all(dir);
}

TEST(Framework, ScreenContextsAndScreenSize) {
    ASSERT_TRUE(PlatformSetScreenSize(64, 48));
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 64);
    EXPECT_EQ(GetDeviceCaps(screen, VERTRES), 48);
    EXPECT_EQ(GetObjectType(screen), OBJ_DC);
    EXPECT_EQ(GetPixel(screen, 63, 47), RGB(255, 255, 255)) << "a new screen is white";
    EXPECT_EQ(GetPixel(screen, 64, 0), CLR_INVALID);
    SetPixel(screen, 5, 5, RGB(1, 2, 3));
    CDC display;
    ASSERT_TRUE(display.CreateDC("DISPLAY", nullptr, nullptr, nullptr));
    EXPECT_EQ(display.GetPixel(5, 5), RGB(1, 2, 3)) << "every screen context draws on the one screen";
    EXPECT_FALSE(CreateDC("PRINTER", nullptr, nullptr, nullptr));
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    display.DeleteDC();
    ASSERT_TRUE(PlatformSetScreenSize(1600, 1200));
}

} // namespace
