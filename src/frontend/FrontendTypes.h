#pragma once
// Registration of the front end's component types (the sound registry, later the menus).

namespace frontend {
void registerFrontendTypes();
}
