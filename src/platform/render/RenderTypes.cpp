#include "platform/PlatformTypes.h"
#include "platform/Reflection.h"
#include "platform/content/ContentChecks.h"
#include "platform/render/Light.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

#include <fmt/format.h>

namespace platform {

namespace {

// A scene naming a mesh or material must have a good file for it; the file's own problems come
// along in the message, so one load shows what to fix.
template <class Library> ContentCheck nameCheck(const char* what, bool emptyAllowed) {
    return [what, emptyAllowed](const ContentCheckContext& at, const json& value, std::string& error) {
        const std::string& name = value.get_ref<const std::string&>();
        if (name.empty()) {
            if (!emptyAllowed)
                error = fmt::format("no {} named", what);
            return emptyAllowed;
        }
        std::vector<std::string> problems;
        if (Library::of(at.contentDir).check(name, problems))
            return true;
        error = fmt::format("unknown {} '{}'", what, name);
        for (const std::string& p : problems)
            error += " (" + p + ")";
        return false;
    };
}

} // namespace

void registerRenderTypes() {
    Registry& r = Registry::instance();
    const TypeInfo& meshRenderer = r.add<MeshRenderer>();
    r.add<Light>();
    const TypeInfo& settings = r.add<RenderSettings>();
    addContentCheck(meshRenderer, "mesh", nameCheck<MeshLibrary>("mesh", false));
    addContentCheck(meshRenderer, "material", nameCheck<MaterialLibrary>("material", true));
    addContentCheck(settings, "skyMaterial", nameCheck<MaterialLibrary>("material", true));
}

} // namespace platform
