/*
 * Walks kIconDensities, makes each folder and has DrawIcon render the icon afresh at that size;
 * the first failure ends the walk and leaves earlier icons on disk.
 */
#include "app/LauncherIcon.h"

#include "app/ArtSheet.h"

bool DrawLauncherIcons(const eng::ArtLibrary& art, const std::filesystem::path& folder, std::string& error) {
    for (const IconDensity& d : kIconDensities) {
        const std::filesystem::path dir = folder / (std::string("mipmap-") + d.name);
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec) {
            error = "launcher icon: cannot make '" + dir.string() + "': " + ec.message();
            return false;
        }
        if (!DrawIcon(art, (dir / "ic_launcher.png").string(), d.size, error)) return false;
    }
    return true;
}
