// Material files: the shaders and colours they name, and each mistake reported with file and key.

#include "platform/render/MaterialLibrary.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;
using platform::MaterialLibrary;
using platform::MaterialShader;

// The file name without folder or ending is passed in beside the JSON. The water text repeats it
// under "material" while the other two leave that key out, so the key is optional but must match
// when given. All three parses share one error list, so the emptiness check at the end covers
// every one of them.
TEST(MaterialLibrary, ReadsShadersColoursAndSkies) {
    std::vector<std::string> errors;
    auto water = MaterialLibrary::parse(
        json::parse(R"({"material": "nightWater", "shader": "water", "color": [0.05, 0.08, 0.15, 0.9]})"),
        "nightWater", errors);
    // A fatal check, because the lines after it read through the pointer. The message is only
    // built on failure, so errors.front() is not touched while the list is empty.
    ASSERT_TRUE(water) << errors.front();
    EXPECT_EQ(water->shader, MaterialShader::Water);
    EXPECT_EQ(water->color, glm::vec4(0.05f, 0.08f, 0.15f, 0.9f));

    auto sky = MaterialLibrary::parse(
        json::parse(R"({"shader": "sky", "top": [0, 0, 0.1], "horizon": [0.1, 0.1, 0.2],
                                                      "bottom": [0, 0, 0], "stars": true})"),
        "nightSky", errors);
    ASSERT_TRUE(sky) << errors.front();
    EXPECT_EQ(sky->shader, MaterialShader::Sky);
    EXPECT_EQ(sky->top, glm::vec3(0, 0, 0.1f));
    EXPECT_EQ(sky->horizon, glm::vec3(0.1f, 0.1f, 0.2f));
    EXPECT_TRUE(sky->stars);

    // An empty object is a valid material: with no shader named it is lit, and with no colour it
    // is opaque white, 1 in all four components.
    auto plain = MaterialLibrary::parse(json::parse("{}"), "plain", errors);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->shader, MaterialShader::Lit);
    EXPECT_EQ(plain->color, glm::vec4(1.0f));
    EXPECT_TRUE(errors.empty());
}

// Every text is parsed under the name "M", which is where "materials/M.json" in the expected lines
// comes from and why a "material" of "N" is refused.
TEST(MaterialLibrary, ReportsEachMistakeWithFileAndKey) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"shader": "glass"})",
         "materials/M.json: key 'shader': unknown shader 'glass': expected lit, unlit, water or sky"},
        {R"({"shader": "sky", "top": [0, 0, 1], "horizon": [0, 0, 1]})",
         "materials/M.json: key 'bottom': missing"},
        {R"({"shader": "lit", "top": [0, 0, 1]})",
         "materials/M.json: key 'top': only a sky material has 'top'"},
        {R"({"shader": "water", "stars": true})",
         "materials/M.json: key 'stars': only a sky material has 'stars'"},
        {R"({"shader": "sky", "top": [0, 0, 1, 1], "horizon": [0, 0, 1], "bottom": [0, 0, 0]})",
         "materials/M.json: key 'top': expected rgb: an array of 3 numbers"},
        {R"({"color": [2, 0, 0]})", "materials/M.json: key 'color': colour components must be 0 to 1"},
        {R"({"material": "N"})", "materials/M.json: key 'material': 'N' is not the file's name 'M'"},
        {R"({"shine": 1})", "materials/M.json: key 'shine': unknown key"},
    };
    for (const auto& [text, expected] : cases) {
        // A fresh list for each case, so the first line can only come from the text under test.
        // Further lines may follow it, as only the first is compared.
        std::vector<std::string> errors;
        EXPECT_EQ(MaterialLibrary::parse(json::parse(text), "M", errors), nullptr) << text;
        ASSERT_FALSE(errors.empty()) << text;
        EXPECT_EQ(errors.front(), expected);
    }
}

} // namespace
