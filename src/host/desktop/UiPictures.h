#pragma once
// Every UI picture is described in content/ui/pictures.json and rasterised once into one RGBA8
// atlas. A description is a square (or "size": [w, h]) of pixels and a list of layers painted in
// order, each a shape in the unit square (x right, y up, 0..1) with a colour. Shapes: circle, rect
// (with corner radius), line, polygon, star and wheel (rim, hub and spokes). A layer may "grow" its
// shape (a border under a smaller copy) or keep only an "outline" of a given width, and may fill it
// with a "gradient" instead of one "color": {"from": [x, y], "to": [x, y], "colors": [...]} along a
// line or {"center": [x, y], "radius": r, "colors": [...]} outwards, the stops evenly spaced.
// A picture may instead come from a PNG file ("file": "name.png", beside pictures.json; tools/
// picturegen renders those from the game's own world), with optional layers painted over it.

#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace host {

// Premultiplied RGBA8 pixels, row 0 at the bottom (as GL textures and the UI's y-up screen).
struct UiBitmap {
    int width = 0;                    // pixels
    int height = 0;                   // pixels
    std::vector<std::uint8_t> rgba;   // width × height × 4
    glm::vec4 at(int x, int y) const; // 0..1, premultiplied
};

// Rasterises one description; false with `error` naming the bad key or file. folder: where a
// picture's "file" is found.
bool rasterisePicture(const nlohmann::json& description, UiBitmap& out, std::string& error,
                      const std::filesystem::path& folder = {});

// Where a picture lies in the atlas, in texture coordinates (v up).
struct UiAtlasRegion {
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
};

struct UiPictureAtlas {
    UiBitmap bitmap;                               // every picture, plus a white block for plain rects
    std::map<std::string, UiAtlasRegion> pictures; // by picture id
    UiAtlasRegion white;                           // opaque white texels: a plain rect samples here
};

// Parses pictures.json text into an atlas. Bad descriptions are logged ("UI: ...") and left out; the
// atlas always has its white block.
UiPictureAtlas buildPictureAtlas(const std::string& jsonText, const std::filesystem::path& folder = {});
// Reads the file; a missing or unreadable file logs one line and gives an atlas of the white block.
UiPictureAtlas loadPictureAtlas(const std::filesystem::path& file);

} // namespace host
