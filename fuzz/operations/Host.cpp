#include "Host.h"

#include "support/Check.h"

#include <Database.h>

#include <DerOde.h>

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

void MakeFiles(const ScratchDirectory& files) {
    for (const char* dir : {"symbols", "p"})
        std::filesystem::create_directory(files.PathOf(dir));
    WriteText(files, "symbols/fan.ico", "not an icon");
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

Host::Host() {
    MakeFiles(m_files);
    WNDCLASS wc{};
    wc.lpfnWndProc = ::DefWindowProc;
    wc.lpszClassName = kClass;
    FUZZ_CHECK(AfxRegisterClass(&wc));
    FUZZ_CHECK(m_wnd.CreateEx(0, kClass, "mimic", WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr));
    PlatformUseManualClock();
    FUZZ_CHECK(InitObjDll(&m_wnd) == 1);
    m_pDC = std::make_unique<CClientDC>(&m_wnd);
}

} // namespace fuzz
