/*
 * Turns material documents into checked, shared Material objects. load and get both pass the same
 * cache and the same parse function to lookup, and differ in where problems go: to the caller's
 * list or to the log. parse carries on after a bad key, so one pass can report several problems,
 * and it gives out a material when it found none.
 */
#include "platform/render/MaterialLibrary.h"

#include <fmt/format.h>
#include <map>
#include <spdlog/spdlog.h>

namespace platform {

using nlohmann::json;
using rendercontent::ObjectReader;
using rendercontent::Problems;

MaterialLibrary& MaterialLibrary::of(const std::filesystem::path& contentDir) {
    return rendercontent::libraryFor<MaterialLibrary>(contentDir);
}

std::shared_ptr<const Material> MaterialLibrary::parse(const json& doc, std::string name,
                                                       std::vector<std::string>& errors) {
    Problems problems(fmt::format("materials/{}.json", name), errors);
    if (!doc.is_object()) {
        problems.fail("", "", "expected a JSON object");
        return nullptr;
    }
    ObjectReader r(doc, "", problems);
    r.onlyKeys({"material", "shader", "color", "top", "horizon", "bottom", "stars"});
    auto material = std::make_shared<Material>();
    std::string declared;
    if (r.string("material", declared) && declared != name)
        r.fail("material", fmt::format("'{}' is not the file's name '{}'", declared, name));
    // Without a usable "shader" key the material keeps the struct's default, Lit.
    std::string shader = "lit";
    if (r.string("shader", shader)) {
        static const std::pair<std::string_view, MaterialShader> table[] = {{"lit", MaterialShader::Lit},
                                                                            {"unlit", MaterialShader::Unlit},
                                                                            {"water", MaterialShader::Water},
                                                                            {"sky", MaterialShader::Sky}};
        bool known = false;
        for (const auto& [text, value] : table)
            if (shader == text)
                material->shader = value, known = true;
        // An unknown shader also leaves Lit in place, so the sky keys of such a file are reported
        // below as well.
        if (!known)
            r.fail("shader", fmt::format("unknown shader '{}': expected lit, unlit, water or sky", shader));
    }
    r.color("color", material->color);
    // This has to follow the shader lookup, because it decides whether the three gradient colours
    // are required or forbidden.
    const bool sky = material->shader == MaterialShader::Sky;
    glm::vec4 c;
    for (const char* key : {"top", "horizon", "bottom"}) {
        if (!r.has(key)) {
            if (sky)
                r.missing(key);
            continue;
        }
        if (!sky) {
            r.fail(key, fmt::format("only a sky material has '{}'", key));
            continue;
        }
        // The first letter tells the three keys apart, so a new key in the list above needs its
        // own case here; otherwise it would land in bottom. The fourth component of c is dropped.
        if (r.color(key, c, false))
            (key[0] == 't'   ? material->top
             : key[0] == 'h' ? material->horizon
                             : material->bottom) = glm::vec3(c);
    }
    if (r.has("stars") && !sky)
        r.fail("stars", "only a sky material has 'stars'");
    else
        r.boolean("stars", material->stars);
    // name is moved from here, so the checks and messages that use it must come before.
    material->name = std::move(name);
    // One problem rejects the whole material, so a partly filled one does not leave this function.
    if (problems.count() != 0)
        return nullptr;
    return material;
}

std::shared_ptr<const Material> MaterialLibrary::load(std::string_view name,
                                                      std::vector<std::string>& errors) {
    return rendercontent::valueOf(
        rendercontent::lookup(cache_, contentDir_, "materials", name, &MaterialLibrary::parse), errors);
}

// Takes the same cache entry as load for a given name, so the renderer and a checking caller see
// the same material.
std::shared_ptr<const Material> MaterialLibrary::get(std::string_view name) {
    return rendercontent::valueLoggingOnce(
        rendercontent::lookup(cache_, contentDir_, "materials", name, &MaterialLibrary::parse));
}

} // namespace platform
