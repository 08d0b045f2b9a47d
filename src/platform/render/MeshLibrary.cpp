/*
 * Turns mesh documents into triangle lists, or only checks them. read walks the parts and hands
 * each to readPart, which validates the keys and values, then has meshshapes append the shape and
 * place it. All parts share one Problems object, whose count decides at the end whether a mesh is
 * returned. Built meshes and checked ones without vertices live in separate caches, and check
 * looks at the built ones first.
 */
#include "platform/render/MeshLibrary.h"

#include "platform/Transform.h"
#include "platform/render/MeshShapes.h"

#include <fmt/format.h>
#include <map>
#include <spdlog/spdlog.h>

namespace platform {

using nlohmann::json;
using rendercontent::ObjectReader;
using rendercontent::Problems;

namespace {

constexpr int kDefaultSegments = 12;
// Three segments are the fewest that enclose an area; the upper limit bounds the triangles one
// part can add.
constexpr int kMinSegments = 3, kMaxSegments = 64;

enum class Shape { Box, Cylinder, Cone, Sphere, Wedge };

// One row of the shape table. readPart uses it both to demand keys and to refuse keys that belong
// to other shapes.
struct ShapeInfo {
    std::string_view name;
    Shape shape;
    std::vector<std::string_view> required; // keys this shape needs
    std::vector<std::string_view> optional; // keys it may have besides the common ones
};

// A new shape needs a row here, a case in readPart's switch and a mention in its "unknown shape"
// message.
const std::vector<ShapeInfo>& shapes() {
    static const std::vector<ShapeInfo> table = {
        {"box", Shape::Box, {"size"}, {}},
        {"cylinder", Shape::Cylinder, {"radius", "height"}, {"segments"}},
        {"cone", Shape::Cone, {"radius", "height"}, {"segments"}},
        {"sphere", Shape::Sphere, {"radius"}, {"segments"}},
        {"wedge", Shape::Wedge, {"size"}, {}},
    };
    return table;
}

constexpr std::string_view kCommonKeys[] = {"shape", "position", "rotation", "color", "emissive"};
// Keys that some shape uses. Keeping them apart from the common keys lets readPart tell a
// misplaced key from a misspelt one.
constexpr std::string_view kShapeKeys[] = {"size", "radius", "height", "segments"};

// Reads one part and appends its triangles (when out is given); false when anything is wrong.
bool readPart(const json& j, std::size_t index, Problems& problems, std::vector<MeshVertex>* out) {
    // The problem count covers the whole document, so this part's own failures show as a rise
    // above the value on entry.
    const std::size_t before = problems.count();
    ObjectReader r(j, fmt::format("parts[{}]", index), problems);
    if (!j.is_object()) {
        r.fail("", "expected an object");
        return false;
    }
    std::string shapeName;
    // Stays null when the shape is missing or unknown. The remaining checks still run then, except
    // those that depend on the shape.
    const ShapeInfo* info = nullptr;
    if (!r.has("shape"))
        r.missing("shape");
    else if (r.string("shape", shapeName)) {
        for (const ShapeInfo& s : shapes())
            if (s.name == shapeName)
                info = &s;
        if (!info)
            r.fail("shape", fmt::format("unknown shape '{}': expected box, cylinder, cone, sphere or wedge",
                                        shapeName));
    }
    // A box with "radius" gets "not used by a box", while "colour" gets "unknown key" whatever the
    // shape. With no known shape, only the second kind is reported.
    for (const auto& item : j.items()) {
        const std::string& key = item.key();
        if (std::find(std::begin(kCommonKeys), std::end(kCommonKeys), key) != std::end(kCommonKeys))
            continue;
        if (std::find(std::begin(kShapeKeys), std::end(kShapeKeys), key) == std::end(kShapeKeys))
            r.fail(key, "unknown key");
        else if (info &&
                 std::find(info->required.begin(), info->required.end(), key) == info->required.end() &&
                 std::find(info->optional.begin(), info->optional.end(), key) == info->optional.end())
            r.fail(key, fmt::format("not used by a {}", info->name));
    }
    if (info)
        for (std::string_view key : info->required)
            if (!r.has(std::string(key).c_str()))
                r.missing(std::string(key).c_str());

    // The defaults for size, radius and height do not reach a built mesh, since every shape that
    // uses one of them requires it. Those for segments, position, rotation, color and emissive do.
    glm::vec3 position(0.0f), rotation(0.0f), size(1.0f);
    glm::vec4 color(1.0f);
    float radius = 1.0f, height = 1.0f;
    int segments = kDefaultSegments;
    bool emissive = false;
    r.vec3("position", position);
    r.vec3("rotation", rotation);
    r.color("color", color);
    r.boolean("emissive", emissive);
    // Zero is accepted here, which allows a flat box or wedge, whereas radius and height must be
    // above 0.
    if (r.vec3("size", size) && (size.x < 0 || size.y < 0 || size.z < 0))
        r.fail("size", "must not be negative");
    if (r.number("radius", radius) && radius <= 0)
        r.fail("radius", "must be above 0");
    if (r.number("height", height) && height <= 0)
        r.fail("height", "must be above 0");
    if (r.integer("segments", segments) && (segments < kMinSegments || segments > kMaxSegments))
        r.fail("segments", fmt::format("must be {} to {}", kMinSegments, kMaxSegments));
    if (!info || problems.count() != before)
        return false;
    // In check-only mode the work ends here, after the same validation as a full build.
    if (!out)
        return true;

    // Remembers where this part's vertices begin, so that place moves and colours these and leaves
    // earlier parts alone.
    const std::size_t first = out->size();
    switch (info->shape) {
    case Shape::Box:
        meshshapes::box(*out, size);
        break;
    case Shape::Cylinder:
        meshshapes::cylinder(*out, radius, height, segments);
        break;
    case Shape::Cone:
        meshshapes::cone(*out, radius, height, segments);
        break;
    case Shape::Sphere:
        meshshapes::sphere(*out, radius, segments);
        break;
    case Shape::Wedge:
        meshshapes::wedge(*out, size);
        break;
    }
    // The shapes are built centred on the origin, so the rotation turns a part about its own
    // centre before position moves it.
    meshshapes::place(*out, first, position, quatFromEuler(rotation), color, emissive);
    return true;
}

} // namespace

MeshLibrary& MeshLibrary::of(const std::filesystem::path& contentDir) {
    return rendercontent::libraryFor<MeshLibrary>(contentDir);
}

std::shared_ptr<const Mesh> MeshLibrary::parse(const json& doc, std::string name,
                                               std::vector<std::string>& errors) {
    return read(doc, std::move(name), errors, true);
}

// Shared by parse and check, so both apply the same rules to a document.
std::shared_ptr<const Mesh> MeshLibrary::read(const json& doc, std::string name,
                                              std::vector<std::string>& errors, bool triangles) {
    Problems problems(fmt::format("meshes/{}.json", name), errors);
    if (!doc.is_object()) {
        problems.fail("", "", "expected a JSON object");
        return nullptr;
    }
    ObjectReader top(doc, "", problems);
    top.onlyKeys({"mesh", "parts"});
    std::string declared;
    if (top.string("mesh", declared) && declared != name)
        top.fail("mesh", fmt::format("'{}' is not the file's name '{}'", declared, name));
    auto mesh = std::make_shared<Mesh>();
    // name is moved from here; the comparison with the declared name above must stay before it.
    mesh->name = std::move(name);
    // Presence is tested first because operator[] on a const json needs the key to exist. A bad
    // part does not stop the loop, so later parts are reported too; readPart's result is ignored
    // in favour of the problem count.
    if (!top.has("parts"))
        top.missing("parts");
    else if (!doc["parts"].is_array() || doc["parts"].empty())
        top.fail("parts", "expected a non-empty array of parts");
    else
        for (std::size_t i = 0; i < doc["parts"].size(); ++i)
            readPart(doc["parts"][i], i, problems, triangles ? &mesh->vertices : nullptr);
    if (problems.count() != 0)
        return nullptr;
    // Bounds come from the vertices, so a mesh that was only checked keeps zero bounds.
    if (!triangles)
        return mesh;
    // front() exists because parts is not empty and every accepted part adds triangles. Starting
    // from a real vertex matters: from zero, a mesh spanning x 5 to 6 would get a minimum of 0.
    mesh->boundsMin = mesh->boundsMax = mesh->vertices.front().position;
    for (const MeshVertex& v : mesh->vertices) {
        mesh->boundsMin = glm::min(mesh->boundsMin, v.position);
        mesh->boundsMax = glm::max(mesh->boundsMax, v.position);
    }
    return mesh;
}

// Looks in cache_ and not in checked_, so a mesh that was only checked is never returned here
// without its triangles.
std::shared_ptr<const Mesh> MeshLibrary::load(std::string_view name, std::vector<std::string>& errors) {
    return rendercontent::valueOf(
        rendercontent::lookup(cache_, contentDir_, "meshes", name, &MeshLibrary::parse), errors);
}

std::shared_ptr<const Mesh> MeshLibrary::get(std::string_view name) {
    return rendercontent::valueLoggingOnce(
        rendercontent::lookup(cache_, contentDir_, "meshes", name, &MeshLibrary::parse));
}

bool MeshLibrary::check(std::string_view name, std::vector<std::string>& errors) {
    // A mesh built already has been checked; otherwise its form is checked without building it.
    if (auto it = cache_.find(name); it != cache_.end())
        return rendercontent::valueOf(it->second, errors) != nullptr;
    // Has the same signature as parse, so lookup can take either. Its results must go to checked_:
    // in cache_, load and get would hand them out as finished meshes with nothing to draw.
    const auto form = [](const json& doc, std::string meshName, std::vector<std::string>& problems) {
        return read(doc, std::move(meshName), problems, false);
    };
    return rendercontent::valueOf(rendercontent::lookup(checked_, contentDir_, "meshes", name, form),
                                  errors) != nullptr;
}

} // namespace platform
