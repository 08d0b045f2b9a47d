#pragma once

namespace services {
// Registration of the services' component types; the game calls it once with the others.
void registerServicesTypes();
} // namespace services
