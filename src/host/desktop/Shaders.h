#pragma once
// The GLSL sources of the 3D pass (OpenGL 3.3 core). World positions and normals arrive in the
// game's own axes; only the view matrix turns them into OpenGL's (see Camera::viewMatrix).

namespace host::shaders {

// Meshes and terrain: position, normal, rgba colour, emissive flag.
extern const char* const kMeshVertex;
// Lit or unlit mesh colours × tint, with the scene's lights and fog.
extern const char* const kMeshFragment;
// Water: moving waves in the normal, a sun glint, the tint's alpha.
extern const char* const kWaterFragment;
// The background: a full-screen triangle at the far plane, a gradient by view direction, stars.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Particles and trails: camera-facing quads with premultiplied colour and a soft round edge.
extern const char* const kEffectVertex;
extern const char* const kEffectFragment;

// Most point lights a frame holds (beyond it, the nearest to the camera) and most that light one
// draw call (the strongest where it stands). The shaders' arrays have these sizes.
constexpr int kMaxFrameLights = 64;
constexpr int kMaxLightsPerDraw = 16;

} // namespace host::shaders
