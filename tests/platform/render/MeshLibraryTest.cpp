// Mesh files: every kind of mistake is reported with the file, the part and the key; good parts
// become closed, outward-facing triangles where the part says.

#include "platform/render/MeshLibrary.h"
#include "support/TestWorld.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using nlohmann::json;
using platform::Mesh;
using platform::MeshLibrary;
using platform::MeshVertex;

// Parses text as the file "Bad" and hands back what was reported. The null check is an EXPECT
// because gtest's ASSERT macros return without a value and so cannot be used in a function that
// returns one; the caller gets the list even when the parse wrongly succeeds.
std::vector<std::string> problemsOf(const std::string& text) {
    std::vector<std::string> errors;
    EXPECT_EQ(MeshLibrary::parse(json::parse(text), "Bad", errors), nullptr) << text;
    return errors;
}

// One faulty file and the report it must give. The struct is an aggregate filled by position, so
// the order of its fields matters to the table below.
struct BadMesh {
    const char* what;
    const char* text;
    const char* error; // the first line reported
};

// Two tests walk this table: one parses the texts directly, the other writes each to
// meshes/Bad.json and compares a check with a load. A new row must therefore be well-formed JSON,
// since problemsOf parses it before the library sees it, and must hold a mistake that is reported
// under the name "Bad".
const BadMesh kBadMeshes[] = {
    {"not an object", R"([1])", "meshes/Bad.json: expected a JSON object"},
    {"no parts", R"({"mesh": "Bad"})", "meshes/Bad.json: key 'parts': missing"},
    {"empty parts", R"({"parts": []})", "meshes/Bad.json: key 'parts': expected a non-empty array of parts"},
    {"unknown top key", R"({"parts": [{"shape": "box", "size": [1, 1, 1]}], "scale": 2})",
     "meshes/Bad.json: key 'scale': unknown key"},
    {"name differs from file", R"({"mesh": "Other", "parts": [{"shape": "box", "size": [1, 1, 1]}]})",
     "meshes/Bad.json: key 'mesh': 'Other' is not the file's name 'Bad'"},
    {"part not an object", R"({"parts": [7]})", "meshes/Bad.json: parts[0]: expected an object"},
    {"no shape", R"({"parts": [{"size": [1, 1, 1]}]})", "meshes/Bad.json: parts[0]: key 'shape': missing"},
    {"unknown shape", R"({"parts": [{"shape": "torus"}]})",
     "meshes/Bad.json: parts[0]: key 'shape': unknown shape 'torus': expected box, cylinder, cone, sphere or "
     "wedge"},
    {"missing required key",
     R"({"parts": [{"shape": "box", "size": [1, 1, 1]}, {"shape": "cylinder", "radius": 1}]})",
     "meshes/Bad.json: parts[1]: key 'height': missing"},
    {"wrong type", R"({"parts": [{"shape": "sphere", "radius": "big"}]})",
     "meshes/Bad.json: parts[0]: key 'radius': expected a number"},
    {"short vector", R"({"parts": [{"shape": "box", "size": [1, 1]}]})",
     "meshes/Bad.json: parts[0]: key 'size': expected an array of 3 numbers"},
    {"unknown part key", R"({"parts": [{"shape": "box", "size": [1, 1, 1], "colour": [1, 0, 0]}]})",
     "meshes/Bad.json: parts[0]: key 'colour': unknown key"},
    {"key of another shape", R"({"parts": [{"shape": "box", "size": [1, 1, 1], "radius": 2}]})",
     "meshes/Bad.json: parts[0]: key 'radius': not used by a box"},
    {"negative size", R"({"parts": [{"shape": "wedge", "size": [1, -1, 1]}]})",
     "meshes/Bad.json: parts[0]: key 'size': must not be negative"},
    {"zero radius", R"({"parts": [{"shape": "cone", "radius": 0, "height": 1}]})",
     "meshes/Bad.json: parts[0]: key 'radius': must be above 0"},
    {"too few segments", R"({"parts": [{"shape": "sphere", "radius": 1, "segments": 2}]})",
     "meshes/Bad.json: parts[0]: key 'segments': must be 3 to 64"},
    {"fractional segments", R"({"parts": [{"shape": "sphere", "radius": 1, "segments": 7.5}]})",
     "meshes/Bad.json: parts[0]: key 'segments': expected an integer"},
    {"colour out of range", R"({"parts": [{"shape": "box", "size": [1, 1, 1], "color": [1.5, 0, 0]}]})",
     "meshes/Bad.json: parts[0]: key 'color': colour components must be 0 to 1"},
    {"colour of two numbers", R"({"parts": [{"shape": "box", "size": [1, 1, 1], "color": [1, 0]}]})",
     "meshes/Bad.json: parts[0]: key 'color': expected rgb or rgba: an array of 3 or 4 numbers"},
    {"emissive not a boolean", R"({"parts": [{"shape": "box", "size": [1, 1, 1], "emissive": 1}]})",
     "meshes/Bad.json: parts[0]: key 'emissive': expected a boolean"},
};

TEST(MeshLibrary, ReportsEachMistakeWithFilePartAndKey) {
    for (const BadMesh& c : kBadMeshes) {
        const std::vector<std::string> errors = problemsOf(c.text);
        // Stops before front() is called on an empty list, which would be undefined. It also ends
        // the test, so the rows after a silent one are not tried.
        ASSERT_FALSE(errors.empty()) << c.what;
        EXPECT_EQ(errors.front(), c.error) << c.what;
    }
}

// One mistake in each of three parts: a failing part must not stop the reading of the next. The
// whole list is compared, so the order of the parts counts and an extra line fails as well.
TEST(MeshLibrary, ListsEveryProblemOfAFileAtOnce) {
    const auto errors = problemsOf(R"({"parts": [{"shape": "box"}, {"shape": "sphere", "radius": -1}, 3]})");
    EXPECT_EQ(errors, (std::vector<std::string>{"meshes/Bad.json: parts[0]: key 'size': missing",
                                                "meshes/Bad.json: parts[1]: key 'radius': must be above 0",
                                                "meshes/Bad.json: parts[2]: expected an object"}));
}

// Wraps the text of a single part in a whole mesh file and parses it. A failure is recorded here
// but null is still returned, so callers assert on the result before they use it.
std::shared_ptr<const Mesh> meshOf(const std::string& part) {
    std::vector<std::string> errors;
    auto mesh = MeshLibrary::parse(json::parse(R"({"parts": [)" + part + "]}"), "Good", errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    return mesh;
}

// Every vertex normal is a unit vector pointing away from centre, and every triangle's corners go
// round its normals the same way (counter-clockwise by the right-hand rule).
void expectClosedOutward(const Mesh& mesh, const glm::vec3& centre, const char* what) {
    // Vertices are stored three to a triangle with no index list. The loop reads i + 1 and i + 2,
    // so a count that is not a multiple of three has to end the helper here.
    ASSERT_EQ(mesh.vertices.size() % 3, 0u) << what;
    for (std::size_t i = 0; i < mesh.vertices.size(); i += 3) {
        const MeshVertex &a = mesh.vertices[i], &b = mesh.vertices[i + 1], &c = mesh.vertices[i + 2];
        // The length of this cross product is twice the triangle's area. A triangle squashed to a
        // line or point gives a zero vector, whose dot product with the normals is 0, so the
        // strict comparison below rejects it too.
        const glm::vec3 faceNormal = glm::cross(b.position - a.position, c.position - a.position);
        for (const MeshVertex* v : {&a, &b, &c}) {
            EXPECT_NEAR(glm::length(v->normal), 1.0f, 1e-4f) << what << " vertex " << i;
            // This holds only if centre lies behind every face, so the caller must pick a point
            // inside the solid; one level with a face would give 0 and fail.
            EXPECT_GT(glm::dot(v->normal, v->position - centre), 0.0f) << what << " vertex " << i;
            EXPECT_GT(glm::dot(faceNormal, v->normal), 0.0f) << what << " triangle " << i / 3;
        }
    }
}

TEST(MeshLibrary, ShapesHaveTheirTriangleCountsAndFaceOutwards) {
    struct Case {
        const char* part;
        std::size_t triangles;
        glm::vec3 inside{0.0f}; // a point every face turns away from
    };
    // The counts follow from the faces. A box has 6 sides of 2 triangles, 12. A cylinder takes 4
    // per segment, so 10 segments give 40 and the default 12 give 48. A cone takes one side and
    // one base triangle per segment, 16 for 8. A sphere of 8 segments has two pole rings of 8 and
    // two middle rings of 16, 48. A wedge has 2 triangular ends and 3 rectangles, 8.
    const Case cases[] = {
        {R"({"shape": "box", "size": [2, 1, 4]})", 12},
        {R"({"shape": "cylinder", "radius": 0.5, "height": 2, "segments": 10})", 40}, // side 2, caps 1 + 1
        {R"({"shape": "cylinder", "radius": 0.5, "height": 2})", 48}, // 12 segments by default
        {R"({"shape": "cone", "radius": 1, "height": 2, "segments": 8})", 16},
        {R"({"shape": "sphere", "radius": 1, "segments": 8})", 48}, // 4 rings, poles close in one triangle
        // The slope runs through the box's middle: the ramp's own middle is lower and further back.
        {R"({"shape": "wedge", "size": [1, 2, 3]})", 8, {0, -1.0f / 3, -0.5f}},
    };
    // The wedge's inside point is the centroid of its cross-section. With size 1, 2, 3 the corners
    // in y and z are (-1, -1.5), (1, -1.5) and (-1, 1.5), whose average is (-1/3, -0.5).
    for (const Case& c : cases) {
        auto mesh = meshOf(c.part);
        ASSERT_TRUE(mesh) << c.part;
        EXPECT_EQ(mesh->triangleCount(), c.triangles) << c.part;
        expectClosedOutward(*mesh, c.inside, c.part);
    }
}

TEST(MeshLibrary, BoxFacesAreAxisAlignedAndSized) {
    auto mesh = meshOf(R"({"shape": "box", "size": [2, 1, 4], "position": [0, 3, 0], "color": [1, 0, 0]})");
    ASSERT_TRUE(mesh);
    for (const MeshVertex& v : mesh->vertices) {
        // One axis of the normal is ±1, and the vertex lies on that face.
        const glm::vec3 n = glm::abs(v.normal);
        // For a unit vector the absolute components add up to 1 only when it lies along an axis;
        // one halfway between two axes would give about 1.41. That the normals have unit length is
        // checked by expectClosedOutward at the end.
        EXPECT_NEAR(n.x + n.y + n.z, 1.0f, 1e-5f);
        // The part gives only three colour numbers, so alpha has to be filled in as 1.
        EXPECT_EQ(v.color, glm::vec4(1, 0, 0, 1));
        EXPECT_EQ(v.emissive, 0.0f);
    }
    // The position is the box's middle: a height of 1 around y = 3 reaches from 2.5 to 3.5, and
    // the x and z extents are half the size to either side of 0.
    EXPECT_EQ(mesh->boundsMin, glm::vec3(-1, 2.5f, -2));
    EXPECT_EQ(mesh->boundsMax, glm::vec3(1, 3.5f, 2));
    // The centre has to move with the part. Seen from the origin the bottom face at y = 2.5 points
    // back towards it, and the outward check would fail.
    expectClosedOutward(*mesh, glm::vec3(0, 3, 0), "moved box");
}

TEST(MeshLibrary, CylinderSidesAreRoundAndCapsFlat) {
    auto mesh = meshOf(R"({"shape": "cylinder", "radius": 0.5, "height": 2, "segments": 16})");
    ASSERT_TRUE(mesh);
    int side = 0, top = 0, bottom = 0;
    for (const MeshVertex& v : mesh->vertices) {
        // Vertices are sorted by their normal and not by position, because a point on the rim
        // belongs to both the side and a cap and appears once for each with a different normal.
        if (std::abs(v.normal.y) < 1e-6f) {
            ++side;
            // A side normal points straight out from the axis through its vertex.
            EXPECT_NEAR(glm::length(glm::vec2(v.position.x, v.position.z)), 0.5f, 1e-5f);
            // Both vectors have length 1, so their dot product is 1 only when they point the same
            // way. A flat-shaded side, with one normal for a whole segment, would fall short of
            // it.
            EXPECT_NEAR(glm::dot(glm::vec2(v.normal.x, v.normal.z),
                                 glm::normalize(glm::vec2(v.position.x, v.position.z))),
                        1.0f, 1e-5f);
        } else if (v.normal.y > 0.999f) {
            ++top;
            EXPECT_FLOAT_EQ(v.position.y, 1.0f);
        } else if (v.normal.y < -0.999f) {
            ++bottom;
            EXPECT_FLOAT_EQ(v.position.y, -1.0f);
        } else {
            ADD_FAILURE() << "a cylinder normal that is neither side nor cap: " << v.normal.y;
        }
    }
    // Each segment has two side triangles, 6 vertices, and one triangle of 3 vertices in each cap:
    // 96, 48 and 48 for 16 segments.
    EXPECT_EQ(side, 16 * 6);
    EXPECT_EQ(top, 16 * 3);
    EXPECT_EQ(bottom, 16 * 3);
}

TEST(MeshLibrary, PartsTurnInTheEngineOrderAndKeepTheirFlags) {
    // Pitched by 90° a cylinder along y lies along the world's z (the propeller spinner).
    auto mesh =
        meshOf(R"({"shape": "cylinder", "position": [0, 0, 2.9], "rotation": [90, 0, 0], "radius": 0.6,
                           "height": 0.4, "color": [0.2, 0.2, 0.2, 0.5], "emissive": true})");
    ASSERT_TRUE(mesh);
    // After the turn the height of 0.4 lies along z, 0.2 to each side of 2.9, and the diameter of
    // 1.2 shows in y. Unturned, the part would span 2.3 to 3.5 in z and only 0.4 in y, so the
    // bounds must be taken after the rotation.
    EXPECT_NEAR(mesh->boundsMin.z, 2.7f, 1e-5f);
    EXPECT_NEAR(mesh->boundsMax.z, 3.1f, 1e-5f);
    EXPECT_NEAR(mesh->boundsMax.y - mesh->boundsMin.y, 1.2f, 1e-5f);
    for (const MeshVertex& v : mesh->vertices) {
        EXPECT_EQ(v.color, glm::vec4(0.2f, 0.2f, 0.2f, 0.5f));
        // The boolean in the file becomes a number on every vertex: 1 for true, 0 when the key is
        // absent as in the box test.
        EXPECT_EQ(v.emissive, 1.0f);
    }
    // The wedge's slope runs from full height at -z down to nothing at +z.
    auto wedge = meshOf(R"({"shape": "wedge", "size": [1, 2, 4]})");
    ASSERT_TRUE(wedge);
    for (const MeshVertex& v : wedge->vertices) {
        // A depth of 4 puts the thin end at z = 2; the small margin allows for rounding. Vertices
        // there may only lie on the bottom, y = -1.
        if (v.position.z > 1.999f) {
            EXPECT_FLOAT_EQ(v.position.y, -1.0f);
        }
    }
}

TEST(MeshLibrary, ReadsFilesOnceAndNamesMissingOnes) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "meshes");
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the library reads it.
    std::ofstream(dir.path() / "meshes/Crate.json")
        << R"({"mesh": "Crate", "parts": [{"shape": "box", "size": [1, 1, 1]}]})";
    MeshLibrary& library = MeshLibrary::of(dir.path());
    // Another spelling of the same folder must give the same library object, or each spelling
    // would have a cache of its own.
    EXPECT_EQ(&library, &MeshLibrary::of(dir.path() / "." / ""));

    std::vector<std::string> errors;
    auto crate = library.load("Crate", errors);
    ASSERT_TRUE(crate);
    EXPECT_EQ(crate->name, "Crate");
    // Cached: the same triangles again, even after the file changes under it.
    std::ofstream(dir.path() / "meshes/Crate.json") << "broken";
    // Pointers are compared, so an equal but rebuilt mesh would not do. The file now holds invalid
    // JSON, so a second read could not succeed either.
    EXPECT_EQ(library.load("Crate", errors), crate);
    EXPECT_TRUE(errors.empty());

    EXPECT_EQ(library.load("Nope", errors), nullptr);
    EXPECT_EQ(library.load("../Crate", errors), nullptr);
    // Both failed loads append to the one list in call order. The name with ".." gets its own
    // message and not "no such file", so it is refused for its form.
    EXPECT_EQ(errors,
              (std::vector<std::string>{"meshes/Nope.json: no such file",
                                        "meshes/../Crate.json: not a plain name (no folders, no \"..\")"}));
}

// A scene's load only checks the meshes it names (headless nothing draws them): the check finds the
// same problems as a load and passes the same files, and the mesh is still built whole when drawn.
TEST(MeshLibrary, ACheckFindsWhatALoadFindsWithoutBuildingTheTriangles) {
    // Writes the text as meshes/Bad.json before asking for the folder's library. The returned
    // reference is to the library of that folder, so each TempDir gives the caller a separate one.
    const auto libraryWith = [](const testing_support::TempDir& dir, const char* text) -> MeshLibrary& {
        std::filesystem::create_directories(dir.path() / "meshes");
        std::ofstream(dir.path() / "meshes/Bad.json") << text;
        return MeshLibrary::of(dir.path());
    };
    for (const BadMesh& c : kBadMeshes) {
        // Checking and loading get a folder each, so neither can answer from what the other left
        // in a shared library.
        testing_support::TempDir checked, loaded;
        std::vector<std::string> checkErrors, loadErrors;
        EXPECT_FALSE(libraryWith(checked, c.text).check("Bad", checkErrors)) << c.what;
        EXPECT_EQ(libraryWith(loaded, c.text).load("Bad", loadErrors), nullptr) << c.what;
        // The full lists are compared, so a check that stopped at the first problem would show up
        // on a text where a load reports more.
        EXPECT_EQ(checkErrors, loadErrors) << c.what;
    }
    testing_support::TempDir dir;
    MeshLibrary& library = libraryWith(dir, R"({"parts": [{"shape": "sphere", "radius": 2}]})");
    std::vector<std::string> errors;
    EXPECT_TRUE(library.check("Bad", errors));
    EXPECT_FALSE(library.check("Nope", errors));
    EXPECT_EQ(errors, std::vector<std::string>{"meshes/Nope.json: no such file"});
    // An earlier successful check must not leave an empty mesh behind for the load to return. The
    // sphere of radius 2 has to come back with vertices and reach y = 2.
    auto mesh = library.load("Bad", errors);
    ASSERT_TRUE(mesh);
    EXPECT_FALSE(mesh->vertices.empty());
    EXPECT_FLOAT_EQ(mesh->boundsMax.y, 2.0f);
}

} // namespace
