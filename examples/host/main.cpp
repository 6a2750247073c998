// The example host: five poll cycles, a click that selects the parameter view, and the window's
// pixels written as a PNG file.   host [FILE.png]
#include "MimicHost.h"

#include <cstdio>

int main(int argc, char** argv) {
    const char* pszFile = argc > 1 ? argv[1] : "host.png";
    MimicHost host;
    if (!host.Open(200, 100)) {
        std::fprintf(stderr, "host: the layer or the library refused the mimic\n");
        return 1;
    }
    for (int nCycle = 1; nCycle <= 5; ++nCycle) {
        host.Poll(nCycle);
        host.DispatchMessages();
    }
    PlatformPostMouse(host, WM_LBUTTONDOWN, MK_LBUTTON, 45, 35); // input as a host feeds it
    PlatformPostMouse(host, WM_LBUTTONUP, 0, 45, 35);
    host.DispatchMessages();
    if (!PlatformSaveWindowPng(host, pszFile)) {
        std::fprintf(stderr, "host: cannot write %s: %s\n", pszFile, PlatformGetImageSaveProblem());
        return 1;
    }
    std::printf("%s\n", pszFile);
    return 0;
}
