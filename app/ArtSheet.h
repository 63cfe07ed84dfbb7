#pragma once
// A contact sheet of the game's art, for artists and programmers adding art:
// every image in a cell, each rig in every pose (three moments of each clip),
// each animated effect along its timeline, and the wide scenery as windows
// along the street with every layer stacked.

#include <string>

namespace eng {
class ArtLibrary;
}

/// Draws the sheet into a PNG at `file`; false, with a reason, when it cannot.
/// With `only`, just the images whose name starts with it.
bool DrawArtSheet(const eng::ArtLibrary& art, const std::string& file, std::string& error,
                  const std::string& only = "");

/// Draws the game's icon, `size` pixels square, into a PNG at `file`: the
/// brawler mid-punch on a rounded tile. False, with a reason, when it cannot.
bool DrawIcon(const eng::ArtLibrary& art, const std::string& file, int size, std::string& error);
