#pragma once
// Registration of the front end's component types: the sound registry, the menu, the prelude and the loader.

namespace frontend {
void registerFrontendTypes();
}
