/*
 * Finds out which pictures of a mimic cannot be loaded and words the reason for the user. It
 * builds each path as the setting's directory plus the name, tries to load the file, and explains
 * on failure where it looked. The helpers above pictureDirectory serve those messages.
 */
#include "Pictures.h"

#include "CodePage.h"

#include <platform/Gdi.h>
#include <platform/GdiObjects.h>
#include <platform/Icons.h>
#include <platform/Profile.h>

#include <filesystem>

namespace mimic {
namespace {

constexpr char kSettingsFile[] = "VIZU.INI";
// The library reads the setting into a buffer of this size: at most 29 characters of it count.
constexpr DWORD kLibraryBufferSize = 30;
constexpr char kLibraryDefault[] = "c:\\vad\\VeDoduru\\";

bool settingIsMissing() {
    // The default comes back only when the entry is absent; an entry that is there but empty gives
    // an empty text and counts as set. Two bytes are enough, as only the first character is
    // compared.
    char probe[2] = {};
    constexpr char kAbsent[] = "\x01";
    GetPrivateProfileString("Install", "QOApplPicDir", kAbsent, probe, sizeof probe, kSettingsFile);
    return probe[0] == kAbsent[0];
}

std::string settingsFileText() {
    // A settings file named without a path is looked for in the Windows directory, so the message
    // names it there.
    char windows[4096] = {};
    GetWindowsDirectory(windows, sizeof windows);
    return ri32db::PrintableUtf8((std::filesystem::path(windows) / kSettingsFile).string());
}

// The working directory a relative path is read against, printable; "" for an absolute path.
std::string relativeTo(const std::string& path) {
    // Only a leading slash counts as absolute, so a path with a drive letter is also told with the
    // working directory.
    if (path.empty() || path.front() == '/')
        return "";
    std::error_code ec;
    // If the working directory cannot be found, the path is empty and whereTried leaves the remark
    // out.
    return ri32db::PrintableUtf8(std::filesystem::current_path(ec).string());
}

std::string whereTried(const std::string& path) {
    std::string text = ri32db::PrintableFromCp1252(path);
    if (const std::string directory = relativeTo(path); !directory.empty())
        text += " (relative to the working directory " + directory + ")";
    if (settingIsMissing())
        text += "; QOApplPicDir is not set in " + settingsFileText() + ", so the library's default " +
                std::string(kLibraryDefault) + " is taken";
    return text;
}

std::string rowOf(const char* table, int row, const ParmViewKey& key) {
    return std::string(table) + " row " + std::to_string(row) + " (" +
           ri32db::PrintableFromCp1252(key.text()) + ")";
}

} // namespace

// The text is returned as it stands and the callers append the file name directly, so the setting
// must end in a separator: "/pics" and "a.bmp" would give "/picsa.bmp".
std::string pictureDirectory() {
    char buffer[kLibraryBufferSize] = {};
    GetPrivateProfileString("Install", "QOApplPicDir", kLibraryDefault, buffer, kLibraryBufferSize,
                            kSettingsFile);
    return buffer;
}

std::string pictureProblem(const std::string& name) {
    const std::string path = pictureDirectory() + name;
    // Really loads the bitmap, at its own size, so a damaged file is found as well as a missing
    // one. The handle belongs to this function and is deleted at once; "" means the picture loads.
    const HANDLE image = LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    if (image) {
        DeleteObject(image);
        return "";
    }
    return "cannot load the picture " + ri32db::PrintableFromCp1252(name) + " from " + whereTried(path) +
           ": " + PlatformGetImageLoadProblem();
}

// Checks the background first, then the picture views in the order of the mimic. A file used by
// several views is tried and reported for each, so that every row concerned is named.
std::vector<MissingPicture> missingPictures(const Mimic& mimic) {
    std::vector<MissingPicture> problems;
    const auto check = [&](const std::string& name, const std::string& where, bool background) {
        if (std::string problem = pictureProblem(name); !problem.empty()) {
            const std::string path = pictureDirectory() + name;
            problems.push_back(
                {where + ": " + problem, ri32db::PrintableFromCp1252(path), relativeTo(path), background});
        }
    };
    if (!mimic.background.empty())
        check(mimic.background,
              "MIMIC row " + std::to_string(mimic.row) + " (" + ri32db::PrintableFromCp1252(mimic.name) +
                  "): background",
              true);
    // Picture views without a name are passed over; with an empty name the path would be the
    // directory itself.
    for (const ParmView& parmView : mimic.parmViews)
        for (const StoredView& view : parmView.views)
            if (view.obj.byKind == 3 && view.obj.szPicture[0] != '\0')
                check(view.obj.szPicture,
                      rowOf(g_dbDerOde, view.row, parmView.key) + " view " +
                          std::to_string(view.obj.byViewNo) + ": picture",
                      false);
    return problems;
}

} // namespace mimic
