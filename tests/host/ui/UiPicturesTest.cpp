// The desktop host (and so this file) is built only with SKYTURN_BUILD_DESKTOP.
#ifdef SKYTURN_HAVE_DESKTOP

#include "host/desktop/UiPictures.h"
#include "platform/Log.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <numbers>
#include <set>
#include <sstream>
#include <stb_image_write.h>

namespace {

// Three tests below read this content tree directly, so an edit to its JSON can fail them with no
// change in the code.
const std::filesystem::path kContent = SKYTURN_CONTENT_DIR;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string rather than an error, so the failure shows up only when the caller parses the text.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Walks the whole JSON tree, so a picture named at any depth is found, and the set merges repeated
// names. A value that is neither object nor array ends the recursion; that includes the discarded
// value a failed parse returns, which adds nothing.
void collectPictureIds(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        for (const auto& [key, value] : j.items()) {
            // An element with an empty picture name needs no description, so it is not collected.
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
    // The casts truncate to the pixel that holds the point: in a bitmap 64 wide, 0.5 gives column
    // 32. A coordinate of 1.0 would give 64, one past the last column, so callers must stay below
    // 1.
    return b
        .at(static_cast<int>(p.x * static_cast<float>(b.width)),
            static_cast<int>(p.y * static_cast<float>(b.height)))
        .w;
}

TEST(UiPictures, EveryPictureTheScenesNameIsDescribed) {
    std::set<std::string> used;
    // Files called pictures.json hold the descriptions, not uses of them, so they are skipped. The
    // false argument makes a malformed file parse to a discarded value instead of throwing, which
    // would end the scan.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kContent))
        if (entry.path().extension() == ".json" && entry.path().filename() != "pictures.json")
            collectPictureIds(nlohmann::json::parse(readFile(entry.path()), nullptr, false), used);
    // Without this, a scan that found no names would let the loop below pass having checked
    // nothing.
    ASSERT_FALSE(used.empty());
    const host::UiPictureAtlas atlas = host::loadPictureAtlas(kContent / "ui" / "pictures.json");
    for (const std::string& id : used)
        EXPECT_TRUE(atlas.pictures.count(id)) << "no description for picture '" << id << "'";
}

TEST(UiPictures, PreludePagesAreWideAndMissionBadgesSquare) {
    const host::UiPictureAtlas atlas = host::loadPictureAtlas(kContent / "ui" / "pictures.json");
    const glm::vec2 size(static_cast<float>(atlas.bitmap.width), static_cast<float>(atlas.bitmap.height));
    // UVs are fractions of the atlas, so scaling by its size gives texels. Rounding removes the
    // float error, which the exact width and height comparison for the badges relies on. The
    // lookup throws on an unknown id, hence the assertion before each first use.
    auto extent = [&](const std::string& id) {
        const host::UiAtlasRegion& r = atlas.pictures.at(id);
        return glm::round((r.uvMax - r.uvMin) * size);
    };
    for (int page = 1; page <= 3; ++page) {
        const std::string id = "preludePage" + std::to_string(page);
        ASSERT_TRUE(atlas.pictures.count(id)) << id;
        const glm::vec2 e = extent(id);
        EXPECT_NEAR(e.x / e.y, 16.0f / 9.0f, 0.01f) << id;
        EXPECT_GE(e.x, 1280.0f) << id << " is sharp at 1280x720";
    }
    for (int mission = 1; mission <= 10; ++mission) {
        const std::string id = "missionBadge" + std::to_string(mission);
        ASSERT_TRUE(atlas.pictures.count(id)) << id;
        EXPECT_EQ(extent(id).x, extent(id).y) << id;
        EXPECT_GE(extent(id).x, 256.0f) << id;
    }
    // One texture every GL 3.3 driver we meet can hold (they offer at least 8192 texels nowadays).
    EXPECT_LE(std::max(atlas.bitmap.width, atlas.bitmap.height), 4096);
}

// Samples opacity on circles around the centre instead of comparing a whole image, so colours and
// shading can change freely while the rim, hub, spokes and gaps must stay where they are.
TEST(UiPictures, SteeringWheelHasRimHubAndSpokesWithGapsBetween) {
    const auto all = nlohmann::json::parse(readFile(kContent / "ui" / "pictures.json"));
    host::UiBitmap wheel;
    std::string error;
    ASSERT_TRUE(host::rasterisePicture(all.at("shturval"), wheel, error)) << error;
    const glm::vec2 c(0.5f);
    // Clockwise from up, as the spokes are laid out.
    auto at = [&](float degrees, float radius) {
        // Sine goes to x and cosine to y, which puts 0 degrees at the top and turns clockwise. At
        // 90 degrees and radius 0.26 the point is (0.76, 0.5), to the right of the hub.
        const float r = degrees * std::numbers::pi_v<float> / 180.0f;
        return alphaAt(wheel, c + radius * glm::vec2(std::sin(r), std::cos(r)));
    };
    EXPECT_GT(alphaAt(wheel, c), 0.9f) << "hub";
    for (float a : {0.0f, 45.0f, 135.0f, 200.0f, 315.0f})
        EXPECT_GT(at(a, 0.4f), 0.9f) << "rim at " << a << " degrees";
    // The spokes point right, down and left. There is none at the top, so 0 degrees appears in the
    // list of gaps below at this same radius.
    for (float a : {90.0f, 180.0f, 270.0f})
        EXPECT_GT(at(a, 0.26f), 0.9f) << "spoke at " << a << " degrees";
    for (float a : {0.0f, 45.0f, 135.0f, 225.0f, 315.0f})
        EXPECT_LT(at(a, 0.26f), 0.05f) << "gap at " << a << " degrees";
    // This corner point lies about 0.68 from the centre, beyond the 0.5 that a circle inside the
    // square can reach.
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
    // In 64 pixels the square covers 0 to 32 on both axes and the circle reaches 6.4 pixels from
    // (32, 32). So (8, 8) is in the square alone, (28, 28) is in both, and the other two are in
    // neither. A vertically flipped bitmap would show red at (8, 56).
    const glm::vec4 red = b.at(8, 8), empty = b.at(56, 56), topLeft = b.at(8, 56), blended = b.at(28, 28);
    EXPECT_NEAR(red.x, 1.0f, 0.01f);
    EXPECT_NEAR(red.y, 0.0f, 0.01f);
    EXPECT_EQ(empty.w, 0.0f);
    EXPECT_EQ(topLeft.w, 0.0f) << "row 0 is the bottom";
    // White at half opacity over red, premultiplied: (1, 0.5, 0.5, 1).
    EXPECT_NEAR(blended.x, 1.0f, 0.02f);
    // Green gets 0.5 from the premultiplied white plus half of the red square's 0. Painting the
    // layers in the opposite order would leave plain red here, with green at 0.
    EXPECT_NEAR(blended.y, 0.5f, 0.02f);
    EXPECT_NEAR(blended.w, 1.0f, 0.02f);
}

TEST(UiPictures, BadDescriptionsAreRefusedNamingTheProblem) {
    // Each description is paired with a fragment its error must contain. Only the fragment is
    // matched, so the rest of the wording may change as long as the field or value at fault is
    // still named.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"layers": [{"shape": "blob"}]})", "unknown shape 'blob'"},
        {R"({"layers": [{"shape": "circle"}]})", "missing 'radius'"},
        {R"({"layers": [{"shape": "line", "width": 0.1, "from": [1]}]})", "'from' must be [x, y]"},
        {R"({"layers": [{"shape": "polygon", "points": [[0, 0], [1, 1]]}]})", "at least 3 points"},
        {R"({"layers": [{"shape": "wheel"}]})", "'rim'"},
        {R"({"size": 0, "layers": []})", "'size'"},
        {R"({"size": 16})", "missing 'layers'"},
        {R"({"layers": [{"shape": "circle", "radius": 0.2, "color": "red"}]})", "'color'"},
        {R"({"layers": [{"shape": "rect", "gradient": {"from": [0, 0], "to": [1, 1]}}]})", "2 'colors'"},
        {R"({"layers": [{"shape": "rect", "gradient": {"colors": [[1, 1, 1], [0, 0, 0]]}}]})",
         "'from' and 'to'"},
        {R"({"layers": [{"shape": "rect", "gradient": {"from": [0.5, 0.5], "to": [0.5, 0.5],
            "colors": [[1, 1, 1], [0, 0, 0]]}}]})",
         "must differ"},
        {R"({"layers": [{"shape": "rect", "gradient": {"radius": 0, "colors": [[1, 1, 1], [0, 0, 0]]}}]})",
         "above 0"},
        {R"({"file": 3})", "'file' must name a PNG file"},
        {R"({"size": 16, "layers": {}})", "'layers' must be a list"},
    };
    for (const auto& [text, expected] : cases) {
        host::UiBitmap b;
        // A fresh string for each case keeps a message left by an earlier one from satisfying the
        // search.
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
    // The bad entry must cost only itself. The count is asserted because the lookups below throw
    // if a good picture is missing.
    ASSERT_EQ(atlas.pictures.size(), 2u);
    const glm::vec2 size(static_cast<float>(atlas.bitmap.width), static_cast<float>(atlas.bitmap.height));
    auto texel = [&](glm::vec2 uv) {
        const glm::ivec2 p(uv * size);
        return atlas.bitmap.at(p.x, p.y);
    };
    // The middle of a region is well inside the picture, 10 texels from the nearest edge even for
    // the 20-high one, so the colours can be compared exactly, free of edge softening and of
    // neighbours.
    auto centre = [](const host::UiAtlasRegion& r) { return (r.uvMin + r.uvMax) * 0.5f; };
    EXPECT_EQ(texel(centre(atlas.pictures.at("a"))), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(texel(centre(atlas.pictures.at("b"))), glm::vec4(0, 0, 1, 1));
    // Plain rects take their colour from this block, so both of its corners must land on white
    // texels. In particular uvMax has to fall inside the block, not on the texel after it.
    EXPECT_EQ(texel(atlas.white.uvMin), glm::vec4(1.0f));
    EXPECT_EQ(texel(atlas.white.uvMax), glm::vec4(1.0f));
    const glm::vec2 extentB = (atlas.pictures.at("b").uvMax - atlas.pictures.at("b").uvMin) * size;
    EXPECT_EQ(extentB, glm::vec2(300, 20));
}

TEST(UiPictures, ABrokenFileSaysWhereAndDrawsPlainRects) {
    // The capture has to exist before the atlas is built, since the message is logged during the
    // build.
    platform::LogCapture log;
    // The second line starts with two spaces, the quoted key takes columns 3 to 10, and the
    // bracket opens at 13. The brace that cannot follow it is at column 14, the position the log
    // must report.
    const host::UiPictureAtlas atlas = host::buildPictureAtlas("{\"a\": {\"size\": 40,\n  \"layers\": [}}");
    EXPECT_TRUE(atlas.pictures.empty());
    EXPECT_TRUE(log.contains("UI: pictures.json: malformed JSON at line 2, column 14"))
        << log.sink().lines().size();
    EXPECT_GT(atlas.bitmap.width, 0) << "the white block for plain rects is there";
}

TEST(UiPictures, GradientsRunThroughTheirStopsAlongALineOrOutwards) {
    const auto description = nlohmann::json::parse(R"({"size": [100, 50], "layers": [
        {"shape": "rect", "center": [0.5, 0.5], "size": [1, 0.5],
         "gradient": {"from": [0, 0], "to": [1, 0], "colors": [[1, 0, 0], [0, 1, 0], [0, 0, 1]]}},
        {"shape": "rect", "center": [0.5, 0.875], "size": [1, 0.25],
         "gradient": {"center": [0.5, 0.875], "radius": 0.5, "colors": [[1, 1, 1, 1], [1, 1, 1, 0]]}}]})");
    host::UiBitmap b;
    std::string error;
    ASSERT_TRUE(host::rasterisePicture(description, b, error)) << error;
    // A pixel in from the edges, where the shape's edge no longer softens it.
    const glm::vec4 left = b.at(1, 25), middle = b.at(50, 25), right = b.at(98, 25);
    EXPECT_NEAR(left.x, 1.0f, 0.04f);
    EXPECT_NEAR(middle.y, 1.0f, 0.02f) << "the middle stop sits half-way";
    // Red and blue are both nearly gone at the middle stop. Blending straight from the first
    // colour to the last would leave them summing to about 1.
    EXPECT_NEAR(middle.x + middle.z, 0.0f, 0.03f);
    EXPECT_NEAR(right.z, 1.0f, 0.04f);
    // Column 30 is about 0.3 along, which is 0.6 of the way from red at 0 to green at 0.5, so 0.4
    // of the red is left.
    EXPECT_NEAR(b.at(30, 25).x, 0.4f, 0.03f) << "a quarter past the first stop is mixed";
    // Radial: opaque at its centre, fading to nothing at the radius and beyond (clamped).
    EXPECT_NEAR(b.at(50, 43).w, 1.0f, 0.05f);
    // The radius of 0.5 spans 50 pixels along x in this picture. Column 25 is 24.5 pixels from the
    // centre, so opacity has fallen to about 0.51; at column 0 it is about 0.01.
    EXPECT_NEAR(b.at(25, 43).w, 0.5f, 0.05f);
    EXPECT_LT(b.at(0, 43).w, 0.02f);
    EXPECT_EQ(b.at(50, 5).w, 0.0f) << "nothing outside the shapes";
}

// Gives each test a directory of its own under the system's temporary one, named after the test,
// so tests running at the same time in separate processes do not touch each other's files.
class UiPicturesFromFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("skyturn-pictures-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left; removing a directory that does not
        // exist is not an error.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // Binary mode matters because the PNG signature contains line-end bytes that a text stream
    // could translate. The string's full length is written, embedded zeros included, and the
    // temporary stream closes at the end of the statement, so the file is complete before anything
    // reads it.
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    std::filesystem::path dir_;
};

TEST_F(UiPicturesFromFiles, APngLandsInTheAtlasWithItsSizeUprightAndPremultiplied) {
    // 3 × 2 pixels, top row first as PNG stores them: red, green, blue; then half-transparent white,
    // clear, opaque black.
    const std::uint8_t rgba[] = {255, 0,   0,   255, 0, 255, 0, 255, 0, 0, 255, 255,
                                 255, 255, 255, 128, 0, 0,   0, 0,   0, 0, 0,   255};
    // The last argument is the row stride in bytes: 3 pixels of 4 channels.
    ASSERT_TRUE(stbi_write_png((dir_ / "small.png").c_str(), 3, 2, 4, rgba, 3 * 4));
    write("pictures.json", R"({"small": {"file": "small.png"},
        "framed": {"file": "small.png", "layers": [{"shape": "rect", "size": [1, 0.5], "center": [0.5, 0.25],
                   "color": [0, 1, 1, 1]}]}})");
    const host::UiPictureAtlas atlas = host::loadPictureAtlas(dir_ / "pictures.json");
    ASSERT_EQ(atlas.pictures.count("small"), 1u);
    const glm::vec2 size(static_cast<float>(atlas.bitmap.width), static_cast<float>(atlas.bitmap.height));
    const host::UiAtlasRegion& r = atlas.pictures.at("small");
    EXPECT_EQ(glm::round((r.uvMax - r.uvMin) * size), glm::vec2(3, 2));
    // The region's lower-left texel; the offsets below count right and up from it.
    const glm::ivec2 o(glm::round(r.uvMin * size));
    // Row 0 of the atlas region is the picture's bottom row.
    EXPECT_EQ(atlas.bitmap.at(o.x, o.y + 1), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(atlas.bitmap.at(o.x + 2, o.y + 1), glm::vec4(0, 0, 1, 1));
    const glm::vec4 half = atlas.bitmap.at(o.x, o.y);
    // White at alpha 128 is stored as 255 * 128 / 255 = 128, about 0.502 in each colour channel,
    // the same as its alpha.
    EXPECT_NEAR(half.x, 128.0f / 255.0f, 0.005f) << "colour premultiplied by its alpha";
    EXPECT_NEAR(half.w, 128.0f / 255.0f, 0.005f);
    // A fully clear pixel premultiplies to zero in every channel.
    EXPECT_EQ(atlas.bitmap.at(o.x + 1, o.y), glm::vec4(0.0f));
    // Layers paint over the file's pixels: the bottom row turns cyan, the top row stays.
    const host::UiAtlasRegion& f = atlas.pictures.at("framed");
    const glm::ivec2 fo(glm::round(f.uvMin * size));
    // The rect covers the lower half of the height, which is exactly one of the two rows. The
    // middle column was clear at the bottom and green at the top, so cyan here can come only from
    // the layer.
    EXPECT_EQ(atlas.bitmap.at(fo.x + 1, fo.y), glm::vec4(0, 1, 1, 1));
    EXPECT_EQ(atlas.bitmap.at(fo.x + 1, fo.y + 1), glm::vec4(0, 1, 0, 1));
}

TEST_F(UiPicturesFromFiles, ABadOrMissingFileIsRefusedNamingTheFile) {
    write("notpng.png", "GIF89a not a png at all");
    // The explicit length is needed because the bytes contain zeros, at the first of which a plain
    // C string would end. These 16 bytes stop right after the IHDR tag, before the width and
    // height.
    write("cut.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    // A header claiming 4096 × 16 pixels: refused on its size, before any pixel is read.
    write("huge.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x10\0\0\0\0\x10\x08\x06\0\0\0", 29));
    // The last case pairs a damaged file with a 'size' and must report the 'size', so that
    // conflict has to be found before the damage is reported.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"file": "missing.png"})", "cannot read"},
        {R"({"file": "notpng.png"})", "is not a PNG file"},
        {R"({"file": "cut.png"})", "is a damaged PNG"},
        {R"({"file": "huge.png"})", "4096x16 pixels; at most 2040"},
        {R"({"file": "cut.png", "size": 16})", "drop 'size'"},
    };
    for (const auto& [text, expected] : cases) {
        host::UiBitmap b;
        std::string error;
        // The directory argument is what relative 'file' names are resolved against.
        EXPECT_FALSE(host::rasterisePicture(nlohmann::json::parse(text), b, error, dir_)) << text;
        EXPECT_NE(error.find(expected), std::string::npos) << text << " gave: " << error;
        const std::string file = nlohmann::json::parse(text)["file"];
        // The complaint about 'size' concerns the description rather than the file's contents, so
        // it alone need not give the path.
        if (std::string(expected) != "drop 'size'") {
            EXPECT_NE(error.find((dir_ / file).string()), std::string::npos) << "names the file: " << error;
        }
    }
    // In the atlas the bad one is left out and the good ones stay.
    write("pictures.json", R"({"bad": {"file": "notpng.png"}, "good": {"size": 8, "layers": []}})");
    const host::UiPictureAtlas atlas = host::loadPictureAtlas(dir_ / "pictures.json");
    EXPECT_EQ(atlas.pictures.count("bad"), 0u);
    EXPECT_EQ(atlas.pictures.count("good"), 1u);
}

TEST(UiPictures, SmallPicturesFillTheRowsBesideTallOnesAndNoneOverlap) {
    // Two wide tall pages leave room beside each for small badges; the atlas stays two pages high.
    std::string json =
        R"({"page1": {"size": [1440, 810], "layers": []}, "page2": {"size": [1440, 810], "layers": []})";
    for (int i = 0; i < 4; ++i)
        json += ", \"badge" + std::to_string(i) + R"(": {"size": 256, "layers": []})";
    json += R"(, "widest": {"size": [2040, 10], "layers": []}})";
    const host::UiPictureAtlas atlas = host::buildPictureAtlas(json);
    // Two pages, four badges and the widest strip. A picture dropped for lack of room would
    // otherwise make the height check easier to pass.
    ASSERT_EQ(atlas.pictures.size(), 7u);
    const glm::vec2 size(static_cast<float>(atlas.bitmap.width), static_cast<float>(atlas.bitmap.height));
    // Allows two page rows and the strip, each with 8 texels of spacing, plus up to 3 for rounding
    // the height to a multiple of 4: 1657 in all. Badges in a row of their own would add more than
    // 256 and break the limit.
    EXPECT_LE(atlas.bitmap.height, 2 * (810 + 8) + (10 + 8) + 3) << "badges sit beside the pages";
    std::vector<std::pair<glm::vec2, glm::vec2>> boxes;
    for (const auto& [id, r] : atlas.pictures) {
        const glm::vec2 lo = r.uvMin * size, hi = r.uvMax * size;
        EXPECT_GE(lo.x, 0.0f) << id;
        EXPECT_LE(hi.x, size.x) << id;
        EXPECT_LE(hi.y, size.y) << id;
        // Two boxes are apart if they are separated along at least one axis; touching edges count
        // as apart. Comparing only with the boxes stored so far checks each pair once, and storing
        // the current box afterwards keeps it from being compared with itself.
        for (const auto& [olo, ohi] : boxes)
            EXPECT_TRUE(hi.x <= olo.x || ohi.x <= lo.x || hi.y <= olo.y || ohi.y <= lo.y)
                << id << " overlaps";
        boxes.emplace_back(lo, hi);
    }
    EXPECT_EQ(atlas.bitmap.height % 4, 0);
}

} // namespace

#endif // SKYTURN_HAVE_DESKTOP
