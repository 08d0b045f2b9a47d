#pragma once
// Turns one UI element into triangles for the batch: a rect of texture, cut by a fill method and
// turned about a pivot. Screen pixels, origin bottom-left, y up, like the UI model's rects.

#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

#include <glm/glm.hpp>
#include <vector>

namespace host {

// What the shader reads per vertex.
struct UiVertex {
    glm::vec2 position; // screen pixels
    glm::vec2 uv;       // texture coordinates, v up
    glm::vec4 colour;   // straight RGBA; the shader premultiplies
    float source;       // 0: the picture atlas (RGBA), 1: the text atlas (coverage)
};

struct UiQuad {
    platform::ScreenRect rect; // screen pixels
    glm::vec2 uvMin{0.0f};     // texture coordinates at the rect's lower-left corner
    glm::vec2 uvMax{1.0f};     // and at its upper-right one
    glm::vec4 colour{1.0f};    // straight RGBA
    float source = 0.0f;       // see UiVertex
    platform::FillMethod fill = platform::FillMethod::None;
    float fillAmount = 1.0f; // 0..1, share shown
    glm::vec2 pivot{0.0f};   // screen pixels the rect turns about
    float angle = 0.0f;      // radians, counter-clockwise on screen
};

// Appends the quad's triangles (none when the fill shows nothing).
void appendQuad(const UiQuad& quad, std::vector<UiVertex>& out);

} // namespace host
