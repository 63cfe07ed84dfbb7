#pragma once
// The Android app's launcher icon: the game's icon (DrawIcon) at each of
// Android's launcher densities, drawn when the app is built, so no picture
// is kept in the repository.

#include <filesystem>
#include <string>

namespace eng {
class ArtLibrary;
}

/// Android's launcher densities and the icon's side at each, pixels.
struct IconDensity {
    const char* name;  ///< "mdpi", ...
    int size;
};
inline constexpr IconDensity kIconDensities[] = {
    {"mdpi", 48}, {"hdpi", 72}, {"xhdpi", 96}, {"xxhdpi", 144}, {"xxxhdpi", 192},
};

/// Writes `folder`/mipmap-<density>/ic_launcher.png for every density,
/// making the folders; false, with a reason, when it cannot.
bool DrawLauncherIcons(const eng::ArtLibrary& art, const std::filesystem::path& folder, std::string& error);
