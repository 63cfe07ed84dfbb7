/*
 * Fills one set of names per asset kind from a JSON list or from the scene files of the content,
 * and answers lookups in them. AddFromList hands the file's text to AddFromListText, which checks
 * the shape as it goes and reports the first bad key or value with a ContentError.
 */
#include "engine/content/AssetCatalog.h"

#include "engine/content/ContentError.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/JsonReader.h"

namespace eng {

bool AssetCatalog::Has(AssetKind kind, std::string_view name) const {
    const auto& set = names_[Index(kind)];
    return set.find(name) != set.end();
}

void AssetCatalog::AddFromList(const ContentFiles& files, std::string_view rel) {
    if (!files.Has(rel)) {
        // Kept rather than thrown, so the gap comes up only through MissingNote; a later missing
        // list replaces this note.
        missingNote_ = " (" + files.PathOf(rel) + " is missing)";
        return;
    }
    const std::string file = files.PathOf(rel);
    AddFromListText(files.Read(rel), file);
}

void AssetCatalog::AddScenes(const ContentFiles& files) {
    constexpr std::string_view folder = "scenes/", ext = ".json";
    // For scenes/dock.json, 16 characters, this keeps 16 - 7 - 5 = 4 from position 7: dock.
    for (const std::string& rel : files.List(folder, ext))
        Add(AssetKind::Scene, rel.substr(folder.size(), rel.size() - folder.size() - ext.size()));
}

// Names go in one by one, so those before a bad entry stay in the sets when this throws.
void AssetCatalog::AddFromListText(std::string_view text, const std::string& file) {
    const Json doc = JsonReader::Parse(text, file);
    if (!doc.is_object()) throw ContentError(file, "", "", "expected an object of name lists");
    for (auto& [key, list] : doc.items()) {
        AssetKind kind;
        if (key == "images")
            kind = AssetKind::Image;
        else if (key == "clips")
            kind = AssetKind::Clip;
        else if (key == "controllers")
            kind = AssetKind::Controller;
        else
            throw ContentError(file, "", key, "unknown key (expected images, clips or controllers)");
        if (!list.is_array()) throw ContentError(file, "", key, "expected a list of names");
        for (auto& name : list) {
            if (!name.is_string() || name.get_ref<const std::string&>().empty())
                throw ContentError(file, "", key, "expected a list of names, found " + name.dump());
            Add(kind, name.get<std::string>());
        }
    }
}

const char* AssetCatalog::Label(AssetKind kind) {
    switch (kind) {
        case AssetKind::Image: return "image";
        case AssetKind::Clip: return "audio clip";
        case AssetKind::Controller: return "animator controller";
        case AssetKind::Scene: return "scene";
    }
    return "asset";
}

}  // namespace eng
