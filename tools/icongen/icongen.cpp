// Draws the game's icon: a propeller plane seen from above, climbing through a turn, on a sky-blue
// tile. The same shapes are written as SVG and rasterised (4x4 samples per pixel) into PNGs.

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Channels run from 0 to 1, and r, g and b are not multiplied by a; rasterise does that itself
// while blending.
struct Colour {
    double r, g, b, a;
};

struct Point {
    double x, y;
};

// One filled shape on a 256 x 256 canvas. Kinds: a polygon, a rounded square, an ellipse, or a ring
// arc (centre, radii, angles in degrees, 0 pointing right, growing clockwise on screen).
struct Shape {
    // The kind decides which of the fields below are read. Their order matters, since icon() fills
    // them by position.
    enum Kind { Polygon, RoundRect, Ellipse, Arc } kind;
    Colour colour;
    std::vector<Point> points;                     // Polygon
    double x = 0, y = 0, w = 0, h = 0, radius = 0; // RoundRect; Ellipse uses x, y as centre, w, h as radii
    double inner = 0, outer = 0, from = 0, to = 0; // Arc, centre x, y
};

// The plane, pointing up and a little right, drawn about its centre and turned by `turn` degrees.
std::vector<Point> turned(std::vector<Point> pts, double turn) {
    // The pivot (128, 132) is also the centre of the trail's arc. As y grows downwards, a positive
    // turn is clockwise on screen: at 20 degrees the nose (128, 46) has dx 0 and dy -86 and lands
    // near (157.4, 51.2).
    const double a = turn * kPi / 180, c = std::cos(a), s = std::sin(a);
    for (Point& p : pts) {
        const double dx = p.x - 128, dy = p.y - 132;
        p = {128 + dx * c - dy * s, 132 + dx * s + dy * c};
    }
    return pts;
}

// The list is in painting order, later shapes covering earlier ones, so the glass must come after
// the body it lies on.
std::vector<Shape> icon() {
    const Colour sky{0.20, 0.45, 0.76, 1}, trail{1, 1, 1, 0.85}, plane{0.95, 0.64, 0.23, 1},
        dark{0.36, 0.25, 0.12, 1}, glass{0.75, 0.88, 1, 1};
    const double turn = 20;
    std::vector<Shape> s;
    s.push_back({Shape::RoundRect, sky, {}, 12, 12, 232, 232, 44});
    // The three zeros skip w, h and radius. The band lies between radii 86 and 100 and runs from
    // 110 to 250 degrees, round the left side of the tile.
    s.push_back({Shape::Arc, trail, {}, 128, 132, 0, 0, 0, 86, 100, 110, 250});
    s.push_back({Shape::Polygon, plane, turned({{36, 118}, {220, 118}, {212, 142}, {44, 142}}, turn)});
    s.push_back({Shape::Polygon, plane, turned({{86, 196}, {170, 196}, {164, 214}, {92, 214}}, turn)});
    s.push_back(
        {Shape::Polygon, plane,
         turned({{128, 46}, {142, 62}, {144, 110}, {138, 200}, {128, 222}, {118, 200}, {112, 110}, {114, 62}},
                turn)});
    s.push_back(
        {Shape::Polygon, glass, turned({{128, 84}, {136, 96}, {134, 114}, {122, 114}, {120, 96}}, turn)});
    s.push_back({Shape::Polygon, dark, turned({{98, 40}, {158, 40}, {158, 47}, {98, 47}}, turn)});
    return s;
}

// Takes a point in canvas units, whatever the size of the picture being drawn.
bool inside(const Shape& s, double px, double py) {
    switch (s.kind) {
    case Shape::Polygon: {
        bool in = false;
        // Counts the edges to the right of the point; an odd number means inside. j trails i by
        // one and starts at the last point, so the closing edge is tested too.
        for (std::size_t i = 0, j = s.points.size() - 1; i < s.points.size(); j = i++) {
            const Point a = s.points[i], b = s.points[j];
            // The first test passes only when the edge's ends lie on different sides of the row,
            // so b.y - a.y is never zero in the division and level edges are skipped.
            if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x)
                in = !in;
        }
        return in;
    }
    case Shape::RoundRect: {
        // Moves the point to the nearest spot in the rectangle of corner centres, then compares
        // the distance with the radius. On the tile that rectangle runs from 56 to 200: (100, 20)
        // is 36 away and inside, (14, 14) is about 59 away and outside. Both w and h must be at
        // least twice the radius, as clamp needs its bounds in order.
        const double cx = std::clamp(px, s.x + s.radius, s.x + s.w - s.radius);
        const double cy = std::clamp(py, s.y + s.radius, s.y + s.h - s.radius);
        return std::hypot(px - cx, py - cy) <= s.radius;
    }
    case Shape::Ellipse:
        return std::pow((px - s.x) / s.w, 2) + std::pow((py - s.y) / s.h, 2) <= 1;
    case Shape::Arc: {
        const double d = std::hypot(px - s.x, py - s.y);
        double angle = std::atan2(py - s.y, px - s.x) * 180 / kPi;
        // atan2 gives -180 to 180, so straight up comes out as -90 and becomes 270. An arc must
        // therefore have from below to within 0 to 360 and cannot cross 0.
        if (angle < 0)
            angle += 360;
        return d >= s.inner && d <= s.outer && angle >= s.from && angle <= s.to;
    }
    }
    return false;
}

// Returns RGBA bytes row by row from the top, with colour not multiplied by alpha.
std::vector<unsigned char> rasterise(const std::vector<Shape>& shapes, int size) {
    std::vector<unsigned char> rgba(static_cast<std::size_t>(size) * size * 4);
    const int n = 4;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx) {
                    // Samples sit at the centres of a 4 x 4 grid in the pixel, scaled to the
                    // canvas. At size 16 a pixel spans 16 units, so the first one is sampled at 2,
                    // 6, 10 and 14.
                    const double px = (x + (sx + 0.5) / n) * 256.0 / size,
                                 py = (y + (sy + 0.5) / n) * 256.0 / size;
                    double cr = 0, cg = 0, cb = 0, ca = 0; // premultiplied "over"
                    for (const Shape& s : shapes)
                        if (inside(s, px, py)) {
                            const Colour& c = s.colour;
                            // The trail's red over the sky gives 1 * 0.85 + 0.20 * 0.15 = 0.88.
                            cr = c.r * c.a + cr * (1 - c.a);
                            cg = c.g * c.a + cg * (1 - c.a);
                            cb = c.b * c.a + cb * (1 - c.a);
                            ca = c.a + ca * (1 - c.a);
                        }
                    r += cr, g += cg, b += cb, a += ca;
                }
            const double k = 1.0 / (n * n);
            unsigned char* p = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            const double alpha = a * k;
            const auto byte = [](double v) {
                return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
            };
            // Divides the alpha back out, because PNG stores plain colour; without it the edges
            // would darken. With 8 of 16 samples on the sky, red averages 0.1 and alpha 0.5,
            // giving 0.2 again, or byte 51. A fully clear pixel skips the division by zero.
            p[0] = byte(alpha > 0 ? r * k / alpha : 0);
            p[1] = byte(alpha > 0 ? g * k / alpha : 0);
            p[2] = byte(alpha > 0 ? b * k / alpha : 0);
            p[3] = byte(alpha);
        }
    return rgba;
}

// Alpha is left out here and written by svg as fill-opacity. The sky's 0.20, 0.45, 0.76 become 51,
// 115, 194, hence #3373c2.
std::string rgb(const Colour& c) {
    char text[64];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(std::lround(c.r * 255)),
                  static_cast<int>(std::lround(c.g * 255)), static_cast<int>(std::lround(c.b * 255)));
    return text;
}

// Keeps the order of the list, since SVG also paints later elements over earlier ones.
std::string svg(const std::vector<Shape>& shapes) {
    std::string out =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n";
    char buf[512];
    for (const Shape& s : shapes) {
        // to_string writes 0.85 as "0.850000", and the first four characters keep "0.85".
        const std::string fill =
            "fill=\"" + rgb(s.colour) + "\"" +
            (s.colour.a < 1 ? " fill-opacity=\"" + std::to_string(s.colour.a).substr(0, 4) + "\"" : "");
        switch (s.kind) {
        case Shape::Polygon: {
            out += "  <polygon " + fill + " points=\"";
            for (const Point& p : s.points) {
                std::snprintf(buf, sizeof buf, "%.1f,%.1f ", p.x, p.y);
                out += buf;
            }
            // The last point leaves a trailing space, which turns into the closing quote.
            out.back() = '"';
            out += "/>\n";
            break;
        }
        case Shape::RoundRect:
            std::snprintf(buf, sizeof buf,
                          "  <rect %s x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"%g\"/>\n",
                          fill.c_str(), s.x, s.y, s.w, s.h, s.radius);
            out += buf;
            break;
        case Shape::Ellipse:
            std::snprintf(buf, sizeof buf, "  <ellipse %s cx=\"%g\" cy=\"%g\" rx=\"%g\" ry=\"%g\"/>\n",
                          fill.c_str(), s.x, s.y, s.w, s.h);
            out += buf;
            break;
        case Shape::Arc: {
            const auto at = [&](double radius, double deg) {
                return Point{s.x + radius * std::cos(deg * kPi / 180),
                             s.y + radius * std::sin(deg * kPi / 180)};
            };
            // The corners in drawing order: out along the outer edge from a to b, across to c, and
            // back along the inner edge to d. The way back runs against the angle, hence its sweep
            // flag of 0.
            const Point a = at(s.outer, s.from), b = at(s.outer, s.to), c = at(s.inner, s.to),
                        d = at(s.inner, s.from);
            // Two arcs of one radius join the same two points, and this flag picks the longer. The
            // trail spans 140 degrees, so it gets 0.
            const int large = s.to - s.from > 180 ? 1 : 0;
            std::snprintf(buf, sizeof buf,
                          "  <path %s d=\"M %.1f %.1f A %g %g 0 %d 1 %.1f %.1f L %.1f %.1f A %g %g 0 %d 0 "
                          "%.1f %.1f Z\"/>\n",
                          fill.c_str(), a.x, a.y, s.outer, s.outer, large, b.x, b.y, c.x, c.y, s.inner,
                          s.inner, large, d.x, d.y);
            out += buf;
            break;
        }
        }
    }
    return out + "</svg>\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: icongen ICONS_DIR CONTENT_UI_DIR\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path icons = argv[1], ui = argv[2];
    const std::vector<Shape> shapes = icon();
    // An ofstream does not create directories, so they must exist before the file is opened.
    fs::create_directories(icons / "hicolor" / "scalable" / "apps");
    std::ofstream(icons / "hicolor" / "scalable" / "apps" / "skyturn.svg") << svg(shapes);
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const fs::path dir = icons / "hicolor" / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        fs::create_directories(dir);
        const std::vector<unsigned char> rgba = rasterise(shapes, size);
        // The last argument is the bytes per row. A zero result means the write failed, and the
        // tool ends with 1; wrong usage ends with 2.
        if (!stbi_write_png((dir / "skyturn.png").c_str(), size, size, 4, rgba.data(), size * 4))
            return 1;
        // The ui directory must exist already, as only the icons' directories are created here.
        if (size == 256 && !stbi_write_png((ui / "icon_0.png").c_str(), size, size, 4, rgba.data(), size * 4))
            return 1;
    }
    std::printf("icongen: icons written to %s and %s\n", icons.c_str(), (ui / "icon_0.png").c_str());
    return 0;
}
