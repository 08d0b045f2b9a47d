// The desktop host (and so this file) is built only with SKYTURN_BUILD_DESKTOP.
#ifdef SKYTURN_HAVE_DESKTOP

#include "host/desktop/UiPictures.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <numbers>
#include <set>
#include <sstream>

namespace {

const std::filesystem::path kContent = SKYTURN_CONTENT_DIR;

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void collectPictureIds(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        for (const auto& [key, value] : j.items()) {
            if (key == "picture" && value.is_string() && !value.get<std::string>().empty())
                out.insert(value.get<std::string>());
            collectPictureIds(value, out);
        }
    } else if (j.is_array()) {
        for (const auto& v : j)
            collectPictureIds(v, out);
    }
}

// Opacity of the picture at a point of its unit square (x right, y up).
float alphaAt(const host::UiBitmap& b, glm::vec2 p) {
    return b
        .at(static_cast<int>(p.x * static_cast<float>(b.width)),
            static_cast<int>(p.y * static_cast<float>(b.height)))
        .w;
}

TEST(UiPictures, EveryPictureTheScenesNameIsDescribed) {
    std::set<std::string> used;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kContent))
        if (entry.path().extension() == ".json" && entry.path().filename() != "pictures.json")
            collectPictureIds(nlohmann::json::parse(readFile(entry.path()), nullptr, false), used);
    ASSERT_FALSE(used.empty());
    const host::UiPictureAtlas atlas = host::loadPictureAtlas(kContent / "ui" / "pictures.json");
    for (const std::string& id : used)
        EXPECT_TRUE(atlas.pictures.count(id)) << "no description for picture '" << id << "'";
}

TEST(UiPictures, SteeringWheelHasRimHubAndSpokesWithGapsBetween) {
    const auto all = nlohmann::json::parse(readFile(kContent / "ui" / "pictures.json"));
    host::UiBitmap wheel;
    std::string error;
    ASSERT_TRUE(host::rasterisePicture(all.at("shturval"), wheel, error)) << error;
    const glm::vec2 c(0.5f);
    // Clockwise from up, as the spokes are laid out.
    auto at = [&](float degrees, float radius) {
        const float r = degrees * std::numbers::pi_v<float> / 180.0f;
        return alphaAt(wheel, c + radius * glm::vec2(std::sin(r), std::cos(r)));
    };
    EXPECT_GT(alphaAt(wheel, c), 0.9f) << "hub";
    for (float a : {0.0f, 45.0f, 135.0f, 200.0f, 315.0f})
        EXPECT_GT(at(a, 0.4f), 0.9f) << "rim at " << a << " degrees";
    for (float a : {90.0f, 180.0f, 270.0f})
        EXPECT_GT(at(a, 0.26f), 0.9f) << "spoke at " << a << " degrees";
    for (float a : {0.0f, 45.0f, 135.0f, 225.0f, 315.0f})
        EXPECT_LT(at(a, 0.26f), 0.05f) << "gap at " << a << " degrees";
    EXPECT_LT(alphaAt(wheel, {0.02f, 0.02f}), 0.05f) << "outside the rim";
}

TEST(UiPictures, LayersPaintInOrderAndShapesLandWhereDescribed) {
    // Opaque red square in the lower-left, half-transparent white circle over the middle.
    const auto description = nlohmann::json::parse(R"({"size": 64, "layers": [
        {"shape": "rect", "center": [0.25, 0.25], "size": [0.5, 0.5], "color": [1, 0, 0, 1]},
        {"shape": "circle", "center": [0.5, 0.5], "radius": 0.1, "color": [1, 1, 1, 0.5]}]})");
    host::UiBitmap b;
    std::string error;
    ASSERT_TRUE(host::rasterisePicture(description, b, error)) << error;
    ASSERT_EQ(b.width, 64);
    const glm::vec4 red = b.at(8, 8), empty = b.at(56, 56), topLeft = b.at(8, 56), blended = b.at(28, 28);
    EXPECT_NEAR(red.x, 1.0f, 0.01f);
    EXPECT_NEAR(red.y, 0.0f, 0.01f);
    EXPECT_EQ(empty.w, 0.0f);
    EXPECT_EQ(topLeft.w, 0.0f) << "row 0 is the bottom";
    // White at half opacity over red, premultiplied: (1, 0.5, 0.5, 1).
    EXPECT_NEAR(blended.x, 1.0f, 0.02f);
    EXPECT_NEAR(blended.y, 0.5f, 0.02f);
    EXPECT_NEAR(blended.w, 1.0f, 0.02f);
}

TEST(UiPictures, BadDescriptionsAreRefusedNamingTheProblem) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"layers": [{"shape": "blob"}]})", "unknown shape 'blob'"},
        {R"({"layers": [{"shape": "circle"}]})", "missing 'radius'"},
        {R"({"layers": [{"shape": "line", "width": 0.1, "from": [1]}]})", "'from' must be [x, y]"},
        {R"({"layers": [{"shape": "polygon", "points": [[0, 0], [1, 1]]}]})", "at least 3 points"},
        {R"({"layers": [{"shape": "wheel"}]})", "'rim'"},
        {R"({"size": 0, "layers": []})", "'size'"},
        {R"({"size": 16})", "missing 'layers'"},
        {R"({"layers": [{"shape": "circle", "radius": 0.2, "color": "red"}]})", "'color'"},
    };
    for (const auto& [text, expected] : cases) {
        host::UiBitmap b;
        std::string error;
        EXPECT_FALSE(host::rasterisePicture(nlohmann::json::parse(text), b, error)) << text;
        EXPECT_NE(error.find(expected), std::string::npos) << text << " gave: " << error;
    }
}

TEST(UiPictures, AtlasKeepsGoodPicturesApartAndLeavesBadOnesOut) {
    const host::UiPictureAtlas atlas = host::buildPictureAtlas(R"({
        "a": {"size": 40, "layers": [{"shape": "rect", "color": [0, 1, 0, 1]}]},
        "b": {"size": [300, 20], "layers": [{"shape": "rect", "color": [0, 0, 1, 1]}]},
        "bad": {"layers": [{"shape": "blob"}]}})");
    ASSERT_EQ(atlas.pictures.size(), 2u);
    const glm::vec2 size(static_cast<float>(atlas.bitmap.width), static_cast<float>(atlas.bitmap.height));
    auto texel = [&](glm::vec2 uv) {
        const glm::ivec2 p(uv * size);
        return atlas.bitmap.at(p.x, p.y);
    };
    auto centre = [](const host::UiAtlasRegion& r) { return (r.uvMin + r.uvMax) * 0.5f; };
    EXPECT_EQ(texel(centre(atlas.pictures.at("a"))), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(texel(centre(atlas.pictures.at("b"))), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(texel(atlas.white.uvMin), glm::vec4(1.0f));
    EXPECT_EQ(texel(atlas.white.uvMax), glm::vec4(1.0f));
    const glm::vec2 extentB = (atlas.pictures.at("b").uvMax - atlas.pictures.at("b").uvMin) * size;
    EXPECT_EQ(extentB, glm::vec2(300, 20));
}

} // namespace

#endif // SKYTURN_HAVE_DESKTOP
