/*
 * Draws a scene's visible images and labels as one batch of textured triangles over whatever the
 * framebuffer holds. Each frame, draw saves the GL state, walks the UI elements in their draw
 * order, turns each image or text into a quad in framebuffer pixels, sends the batch and puts the
 * state back. Pictures sample an atlas uploaded once on the first drawn frame; labels are rendered
 * when first needed into a second texture and found again by key. A source number in each vertex
 * selects the texture, so images and text share one draw call and still overlap in the right
 * order. init must succeed first, and until then draw does nothing.
 */
#include "host/desktop/UiRenderer.h"

#include "host/desktop/GlProgram.h"
#include "host/desktop/UiFonts.h"
#include "host/desktop/UiGeometry.h"
#include "host/desktop/UiPictures.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/content/ContentLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <epoxy/gl.h>
#include <set>
#include <spdlog/spdlog.h>
#include <unordered_map>

namespace host {

namespace {

constexpr double kTextKeepSeconds = 3.0; // a label not drawn for this long loses its cache entry
constexpr int kMaxTextAtlas = 4096;      // texels square, when the GL allows it
// Compared with the font size before scaling, so the weight doesn't change with the window: size
// 40 drawn at scale 2 is 80 pixels high and still not bold.
constexpr int kTitleFontSize = 48;       // reference pixels from which labels are bold
constexpr int kTextPadding = 1;          // texels between labels in the atlas

const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in float aSource;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColour;
flat out float vSource;
void main() {
    vUv = aUv;
    vColour = aColour;
    vSource = aSource;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Premultiplied alpha throughout: the picture atlas is stored so, text is white coverage.
const char* const kFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColour;
flat in float vSource;
uniform sampler2D uPictures;
uniform sampler2D uText;
out vec4 fragColour;
void main() {
    vec4 tint = vec4(vColour.rgb * vColour.a, vColour.a);
    if (vSource < 0.5)
        fragColour = texture(uPictures, vUv) * tint;
    else
        fragColour = texture(uText, vUv).r * tint;
}
)";

// The GL state the UI pass changes, put back afterwards so the 3D pass finds what it left.
struct SavedGlState {
    // texture0 and texture1 are the 2D textures bound to units 0 and 1, the two units this
    // renderer uses.
    GLint program = 0, vao = 0, arrayBuffer = 0, activeTexture = 0, texture0 = 0, texture1 = 0;
    GLint blendSrcRgb = 0, blendDstRgb = 0, blendSrcAlpha = 0, blendDstAlpha = 0;
    GLint blendEqRgb = 0, blendEqAlpha = 0, unpackAlignment = 4;
    GLint viewport[4] = {};
    GLboolean blend = GL_FALSE, depthTest = GL_FALSE, cullFace = GL_FALSE, scissor = GL_FALSE;
    GLboolean depthMask = GL_TRUE;

    // The active unit is read before the code switches units to query their bindings. Afterwards
    // unit 1 is left active, so callers select the unit they need themselves.
    void save() {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture0);
        glActiveTexture(GL_TEXTURE1);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture1);
        glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrcRgb);
        glGetIntegerv(GL_BLEND_DST_RGB, &blendDstRgb);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcAlpha);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstAlpha);
        glGetIntegerv(GL_BLEND_EQUATION_RGB, &blendEqRgb);
        glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &blendEqAlpha);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
        glGetIntegerv(GL_VIEWPORT, viewport);
        blend = glIsEnabled(GL_BLEND);
        depthTest = glIsEnabled(GL_DEPTH_TEST);
        cullFace = glIsEnabled(GL_CULL_FACE);
        scissor = glIsEnabled(GL_SCISSOR_TEST);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    }
    static void enable(GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); }
    void restore() const {
        glUseProgram(static_cast<GLuint>(program));
        glBindVertexArray(static_cast<GLuint>(vao));
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture1));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture0));
        // Comes after both binds, which had to switch units to reach their textures.
        glActiveTexture(static_cast<GLenum>(activeTexture));
        // Colour and alpha factors are put back separately, as they were read, because they may
        // differ from each other.
        glBlendFuncSeparate(static_cast<GLenum>(blendSrcRgb), static_cast<GLenum>(blendDstRgb),
                            static_cast<GLenum>(blendSrcAlpha), static_cast<GLenum>(blendDstAlpha));
        glBlendEquationSeparate(static_cast<GLenum>(blendEqRgb), static_cast<GLenum>(blendEqAlpha));
        glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        enable(GL_BLEND, blend);
        enable(GL_DEPTH_TEST, depthTest);
        enable(GL_CULL_FACE, cullFace);
        enable(GL_SCISSOR_TEST, scissor);
        glDepthMask(depthMask);
    }
};

// A rendered label's place in the text atlas.
struct TextEntry {
    int x = 0, y = 0, w = 0, h = 0; // texels; row y is the label's bottom row
    double lastUsed = 0.0;          // seconds on the renderer's clock
};

// Takes only the column of the nine-way alignment, while verticalPlace takes the row: UpperLeft
// gives Left here and 1.0 there. The three centred values fall to the default.
UiLineAlign lineAlign(platform::TextAlignment a) {
    switch (a) {
    case platform::TextAlignment::UpperLeft:
    case platform::TextAlignment::MiddleLeft:
    case platform::TextAlignment::LowerLeft:
        return UiLineAlign::Left;
    case platform::TextAlignment::UpperRight:
    case platform::TextAlignment::MiddleRight:
    case platform::TextAlignment::LowerRight:
        return UiLineAlign::Right;
    default:
        return UiLineAlign::Centre;
    }
}

// 0 at the bottom of the rect, 0.5 in the middle, 1 at the top.
float verticalPlace(platform::TextAlignment a) {
    switch (a) {
    case platform::TextAlignment::UpperLeft:
    case platform::TextAlignment::UpperCenter:
    case platform::TextAlignment::UpperRight:
        return 1.0f;
    case platform::TextAlignment::LowerLeft:
    case platform::TextAlignment::LowerCenter:
    case platform::TextAlignment::LowerRight:
        return 0.0f;
    default:
        return 0.5f;
    }
}

} // namespace

// Holds all the state behind the public class, so users of the header need neither the GL nor the
// font headers.
struct UiRenderer::Impl {
    bool ready = false;        // init succeeded
    GlProgram program;         // the UI shader
    GLuint vao = 0, vbo = 0;   // the batch, refilled every frame
    GLint screenUniform = -1;  // uScreen
    GLuint pictureTexture = 0; // the picture atlas, RGBA8 premultiplied
    GLuint textTexture = 0;    // labels, R8 coverage
    int textAtlasSize = 0;     // texels square

    UiFonts fonts;
    bool picturesLoaded = false;                   // the atlas is built on the first frame
    std::map<std::string, UiAtlasRegion> pictures; // by picture id
    UiAtlasRegion white;                           // for plain rects
    std::set<std::string> warnedPictures;          // unknown ids, warned once each

    std::unordered_map<std::string, TextEntry> texts; // by label key (text, size, wrap, alignment)
    // Labels fill the atlas in rows from the bottom: shelfX is the next free column, shelfY the
    // current row's bottom edge and shelfHeight its tallest label so far, which decides where the
    // next row begins.
    int shelfX = 0, shelfY = 0, shelfHeight = 0;      // next free place in the text atlas
    double lastSweep = 0.0;                           // when unused labels were last dropped
    bool warnedHugeText = false;                      // a label larger than the atlas was cut
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

    std::vector<UiVertex> vertices; // this frame's batch
    glm::vec2 screen{1.0f};         // framebuffer pixels of this frame

    // init sets ready last, after all four objects exist, and its failing returns come before the
    // first is made, so the flag alone tells whether there is anything to delete. The GL context
    // must still be current here.
    ~Impl() {
        if (!ready)
            return;
        glDeleteBuffers(1, &vbo);
        glDeleteVertexArrays(1, &vao);
        glDeleteTextures(1, &pictureTexture);
        glDeleteTextures(1, &textTexture);
    }

    // Seconds since construction, on a steady clock, so a change of the system time can't age or
    // revive cached labels.
    double now() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    bool init(std::string& error) {
        if (!fonts.init(error))
            return false;
        if (!program.build("UI", kVertexShader, kFragmentShader, error))
            return false;
        screenUniform = program.uniform("uScreen");
        // The sampler units are set once: pictures on 0 and text on 1, matching what draw binds.
        // The current program is kept by hand because the full state is saved only further down.
        GLint savedProgram = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &savedProgram);
        program.use();
        program.set("uPictures", 0);
        program.set("uText", 1);
        glUseProgram(static_cast<GLuint>(savedProgram));

        SavedGlState saved;
        saved.save();
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        // The vertex array records the attribute layout together with the buffer bound at this
        // moment, so both must be bound before the attributes are described.
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        floatAttribute<UiVertex>(0, 2, offsetof(UiVertex, position));
        floatAttribute<UiVertex>(1, 2, offsetof(UiVertex, uv));
        floatAttribute<UiVertex>(2, 4, offsetof(UiVertex, colour));
        floatAttribute<UiVertex>(3, 1, offsetof(UiVertex, source));

        GLint maxTexture = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
        textAtlasSize = std::min(kMaxTextAtlas, static_cast<int>(maxTexture));
        glActiveTexture(GL_TEXTURE1);
        glGenTextures(1, &textTexture);
        glBindTexture(GL_TEXTURE_2D, textTexture);
        // The atlas starts as zeros, so the padding between labels has no coverage.
        const std::vector<std::uint8_t> blank(static_cast<std::size_t>(textAtlasSize) * textAtlasSize, 0);
        // Rows of one-byte texels are tightly packed. With GL's default alignment of 4, a label 5
        // texels wide would be read as if each row took 8 bytes.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, textAtlasSize, textAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                     blank.data());
        // Labels are drawn texel for pixel; nearest keeps them sharp.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenTextures(1, &pictureTexture);
        saved.restore();
        ready = true;
        return true;
    }

    void loadPictures(const std::filesystem::path& contentDir) {
        // Set before loading, so a missing or bad file is tried and logged once, not on every
        // frame.
        picturesLoaded = true;
        UiPictureAtlas atlas = loadPictureAtlas(contentDir / "ui" / "pictures.json");
        GLint maxTexture = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
        if (atlas.bitmap.width > maxTexture || atlas.bitmap.height > maxTexture) {
            spdlog::error("UI: the picture atlas of {}x{} texels is larger than this GL's {}; pictures draw "
                          "as plain rects",
                          atlas.bitmap.width, atlas.bitmap.height, maxTexture);
            // An empty description leaves only the white block, so each picture id is then unknown
            // and pictureRegion answers with white.
            atlas = buildPictureAtlas("{}");
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, pictureTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlas.bitmap.width, atlas.bitmap.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, atlas.bitmap.rgba.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        // This filter reads the whole mipmap chain made just above; without the chain the texture
        // would be incomplete and could not be sampled properly.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        pictures = std::move(atlas.pictures);
        white = atlas.white;
        spdlog::debug("UI: {} pictures in a {}x{} atlas", pictures.size(), atlas.bitmap.width,
                      atlas.bitmap.height);
    }

    // Sends the queued triangles.
    void flush() {
        // Leaves the batch empty in either case. It relies on the program, vertex array, buffer
        // and textures that draw has bound, and may run more than once a frame when placeText runs
        // out of room.
        if (vertices.empty())
            return;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)),
                     vertices.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
        vertices.clear();
    }

    // A place for w × h texels in the text atlas. When it is full the queued triangles are drawn and
    // the atlas starts over empty (labels still on screen render again as they are drawn).
    glm::ivec2 placeText(int w, int h) {
        // Starts a new row when the label doesn't fit beside the last one. In a 4096 atlas with
        // shelfX at 4000, a label 120 wide would end at 4120, so it goes to column 0, one padding
        // texel above the row's tallest label.
        if (shelfX + w > textAtlasSize) {
            shelfY += shelfHeight + kTextPadding;
            shelfX = 0;
            shelfHeight = 0;
        }
        // The queued quads must be drawn before their texels are overwritten, and the entries
        // forgotten because their places will be reused. After the restart any label fits, since
        // textEntry cuts sizes to the atlas first.
        if (shelfY + h > textAtlasSize) {
            flush();
            texts.clear();
            shelfX = shelfY = shelfHeight = 0;
        }
        const glm::ivec2 at(shelfX, shelfY);
        shelfX += w + kTextPadding;
        shelfHeight = std::max(shelfHeight, h);
        return at;
    }

    // Finds the label in the cache or renders and uploads it. The colour is not part of the key,
    // since it is applied per vertex, so equal labels in different colours share one entry. The
    // returned pointer holds until the cache is next cleared or swept; addText uses it up at once.
    const TextEntry* textEntry(const platform::Text& text, int pixelSize, int wrapWidth, double time) {
        const bool bold = text.fontSize >= kTitleFontSize;
        std::string key = text.text;
        // The control character separates the text from the numbers. "Pause" at font size 48 and
        // scale 1.5, unwrapped, gives the text, the separator, "72/0/", the alignment's number and
        // "b".
        key += '\x1f' + std::to_string(pixelSize) + '/' + std::to_string(wrapWidth) + '/' +
               std::to_string(static_cast<int>(lineAlign(text.alignment))) + (bold ? "b" : "");
        if (auto it = texts.find(key); it != texts.end()) {
            it->second.lastUsed = time;
            return &it->second;
        }
        UiCoverage coverage;
        if (!fonts.render(text.text, pixelSize, bold, wrapWidth, lineAlign(text.alignment), coverage))
            return nullptr;
        TextEntry entry;
        entry.w = std::min(coverage.width, textAtlasSize);
        entry.h = std::min(coverage.height, textAtlasSize);
        if ((entry.w < coverage.width || entry.h < coverage.height) && !warnedHugeText) {
            warnedHugeText = true;
            spdlog::warn("UI: a label of {}x{} pixels is cut to the text atlas", coverage.width,
                         coverage.height);
        }
        // May clear the whole cache, so the new entry is added only afterwards.
        const glm::ivec2 at = placeText(entry.w, entry.h);
        entry.x = at.x;
        entry.y = at.y;
        entry.lastUsed = time;
        // The font renders rows from the top; the atlas keeps v up like the screen.
        std::vector<std::uint8_t> flipped(static_cast<std::size_t>(entry.w) * entry.h);
        // Source rows are coverage.width apart and target rows entry.w apart, which differ when a
        // label is cut; a cut label keeps its left columns and top rows. In a label of 3 rows, row
        // 0 lands in row 2.
        for (int y = 0; y < entry.h; ++y)
            std::copy_n(&coverage.alpha[static_cast<std::size_t>(y) * coverage.width], entry.w,
                        &flipped[static_cast<std::size_t>(entry.h - 1 - y) * entry.w]);
        // The upload goes to whatever is bound to unit 1, which draw has set to the text atlas
        // before any label is handled.
        glActiveTexture(GL_TEXTURE1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, entry.x, entry.y, entry.w, entry.h, GL_RED, GL_UNSIGNED_BYTE,
                        flipped.data());
        return &texts.emplace(std::move(key), entry).first->second;
    }

    // Runs at most once a second and removes only map entries. Their texels stay taken until
    // placeText starts the atlas over, and a dropped label that returns is rendered into a new
    // place.
    void sweepTexts(double time) {
        if (time - lastSweep < 1.0)
            return;
        lastSweep = time;
        std::erase_if(texts, [&](const auto& kv) { return time - kv.second.lastUsed > kTextKeepSeconds; });
    }

    // An empty id is a plain rect and gets white without a warning: white texels leave just the
    // element's own colour. An unknown id looks the same, but insert reports it as new the first
    // time, which logs it once.
    const UiAtlasRegion& pictureRegion(const std::string& id) {
        if (id.empty())
            return white;
        if (auto it = pictures.find(id); it != pictures.end())
            return it->second;
        if (warnedPictures.insert(id).second)
            spdlog::warn("UI: unknown picture '{}'", id);
        return white;
    }

    void addImage(const platform::Image& image, const platform::ScreenRect& rect, glm::vec2 pivot,
                  float angle) {
        UiQuad q;
        q.rect = rect;
        // A button on the same object multiplies its tint into the image's colour. The clamp keeps
        // channels in range: 0.9 times a tint of 1.2 would be 1.08 and becomes 1.
        q.colour = image.color;
        if (const auto* button = image.object().getComponent<platform::Button>();
            button && button->isActiveAndEnabled())
            q.colour = glm::clamp(q.colour * button->tint(), 0.0f, 1.0f); // held or under the mouse
        const UiAtlasRegion& region = pictureRegion(image.picture);
        q.uvMin = region.uvMin;
        q.uvMax = region.uvMax;
        q.fill = image.fillMethod;
        q.fillAmount = image.fillAmount();
        q.pivot = pivot;
        q.angle = angle;
        appendQuad(q, vertices);
    }

    void addText(const platform::Text& text, const platform::ScreenRect& rect, float pixelsPerReference,
                 glm::vec2 pivot, float angle, double time) {
        // Empty or fully transparent text is skipped before it can take up room in the atlas.
        if (text.text.empty() || text.color.w <= 0.0f)
            return;
        const int pixelSize =
            static_cast<int>(std::lround(static_cast<float>(text.fontSize) * pixelsPerReference));
        if (pixelSize < 1)
            return;
        // 0 stands for no wrapping, so a wrapped label in a rect narrower than one pixel is held
        // at 1.
        const int wrapWidth = text.wrap ? std::max(1, static_cast<int>(std::floor(rect.w))) : 0;
        const TextEntry* entry = textEntry(text, pixelSize, wrapWidth, time);
        if (!entry)
            return;
        // The quad takes the label's size, not the rect's, and this is the share of the spare
        // width to its left. A label 51 wide, centred in a rect at x = 100 and 200 wide, starts at
        // 100 + 149 * 0.5 = 174.5, rounded to 175. A label wider than its rect has negative spare
        // width and sticks out on both sides when centred.
        const float across = lineAlign(text.alignment) == UiLineAlign::Left     ? 0.0f
                             : lineAlign(text.alignment) == UiLineAlign::Centre ? 0.5f
                                                                                : 1.0f;
        const auto w = static_cast<float>(entry->w), h = static_cast<float>(entry->h);
        UiQuad q;
        // Whole pixels, so each texel lands on one pixel.
        q.rect = {std::round(rect.x + (rect.w - w) * across),
                  std::round(rect.y + (rect.h - h) * verticalPlace(text.alignment)), w, h};
        const float size = static_cast<float>(textAtlasSize);
        q.uvMin = glm::vec2(static_cast<float>(entry->x), static_cast<float>(entry->y)) / size;
        q.uvMax =
            glm::vec2(static_cast<float>(entry->x + entry->w), static_cast<float>(entry->y + entry->h)) /
            size;
        q.colour = text.color;
        // Makes the fragment shader read the text atlas, whose red channel is coverage, instead of
        // the pictures.
        q.source = 1.0f;
        q.pivot = pivot;
        q.angle = angle;
        appendQuad(q, vertices);
    }

    void draw(platform::Scene& scene, int widthPx, int heightPx) {
        if (!ready || widthPx <= 0 || heightPx <= 0)
            return;
        platform::Engine& engine = scene.engine();
        // Saved before loadPictures, which changes texture bindings and the unpack alignment too.
        SavedGlState saved;
        saved.save();
        if (!picturesLoaded)
            loadPictures(engine.content().contentDir());

        // The UI model lays out in the engine's screen size; the framebuffer may differ (high-DPI).
        screen = glm::vec2(static_cast<float>(widthPx), static_cast<float>(heightPx));
        // With an engine screen of 1280x720 and a framebuffer of 2560x1440 this is 2 on both axes.
        // The lower bound of 1 avoids a division by zero while the engine has no size.
        const glm::vec2 toPixels = screen / glm::max(glm::vec2(static_cast<float>(engine.screenWidth()),
                                                               static_cast<float>(engine.screenHeight())),
                                                     glm::vec2(1.0f));

        glViewport(0, 0, widthPx, heightPx);
        // Elements are layered by draw order alone, so depth is neither tested nor written.
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        // The shader's output is already multiplied by alpha, so the source factor is one.
        // Multiplying by alpha again would turn half-transparent white over black into 0.25
        // instead of 0.5.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Set for the whole frame, since textEntry uploads new labels in the middle of it.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        program.use();
        glUniform2f(screenUniform, screen.x, screen.y);
        glBindVertexArray(vao);
        // The array buffer binding is not part of the vertex array's state, and flush fills
        // whichever buffer is bound.
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, pictureTexture);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, textTexture);

        const double time = now();
        vertices.clear();
        for (const platform::UiDrawItem& item : engine.ui().visibleElementsInDrawOrder()) {
            const platform::Graphic* graphic = item.graphic.get();
            if (!graphic)
                continue;
            const platform::ScreenRect rect{item.rect.x * toPixels.x, item.rect.y * toPixels.y,
                                            item.rect.w * toPixels.x, item.rect.h * toPixels.y};
            const platform::SceneObject& object = graphic->object();
            // Turned elements (the steering wheel) turn about their pivot, by their rotation about z.
            const glm::vec3 right = object.transform().rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
            // The angle of the object's turned x axis, in radians: a quarter turn about z sends
            // (1, 0) to (0, 1), which gives pi / 2. Angles up to 0.0001 count as not turned.
            const float angle = std::atan2(right.y, right.x);
            const auto* text = dynamic_cast<const platform::Text*>(graphic);
            const bool turned = std::abs(angle) > 1e-4f;
            platform::UiFrame frame;
            // The frame is needed for the pivot of turned elements and for the scale of text. A
            // label of size 20 with a frame scale of 1.5 and 2 pixels per engine unit is rendered
            // at 60 pixels; the scale's sign is dropped, so a mirrored frame still gives a
            // positive size.
            if (turned || text)
                frame = platform::uiFrameOf(object);
            const glm::vec2 pivot = turned ? frame.origin * toPixels : glm::vec2(0.0f);
            if (const auto* image = dynamic_cast<const platform::Image*>(graphic))
                addImage(*image, rect, pivot, turned ? angle : 0.0f);
            else if (text)
                addText(*text, rect, std::abs(frame.scale.y) * toPixels.y, pivot, turned ? angle : 0.0f,
                        time);
        }
        // Must come before the restore, because the batch needs the program, blending and textures
        // set above.
        flush();
        sweepTexts(time);
        saved.restore();
    }
};

// Constructor and destructor are defined here because unique_ptr needs the complete Impl to delete
// it, and the header only declares that type.
UiRenderer::UiRenderer() : impl_(std::make_unique<Impl>()) {}
UiRenderer::~UiRenderer() = default;

bool UiRenderer::init(std::string& error) {
    // Removes a message left by an earlier call, so text in error belongs to this attempt.
    error.clear();
    return impl_->init(error);
}

void UiRenderer::draw(platform::Scene& scene, int widthPx, int heightPx) {
    impl_->draw(scene, widthPx, heightPx);
}

} // namespace host
