// A scene that names a mesh or material without a good file does not load, and says which file,
// object and key; one with good names builds renderers with their values.

#include "platform/Engine.h"
#include "platform/content/ContentLoader.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "support/TestWorld.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>

namespace {

using namespace platform;
using testing_support::TempDir;
using testing_support::TestWorld;

// Keys are paths relative to root. Parent folders are made first because a stream does not create
// them, and binary mode keeps the bytes as given, without line-ending translation.
void writeFiles(const std::filesystem::path& root, const std::map<std::string, std::string>& files) {
    for (const auto& [path, text] : files) {
        std::filesystem::create_directories((root / path).parent_path());
        std::ofstream(root / path, std::ios::binary) << text;
    }
}

// A content folder with one good mesh, a broken one and a sky, plus scene S with one object.
void writeContent(const std::filesystem::path& root, const std::string& components) {
    // The components text is pasted between the array brackets as it stands, so it may hold one
    // component or several separated by commas. The first of them is what error messages call
    // components[0].
    writeFiles(
        root,
        {{"meshes/Crate.json", R"({"mesh": "Crate", "parts": [{"shape": "box", "size": [1, 1, 1]}]})"},
         {"meshes/Broken.json", R"({"parts": [{"shape": "sphere"}]})"},
         {"materials/daySky.json",
          R"({"shader": "sky", "top": [0.2, 0.4, 0.8], "horizon": [0.8, 0.9, 1], "bottom": [0.5, 0.5, 0.5]})"},
         {"materials/water.json", R"({"shader": "water", "color": [0.1, 0.3, 0.5, 0.8]})"},
         {"scenes/S.json",
          R"({"scene": "S", "objects": [{"name": "Crate", "components": [)" + components + "]}]}"}});
}

// The scene's message names the object and key, and carries the library's own message in brackets,
// so a broken mesh file is traced down to its part and key. An empty mesh name has no file to
// point to and gets a message without one.
TEST(RenderSceneLoad, UnknownNamesFailWithFileObjectAndKey) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"type": "MeshRenderer", "mesh": "Nope"})",
         "scenes/S.json: object 'Crate': key 'components[0].mesh': unknown mesh 'Nope' (meshes/Nope.json: no "
         "such file)"},
        {R"({"type": "MeshRenderer", "mesh": ""})",
         "scenes/S.json: object 'Crate': key 'components[0].mesh': no mesh named"},
        {R"({"type": "MeshRenderer", "mesh": "Broken"})",
         "scenes/S.json: object 'Crate': key 'components[0].mesh': unknown mesh 'Broken' "
         "(meshes/Broken.json: "
         "parts[0]: key 'radius': missing)"},
        {R"({"type": "MeshRenderer", "mesh": "Crate", "material": "lava"})",
         "scenes/S.json: object 'Crate': key 'components[0].material': unknown material 'lava' "
         "(materials/lava.json: no such file)"},
        {R"({"type": "RenderSettings", "skyMaterial": "nightSky"})",
         "scenes/S.json: object 'Crate': key 'components[0].skyMaterial': unknown material 'nightSky' "
         "(materials/nightSky.json: no such file)"},
        {R"({"type": "Light", "lightType": "spot"})",
         "scenes/S.json: object 'Crate': key 'components[0].lightType': unknown value 'spot'"},
    };
    for (const auto& [components, expected] : cases) {
        // Each case has its own folder and engine, so no scene, cached mesh or error carries over
        // to the next.
        TempDir dir;
        writeContent(dir.path(), components);
        TestWorld w(dir.path());
        std::vector<std::string> errors;
        EXPECT_FALSE(w.engine->loadSceneNow("S", errors)) << components;
        // Exactly one line is expected: a bad name must not set off further reports. The check is
        // fatal because the next line indexes the list.
        ASSERT_EQ(errors.size(), 1u) << components;
        EXPECT_EQ(errors[0], expected);
        // A failed load must leave nothing of the scene behind. Inactive objects are searched too,
        // so one that was created but not yet switched on would be noticed.
        EXPECT_FALSE(w.scene().findIncludingInactive("Crate"));
    }
}

// Three components sit on one object, and the names they use all have files written by
// writeContent. The broken mesh file lies in the same folder but is not named here, and must not
// stop the load.
TEST(RenderSceneLoad, GoodNamesBuildTheComponents) {
    TempDir dir;
    writeContent(dir.path(),
                 R"({"type": "MeshRenderer", "mesh": "Crate", "material": "water", "color": [1, 0, 0, 1]},
                                {"type": "Light", "lightType": "point", "color": [1, 0.8, 0.5], "intensity": 2, "range": 30},
                                {"type": "RenderSettings", "ambientIntensity": 0, "skyMaterial": "daySky"})");
    TestWorld w(dir.path());
    std::vector<std::string> errors;
    ASSERT_TRUE(w.engine->loadSceneNow("S", errors)) << errors.front();
    Ref<SceneObject> crate = w.scene().find("Crate");
    ASSERT_TRUE(crate);
    const auto* renderer = crate->getComponent<MeshRenderer>();
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->mesh, "Crate");
    EXPECT_EQ(renderer->material, "water");
    // The renderer's colour is its own value, red here, and is not replaced by the one in
    // water.json.
    EXPECT_EQ(renderer->color, glm::vec4(1, 0, 0, 1));
    const auto* light = crate->getComponent<Light>();
    ASSERT_TRUE(light);
    // The scene file holds the word "point", which has to arrive as the enum value; an unknown
    // word such as "spot" fails the load, as the cases above show.
    EXPECT_EQ(light->type, LightType::Point);
    EXPECT_EQ(light->range, 30.0f);
    const auto* settings = crate->getComponent<RenderSettings>();
    ASSERT_TRUE(settings);
    // An explicit 0 must be kept as a value and not be taken for a missing key.
    EXPECT_EQ(settings->ambientIntensity, 0.0f);
    EXPECT_EQ(settings->skyMaterial, "daySky");
}

} // namespace
