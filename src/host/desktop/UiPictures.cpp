/*
 * Turns JSON picture descriptions into premultiplied RGBA bitmaps and packs them into one atlas
 * texture. loadPictureAtlas reads the text, buildPictureAtlas hands each entry to
 * rasterisePicture, and that either decodes a PNG or starts from a transparent bitmap before
 * painting the layers in list order. A layer pairs a signed distance function, which gives
 * coverage, with a paint function, which gives colour. Bitmaps hold their bottom row first, so y
 * points up throughout. Errors in a description travel as exceptions up to rasterisePicture, so
 * one bad picture is logged and left out while the others still load.
 */
#include "host/desktop/UiPictures.h"

#include "platform/Printable.h"
#include "platform/content/JsonDocument.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <numbers>
#include <spdlog/spdlog.h>
#include <sstream>
#include <stb_image.h>

namespace host {

namespace {

constexpr int kDefaultSize = 128; // pixels, when a description gives no size
constexpr int kAtlasWidth = 2048; // pixels; rows are added as pictures need them
constexpr int kPadding = 4;       // pixels of transparent border: filtering and mipmaps stay inside
constexpr int kMaxSize = kAtlasWidth - 2 * kPadding; // pixels: a picture and its border fill a row
constexpr int kWhiteBlock = 4;                       // pixels square of opaque white for plain rects

// Signed distance from a point to a shape, in unit-square units: negative inside.
using Distance = std::function<float(glm::vec2)>;

// A shape and the box that holds it: painting visits only the pixels near the box, so a picture of
// hundreds of small layers rasterises in a fraction of the time.
struct Shape {
    Distance distance;
    // The box of the bare shape; paintLayer widens it for grow and outline. A box that is too
    // small would cut the shape off.
    glm::vec2 lo, hi;
};

// The box starts inside out, so the first point sets both corners.
Shape boxed(Distance d, const std::vector<glm::vec2>& points) {
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (glm::vec2 p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {std::move(d), lo, hi};
}

float circleDistance(glm::vec2 p, glm::vec2 centre, float radius) {
    return glm::length(p - centre) - radius;
}

// Clamping the projection to the segment gives round ends: from (0, 0) to (1, 0) with width 0.2,
// the point (1.5, 0) projects to h = 1 and lies 0.5 - 0.1 = 0.4 away. When both ends coincide h
// stays 0 and the shape is a circle.
float segmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b, float width) {
    const glm::vec2 pa = p - a, ba = b - a;
    const float len2 = glm::dot(ba, ba);
    const float h = len2 > 0.0f ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(pa - ba * h) - width * 0.5f;
}

// The radius is capped at half the shorter side: size (1, 0.4) with radius 0.3 uses 0.2. q is then
// measured from the inner rect left after taking the radius off; its positive part gives the
// distance outside that rect, its larger component the depth inside.
float roundedRectDistance(glm::vec2 p, glm::vec2 centre, glm::vec2 size, float radius) {
    const glm::vec2 half = size * 0.5f;
    radius = std::min(radius, std::min(half.x, half.y));
    const glm::vec2 q = glm::abs(p - centre) - (half - glm::vec2(radius));
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Exact distance to a closed polygon (any winding, may be concave).
float polygonDistance(glm::vec2 p, const std::vector<glm::vec2>& v) {
    if (v.size() < 3)
        return 1e9f;
    // Squared distances are compared all through the loop, so a single square root at the end is
    // enough.
    float d = glm::dot(p - v[0], p - v[0]);
    float sign = 1.0f;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const glm::vec2 e = v[j] - v[i], w = p - v[i];
        const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // Counts the edges that span the point's height and lie to one side of it; each flips the
        // sign, so an odd count ends negative, meaning inside. One comparison includes equality
        // and the other does not, so a vertex exactly at the point's height is not counted for
        // both of its edges.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
            sign = -sign;
    }
    return sign * std::sqrt(d);
}

// Direction of an angle in degrees clockwise from straight up (how a dial reads).
glm::vec2 clockDirection(float degrees) {
    // Sine goes to x and cosine to y, so 0 degrees is (0, 1), straight up, and 90 is (1, 0), to
    // the right.
    const float r = degrees * std::numbers::pi_v<float> / 180.0f;
    return {std::sin(r), std::cos(r)};
}

// Reading helpers: each throws std::runtime_error naming the key, caught once per picture.
struct Reader {
    // A reference into the parsed document, which must outlive the reader. Shapes and paints
    // therefore copy what they read.
    const nlohmann::json& j;

    // Also false when the value is not an object, so a layer that is a bare number fails with a
    // message about its missing shape. Check this before indexing j: a const JSON object must not
    // be indexed with an absent key.
    bool has(const char* key) const { return j.contains(key); }
    // Only an absent key takes the fallback; a present value of the wrong type is an error, so
    // typing mistakes are reported.
    float number(const char* key, float fallback) const {
        if (!j.contains(key))
            return fallback;
        if (!j[key].is_number())
            throw std::runtime_error(std::string("'") + key + "' must be a number");
        return j[key].get<float>();
    }
    // The 0 passed on is never returned, because an absent key has already thrown.
    float required(const char* key) const {
        if (!j.contains(key))
            throw std::runtime_error(std::string("missing '") + key + "'");
        return number(key, 0.0f);
    }
    static glm::vec2 toVec2(const nlohmann::json& v, const std::string& what) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            throw std::runtime_error(what + " must be [x, y]");
        return {v[0].get<float>(), v[1].get<float>()};
    }
    glm::vec2 vec2(const char* key, glm::vec2 fallback) const {
        return j.contains(key) ? toVec2(j[key], std::string("'") + key + "'") : fallback;
    }
    static glm::vec4 toColour(const nlohmann::json& c, const std::string& what) {
        if (!c.is_array() || (c.size() != 3 && c.size() != 4))
            throw std::runtime_error(what + " must be [r, g, b] or [r, g, b, a]");
        // Starts at 1 so that three entries give an opaque colour. Components are clamped to 0..1:
        // [2, 0.5, 0] becomes (1, 0.5, 0, 1).
        glm::vec4 out(1.0f);
        for (std::size_t i = 0; i < c.size(); ++i) {
            if (!c[i].is_number())
                throw std::runtime_error(what + " must hold numbers");
            out[static_cast<int>(i)] = std::clamp(c[i].get<float>(), 0.0f, 1.0f);
        }
        return out;
    }
    glm::vec4 colour() const {
        return j.contains("color") ? toColour(j["color"], "'color'") : glm::vec4(1.0f);
    }
    std::vector<glm::vec2> points(const char* key) const {
        if (!j.contains(key) || !j[key].is_array() || j[key].size() < 3)
            throw std::runtime_error(std::string("'") + key + "' must list at least 3 points");
        std::vector<glm::vec2> out;
        for (const auto& p : j[key])
            out.push_back(toVec2(p, std::string("a point of '") + key + "'"));
        return out;
    }
};

// Alternates outer and inner corners, 180 / points degrees apart: 5 points give 10 corners, one
// every 36 degrees, with the first outer one at the given angle.
std::vector<glm::vec2> starPoints(glm::vec2 centre, int points, float outer, float inner, float angle) {
    std::vector<glm::vec2> out;
    for (int i = 0; i < points * 2; ++i) {
        const float a = angle + 180.0f * static_cast<float>(i) / static_cast<float>(points);
        out.push_back(centre + clockDirection(a) * (i % 2 == 0 ? outer : inner));
    }
    return out;
}

Shape wheelShape(const Reader& r) {
    const glm::vec2 centre = r.vec2("center", glm::vec2(0.5f));
    if (!r.has("rim") || !r.j["rim"].is_object())
        throw std::runtime_error("'rim' must be {\"radius\": r, \"width\": w}");
    const Reader rim{r.j["rim"]};
    const float rimRadius = rim.required("radius"), rimWidth = rim.required("width");
    // Hub and spokes scale with the rim unless given: a rim of radius 0.4 and width 0.1 gets a hub
    // of 0.1 and spokes 0.08 wide.
    const float hub = r.number("hub", rimRadius * 0.25f);
    const float spokeWidth = r.number("spokeWidth", rimWidth * 0.8f);
    std::vector<float> angles; // degrees clockwise from up
    // Explicit angles win; "spokes" and "angle" are then not read.
    if (r.has("spokeAngles")) {
        for (const auto& a : r.j["spokeAngles"]) {
            if (!a.is_number())
                throw std::runtime_error("'spokeAngles' must hold numbers");
            angles.push_back(a.get<float>());
        }
    } else {
        // A fraction is cut off, and 0 or less gives no spokes. Otherwise they are spread evenly:
        // 4 spokes starting at 45 stand at 45, 135, 225 and 315 degrees.
        const int spokes = static_cast<int>(r.number("spokes", 3));
        const float first = r.number("angle", 0.0f);
        for (int i = 0; i < spokes; ++i)
            angles.push_back(first +
                             360.0f * static_cast<float>(i) / static_cast<float>(std::max(spokes, 1)));
    }
    std::vector<glm::vec2> ends;
    for (float a : angles)
        ends.push_back(centre + clockDirection(a) * rimRadius);
    // Reaches the rim's outer edge or the hub's, whichever is farther: 0.4 + 0.05 = 0.45 for the
    // rim above with its default hub.
    const float reach = std::max(rimRadius + rimWidth * 0.5f, hub);
    // The smallest distance among the parts is their union, so rim, hub and spokes paint as one
    // shape and a translucent colour does not double where they overlap. Everything is captured by
    // value because the function outlives the reader.
    return {[=](glm::vec2 p) {
                float d = std::abs(glm::length(p - centre) - rimRadius) - rimWidth * 0.5f;
                d = std::min(d, circleDistance(p, centre, hub));
                for (glm::vec2 e : ends)
                    d = std::min(d, segmentDistance(p, centre, e, spokeWidth));
                return d;
            },
            centre - reach, centre + reach};
}

// Picks the distance function named by "shape" and pairs it with its box. An unknown name throws,
// which drops the whole picture and not just this layer.
Shape layerShape(const Reader& r) {
    if (!r.has("shape") || !r.j["shape"].is_string())
        throw std::runtime_error("a layer needs a \"shape\"");
    const std::string shape = r.j["shape"].get<std::string>();
    if (shape == "circle") {
        const glm::vec2 c = r.vec2("center", glm::vec2(0.5f));
        const float radius = r.required("radius");
        return {[=](glm::vec2 p) { return circleDistance(p, c, radius); }, c - radius, c + radius};
    }
    if (shape == "rect") {
        const glm::vec2 c = r.vec2("center", glm::vec2(0.5f)), size = r.vec2("size", glm::vec2(1.0f));
        const float radius = r.number("radius", 0.0f);
        // The corner radius does not enter the box, since rounding only removes area.
        return {[=](glm::vec2 p) { return roundedRectDistance(p, c, size, radius); }, c - size * 0.5f,
                c + size * 0.5f};
    }
    if (shape == "line") {
        const glm::vec2 a = r.vec2("from", glm::vec2(0.0f)), b = r.vec2("to", glm::vec2(1.0f));
        const float width = r.required("width");
        const float half = width * 0.5f;
        // The box grows by half the width on every side to hold the line's thickness and its round
        // ends.
        return {[=](glm::vec2 p) { return segmentDistance(p, a, b, width); }, glm::min(a, b) - half,
                glm::max(a, b) + half};
    }
    if (shape == "polygon") {
        const std::vector<glm::vec2> points = r.points("points");
        return boxed([=](glm::vec2 p) { return polygonDistance(p, points); }, points);
    }
    if (shape == "star") {
        // At least 2 points means at least 4 corners, enough for polygonDistance, which treats
        // fewer than 3 as nothing to draw.
        const std::vector<glm::vec2> points = starPoints(
            r.vec2("center", glm::vec2(0.5f)), std::max(2, static_cast<int>(r.number("points", 5))),
            r.required("outer"), r.required("inner"), r.number("angle", 0.0f));
        return boxed([=](glm::vec2 p) { return polygonDistance(p, points); }, points);
    }
    if (shape == "wheel")
        return wheelShape(r);
    throw std::runtime_error("unknown shape '" + shape + "'");
}

// A layer's colour at a point: its "color", or a "gradient" through evenly spaced colour stops,
// either along a line ("from" → "to") or outwards from a "center" to a "radius".
using Paint = std::function<glm::vec4(glm::vec2)>;

// A "gradient" takes precedence over "color". The geometry is checked here, once per layer, so the
// returned function can divide by the radius or squared length without testing for zero at each
// pixel.
Paint layerPaint(const Reader& r) {
    if (!r.has("gradient")) {
        const glm::vec4 colour = r.colour();
        return [=](glm::vec2) { return colour; };
    }
    if (!r.j["gradient"].is_object())
        throw std::runtime_error("'gradient' must be an object");
    const Reader g{r.j["gradient"]};
    if (!g.has("colors") || !g.j["colors"].is_array() || g.j["colors"].size() < 2)
        throw std::runtime_error("'gradient' needs at least 2 'colors'");
    std::vector<glm::vec4> stops;
    for (const auto& c : g.j["colors"])
        stops.push_back(Reader::toColour(c, "a colour of 'gradient'"));
    // Where along the gradient a point lies, 0 at the first stop and 1 at the last.
    std::function<float(glm::vec2)> along;
    if (g.has("radius")) {
        const glm::vec2 centre = g.vec2("center", glm::vec2(0.5f));
        const float radius = g.required("radius");
        if (radius <= 0.0f)
            throw std::runtime_error("'gradient' radius must be above 0");
        along = [=](glm::vec2 p) { return glm::length(p - centre) / radius; };
    } else {
        if (!g.has("from") || !g.has("to"))
            throw std::runtime_error("'gradient' needs 'from' and 'to', or 'radius'");
        const glm::vec2 a = g.vec2("from", glm::vec2(0.0f)), b = g.vec2("to", glm::vec2(0.0f));
        const glm::vec2 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        if (len2 <= 0.0f)
            throw std::runtime_error("'gradient' 'from' and 'to' must differ");
        // Projects the point onto the line: 0 at "from", 1 at "to", and beyond that range past
        // either end, which the caller's clamp turns into the end colours.
        along = [=](glm::vec2 p) { return glm::dot(p - a, ab) / len2; };
    }
    return [stops = std::move(stops), along = std::move(along)](glm::vec2 p) {
        // Scales the position to stop indices: with 3 stops, 0.75 becomes 1.5, halfway between
        // stops 1 and 2.
        const float t = std::clamp(along(p), 0.0f, 1.0f) * static_cast<float>(stops.size() - 1);
        // At the very end t equals the last index, so i is held one lower to keep i + 1 in range;
        // the mix factor is then 1 and yields the last stop.
        const std::size_t i = std::min(static_cast<std::size_t>(t), stops.size() - 2);
        return glm::mix(stops[i], stops[i + 1], t - static_cast<float>(i));
    };
}

// Blends one layer over what the bitmap already holds. Layer coordinates run 0..1 across the width
// and the height separately, so positions stretch with a picture that is not square.
void paintLayer(const Reader& r, UiBitmap& out) {
    const Shape shape = layerShape(r);
    const Paint paint = layerPaint(r);
    const float grow = r.number("grow", 0.0f);
    const float outline = r.number("outline", 0.0f); // width; 0 fills the shape
    const glm::vec2 pixelsPerUnit(static_cast<float>(out.width), static_cast<float>(out.height));
    // The shorter side sets the scale: a 256x128 picture counts 128 pixels to a unit of distance.
    const float aa = std::min(pixelsPerUnit.x, pixelsPerUnit.y); // distance units to pixels
    // Pixels farther out than the grown box, the outline's half width and one pixel stay as they are.
    const float margin = std::max(grow, 0.0f) + outline * 0.5f + 1.0f / aa;
    // Clamping to the bitmap keeps the loops in bounds when a layer lies partly or wholly outside
    // the picture.
    const glm::ivec2 lo = glm::clamp(glm::ivec2(glm::floor((shape.lo - margin) * pixelsPerUnit)),
                                     glm::ivec2(0), glm::ivec2(out.width, out.height));
    const glm::ivec2 hi = glm::clamp(glm::ivec2(glm::ceil((shape.hi + margin) * pixelsPerUnit)),
                                     glm::ivec2(0), glm::ivec2(out.width, out.height));
    for (int y = lo.y; y < hi.y; ++y)
        for (int x = lo.x; x < hi.x; ++x) {
            // Samples at the pixel's centre, hence the added half.
            const glm::vec2 p =
                (glm::vec2(static_cast<float>(x), static_cast<float>(y)) + 0.5f) / pixelsPerUnit;
            // Subtracting grow moves the edge outwards, or inwards when it is negative.
            float d = shape.distance(p) - grow;
            // Turns the shape into a band centred on its edge, half the outline's width to each
            // side. This follows grow, so the band sits on the grown edge.
            if (outline > 0.0f)
                d = std::abs(d) - outline * 0.5f;
            // Antialiases over one pixel: a centre exactly on the edge gets 0.5, half a pixel
            // inside gets 1, half a pixel outside gets 0.
            const float cover = std::clamp(0.5f - d * aa, 0.0f, 1.0f);
            if (cover <= 0.0f)
                continue;
            // "Over" in premultiplied alpha.
            const glm::vec4 colour = paint(p);
            const float a = colour.w * cover;
            std::uint8_t* px = &out.rgba[(static_cast<std::size_t>(y) * out.width + x) * 4];
            for (int i = 0; i < 4; ++i) {
                // Colour channels are multiplied by alpha here, as the stored ones already are.
                // Half-covered opaque white over opaque black gives 0.5 + 0 * 0.5, stored as 128,
                // while alpha stays 0.5 + 1 * 0.5 = 1.
                const float src = i < 3 ? colour[i] * a : a;
                const float dst = px[i] / 255.0f;
                px[i] = static_cast<std::uint8_t>(
                    std::lround(std::clamp(src + dst * (1.0f - a), 0.0f, 1.0f) * 255));
            }
        }
}

// A PNG file as a premultiplied bitmap, bottom row first.
UiBitmap decodePng(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
    // Checked by hand because stb_image also reads other formats. A file shorter than 8 bytes
    // compares unequal and is refused as well.
    if (bytes.compare(0, 8, kSignature, 8) != 0)
        throw std::runtime_error(file.string() + " is not a PNG file");
    // stb_image takes the length as an int, so the cast below must not overflow.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw std::runtime_error(file.string() + " is too large");
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    // The header first: a picture too large for the atlas is refused before it is decoded.
    if (stbi_info_from_memory(data, size, &width, &height, &channels) &&
        (width > kMaxSize || height > kMaxSize))
        throw std::runtime_error(file.string() + " is " + std::to_string(width) + "x" +
                                 std::to_string(height) + " pixels; at most " + std::to_string(kMaxSize) +
                                 " fit the atlas");
    // The 4 asks for RGBA whatever the file holds, which the fixed four-byte steps below rely on.
    // The pointer frees the pixels on every way out.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(data, size, &width, &height, &channels, 4), stbi_image_free);
    if (!pixels)
        throw std::runtime_error(file.string() + " is a damaged PNG (" + stbi_failure_reason() + ")");
    UiBitmap out;
    out.width = width;
    out.height = height;
    out.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        // stb_image delivers the top row first, so rows are read from the last one up.
        const stbi_uc* src = pixels.get() + static_cast<std::size_t>(height - 1 - y) * width * 4;
        std::uint8_t* dst = &out.rgba[static_cast<std::size_t>(y) * width * 4];
        for (int x = 0; x < width * 4; x += 4) {
            const int a = src[x + 3];
            // Adding 127 rounds to the nearest value: 101 at alpha 128 is 50.7 and becomes 51,
            // where plain division would give 50.
            for (int i = 0; i < 3; ++i)
                dst[x + i] = static_cast<std::uint8_t>((src[x + i] * a + 127) / 255);
            dst[x + 3] = static_cast<std::uint8_t>(a);
        }
    }
    return out;
}

// Copies rows without blending or clipping, so the source must fit at (x0, y0).
void blit(const UiBitmap& src, UiBitmap& dst, int x0, int y0) {
    for (int y = 0; y < src.height; ++y)
        std::copy_n(&src.rgba[static_cast<std::size_t>(y) * src.width * 4], src.width * 4,
                    &dst.rgba[(static_cast<std::size_t>(y0 + y) * dst.width + x0) * 4]);
}

} // namespace

// Gives the stored premultiplied values scaled to 0..1, with y counted from the bottom. There is
// no range check: x and y must lie inside the bitmap.
glm::vec4 UiBitmap::at(int x, int y) const {
    const std::uint8_t* px = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return glm::vec4(px[0], px[1], px[2], px[3]) / 255.0f;
}

// Works on a local bitmap and moves it to `out` only at the end, so a failure part-way leaves
// `out` as it was and sets only `error`.
bool rasterisePicture(const nlohmann::json& description, UiBitmap& out, std::string& error,
                      const std::filesystem::path& folder) {
    try {
        if (!description.is_object())
            throw std::runtime_error("a picture must be an object");
        const Reader r{description};
        UiBitmap bitmap;
        if (r.has("file")) {
            if (!description["file"].is_string() || description["file"].get<std::string>().empty())
                throw std::runtime_error("'file' must name a PNG file");
            if (r.has("size"))
                throw std::runtime_error("a picture from a file takes the file's size; drop 'size'");
            bitmap = decodePng(folder / description["file"].get<std::string>());
        } else {
            glm::ivec2 size(kDefaultSize);
            // A single number means a square, 64 giving 64x64; a pair gives width and height, with
            // fractions cut off.
            if (r.has("size"))
                size = description["size"].is_number() ? glm::ivec2(static_cast<int>(r.number("size", 0)))
                                                       : glm::ivec2(r.vec2("size", glm::vec2(0.0f)));
            if (size.x < 1 || size.y < 1 || size.x > kMaxSize || size.y > kMaxSize)
                throw std::runtime_error("'size' must be 1.." + std::to_string(kMaxSize) + " pixels");
            if (!r.has("layers"))
                throw std::runtime_error("missing 'layers'");
            bitmap.width = size.x;
            bitmap.height = size.y;
            // All zero is transparent in premultiplied alpha, so areas that no layer covers stay
            // see-through.
            bitmap.rgba.assign(static_cast<std::size_t>(size.x) * size.y * 4, 0);
        }
        if (r.has("layers") && !description["layers"].is_array())
            throw std::runtime_error("'layers' must be a list");
        // Layers are optional for a picture from a file, where they are painted on top of the
        // decoded image.
        if (r.has("layers"))
            for (const auto& layer : description["layers"])
                paintLayer(Reader{layer}, bitmap);
        out = std::move(bitmap);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

// Text that does not parse still yields a valid atlas, holding just the white block.
UiPictureAtlas buildPictureAtlas(const std::string& jsonText, const std::filesystem::path& folder) {
    // The packing below keeps pointers to these entries, so the map must not change once they are
    // collected. Its order by id, with the stable sort, makes the layout the same for the same
    // input.
    std::map<std::string, UiBitmap> pictures;
    platform::JsonDocument doc;
    std::string parseError;
    constexpr std::size_t kMessageBytes = 500;
    if (!platform::parseJson(jsonText, doc, parseError))
        spdlog::error("UI: pictures.json: {}; pictures draw as plain rects",
                      platform::printable(parseError, kMessageBytes));
    else if (!doc.root.is_object())
        spdlog::error(
            "UI: pictures.json: expected a JSON object of pictures by id at line 1; pictures draw as "
            "plain rects");
    else
        for (const auto& [id, description] : doc.root.items()) {
            UiBitmap bitmap;
            std::string error;
            if (rasterisePicture(description, bitmap, error, folder))
                pictures.emplace(id, std::move(bitmap));
            else
                spdlog::error("UI: picture '{}': {}", platform::printable(id),
                              platform::printable(error, kMessageBytes));
        }

    // Shelf packing, tallest first: each picture goes on the first shelf with room left in its row
    // (small ones fill the space beside the story pages), else on a new shelf.
    std::vector<const std::pair<const std::string, UiBitmap>*> order;
    for (const auto& entry : pictures)
        order.push_back(&entry);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto* a, const auto* b) { return a->second.height > b->second.height; });
    // x and y are where the bitmap itself starts, inside its border.
    struct Placed {
        const std::string* id;
        const UiBitmap* bitmap;
        int x, y;
    };
    // x is the next free column on the shelf.
    struct Shelf {
        int y, height, x;
    };
    std::vector<Placed> placed;
    // The first shelf opens with the white block already in place: 4 pixels plus two borders of 4
    // make 12 by 12.
    std::vector<Shelf> shelves{{0, kWhiteBlock + 2 * kPadding, kWhiteBlock + 2 * kPadding}};
    for (const auto* entry : order) {
        // The border counts on both sides, so a 128 pixel picture takes 136. The size limit keeps
        // w within the atlas width, so an empty shelf can hold any picture.
        const int w = entry->second.width + 2 * kPadding, h = entry->second.height + 2 * kPadding;
        auto shelf = std::find_if(shelves.begin(), shelves.end(),
                                  [&](const Shelf& s) { return s.x + w <= kAtlasWidth && h <= s.height; });
        if (shelf == shelves.end()) {
            // The first shelf holds only the white block: the tallest picture makes it its own height.
            if (placed.empty() && shelves.front().x + w <= kAtlasWidth) {
                // Raising this shelf is possible only while nothing is placed and no shelf lies
                // above it; later it would run into the next one.
                shelves.front().height = std::max(shelves.front().height, h);
            } else {
                // Stacks on top of the last shelf. Since pictures come tallest first, no later one
                // is too high for it.
                shelves.push_back({shelves.back().y + shelves.back().height, h, 0});
            }
            // In both cases the shelf to use is the last; it is looked up again because push_back
            // may have moved the elements.
            shelf = std::prev(shelves.end());
        }
        placed.push_back({&entry->first, &entry->second, shelf->x + kPadding, shelf->y + kPadding});
        shelf->x += w;
    }
    // Rows in multiples of 4 keep every row aligned; GL 3.3 textures need no power of two.
    const int height = (shelves.back().y + shelves.back().height + 3) / 4 * 4;

    UiPictureAtlas atlas;
    atlas.bitmap.width = kAtlasWidth;
    atlas.bitmap.height = height;
    atlas.bitmap.rgba.assign(static_cast<std::size_t>(kAtlasWidth) * height * 4, 0);
    const glm::vec2 texel(1.0f / static_cast<float>(kAtlasWidth), 1.0f / static_cast<float>(height));
    UiBitmap white;
    white.width = white.height = kWhiteBlock;
    white.rgba.assign(kWhiteBlock * kWhiteBlock * 4, 255);
    blit(white, atlas.bitmap, kPadding, kPadding);
    // Sample the block's middle so filtering never reaches its transparent border.
    atlas.white = {glm::vec2(kPadding + 1.5f) * texel, glm::vec2(kPadding + kWhiteBlock - 1.5f) * texel};
    for (const Placed& p : placed) {
        blit(*p.bitmap, atlas.bitmap, p.x, p.y);
        // The coordinates follow the picture's own outer edges and leave out the border.
        atlas.pictures[*p.id] = {glm::vec2(p.x, p.y) * texel,
                                 glm::vec2(p.x + p.bitmap->width, p.y + p.bitmap->height) * texel};
    }
    return atlas;
}

// Always returns a usable atlas, even when the file cannot be read. PNG names in the descriptions
// are resolved against the folder that holds this file.
UiPictureAtlas loadPictureAtlas(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        spdlog::error("UI: cannot read {}; pictures draw as plain rects", file.string());
        return buildPictureAtlas("{}", {});
    }
    std::ostringstream text;
    text << in.rdbuf();
    return buildPictureAtlas(text.str(), file.parent_path());
}

} // namespace host
