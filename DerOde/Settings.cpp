// Settings read from "VIZU.INI": the names, the defaults and the buffer size live here only.
#include "Settings.h"

#include <platform/Profile.h>

namespace {

constexpr const char* kSettingsFile = "VIZU.INI";

// The picture directory is read into a buffer of this size, so at most 29 characters are taken.
constexpr int kApplPicDirBufferSize = 30;

} // namespace

int ReadTxtMode() {
    return static_cast<int>(GetPrivateProfileInt("VEZEdoz", "TxtMode", 0, kSettingsFile));
}

CString ReadApplPicDir() {
    char szDir[kApplPicDirBufferSize] = {};
    GetPrivateProfileString("Install", "QOApplPicDir", "c:\\vad\\VeDoduru\\", szDir, sizeof szDir,
                            kSettingsFile);
    return CString(szDir);
}
