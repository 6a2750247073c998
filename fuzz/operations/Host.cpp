#include "Host.h"

#include "support/Check.h"

#include <Database.h>

#include <DerOde.h>

#include <platform/Display.h>
#include <platform/Timers.h>
#include <platform/Window.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fuzz {

namespace {

constexpr const char* kClass = "DerOdeFuzzMimic";

void WriteText(const ScratchDirectory& files, const std::string& name, const std::string& text) {
    files.WriteFile(name, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// A 4 x 3 picture of 8 bits a pixel with four colours.
std::vector<std::uint8_t> SmallPicture() {
    std::vector<std::uint8_t> bytes = {'B', 'M'};
    const auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    const auto put16 = [&](std::uint16_t v) {
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    const std::uint32_t nOffset = 14 + 40 + 4 * 4;
    put32(nOffset + 12);
    put32(0);
    put32(nOffset);
    put32(40);
    put32(4);
    put32(3);
    put16(1);
    put16(8);
    for (std::uint32_t v : {0u, 12u, 2835u, 2835u, 4u, 0u})
        put32(v);
    for (std::uint32_t colour : {0x000000u, 0xFF0000u, 0x00FF00u, 0x0000FFu})
        put32(colour);
    for (int i = 0; i < 12; ++i)
        bytes.push_back(static_cast<std::uint8_t>(i % 4));
    return bytes;
}

// An icon file with one 2 x 2 image of 32 bits a pixel.
std::vector<std::uint8_t> SmallIcon() {
    std::vector<std::uint8_t> bytes = {0, 0, 1, 0, 1, 0, 2, 2, 0, 0, 1, 0, 32, 0};
    const auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    constexpr std::uint32_t nImage = 40 + 2 * 2 * 4 + 2 * 4;
    put32(nImage);
    put32(6 + 16);
    for (std::uint32_t v : {40u, 2u, 4u})
        put32(v);
    bytes.insert(bytes.end(), {1, 0, 32, 0});
    for (int i = 0; i < 6; ++i)
        put32(0);
    for (std::uint32_t pixel : {0xFF0000FFu, 0x80FF0000u, 0xFF00FF00u, 0x00000000u})
        put32(pixel);
    for (int i = 0; i < 2; ++i)
        put32(0); // the mask rows
    return bytes;
}

void MakeFiles(const ScratchDirectory& files) {
    for (const char* dir : {"symbols", "symbols2", "p"})
        std::filesystem::create_directory(files.PathOf(dir));
    WriteText(files, "symbols/fan.ico", "not an icon");
    const std::vector<std::uint8_t> icon = SmallIcon();
    for (const char* name : {"symbols/door.ico", "symbols2/fan.ico", "symbols2/nofile.ico"})
        files.WriteFile(name, icon.data(), icon.size());
    const std::vector<std::uint8_t> picture = SmallPicture();
    files.WriteFile("p/pic.bmp", picture.data(), picture.size());
    WriteText(files, "p/bad.bmp", "BM but nothing more");
    WriteText(files, "VIZU.INI",
              "[VEZEdoz]\nTxtMode=1\n[Install]\nQOApplPicDir=" + files.PathOf("p/") + "\n");
    setenv("WINDIR", files.Path().c_str(), 1);

    const std::string db = files.PathOf("plant.sqlite");
    FUZZ_CHECK(ri32db::CreateDatabase(db).ok());
    WriteText(files, "kivdes.csv",
              "type_name,par1,par2,par3,par4,description,alt_description\n"
              "CaseCtl-2,1,0,0,0,Air temperature,Air\nCaseCtl-2,2,1,0,0,Defrost,Defr.\n");
    FUZZ_CHECK(ri32db::ImportTable(db, "KIVDES", files.PathOf("kivdes.csv")).ok());
    WriteText(files, "netcnf.csv", "address,type_name\n001:001,CaseCtl-2\n001:002,Pack-1\n");
    FUZZ_CHECK(ri32db::ImportTable(db, "NETCNF", files.PathOf("netcnf.csv")).ok());
    setenv("RI32_DATABASE", db.c_str(), 1);
}

} // namespace

Host& Host::Instance() {
    static Host host;
    return host;
}

Host::Host()
    : m_trueColour{PLATFORM_DISPLAY_TRUECOLOR, nullptr, nullptr}, m_palette{PLATFORM_DISPLAY_PALETTE256,
                                                                            nullptr, nullptr} {
    MakeFiles(m_files);
    // A small screen: choosing the display for every input starts the screen afresh.
    FUZZ_CHECK(PlatformSetScreenSize(kWidth, kHeight));
    WNDCLASS wc{};
    wc.lpfnWndProc = ::DefWindowProc;
    wc.lpszClassName = kClass;
    FUZZ_CHECK(AfxRegisterClass(&wc));
    MakeWindow(m_palette);
    MakeWindow(m_trueColour);
    m_pCurrent = &m_trueColour;
    PlatformUseManualClock();
    FUZZ_CHECK(InitObjDll(Window()) == 1);
}

void Host::MakeWindow(Display& display) {
    // A window keeps the format of the display it was made on.
    FUZZ_CHECK(PlatformSetDisplayMode(display.nMode));
    display.pWnd = std::make_unique<CWnd>();
    FUZZ_CHECK(
        display.pWnd->CreateEx(0, kClass, "mimic", WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr));
    display.pDC = std::make_unique<CClientDC>(display.pWnd.get());
}

void Host::UseDisplay(bool bPalette) {
    m_pCurrent = bPalette ? &m_palette : &m_trueColour;
    FUZZ_CHECK(PlatformSetDisplayMode(m_pCurrent->nMode));
}

} // namespace fuzz
