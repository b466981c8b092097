/*
 * Draws a finished DrawList with OpenGL ES 3: a gradient backdrop first, then the list's calls in
 * their order. Construction checks the context, picks a font, links the programs and uploads the
 * sprite atlas; Render then sends the scene's vertices and indices once and walks the calls,
 * switching scissor and program as they ask. Text calls take a side path: strings are rasterised
 * by SDL2_ttf, cached by text and pixel size in a shared texture, and drawn as quads from a second
 * set of buffers. The GL context must be current for construction, drawing and destruction alike.
 */
#include "platform/render/gles_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <tuple>

#include <SDL2/SDL_ttf.h>
#include <fmt/format.h>

#include "platform/log.h"
#include "platform/render/gl.h"
#include "platform/render/skyline_packer.h"

namespace cascade::render {
namespace {

// Maps world units to clip space: with centre 2 and half size 4, x = 6 lands on 1, the right edge.
// The attribute locations must match those in Describe. The raw strings begin right at #version
// because GLSL ES 3.00 accepts nothing before it.
constexpr const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aUv2;
layout(location = 3) in vec4 aColor;
uniform vec2 uCentre;
uniform vec2 uHalfSize;
out vec2 vUv;
out vec2 vUv2;
out vec4 vColor;
void main() {
    gl_Position = vec4((aPosition - uCentre) / uHalfSize, 0.0, 1.0);
    vUv = aUv;
    vUv2 = aUv2;
    vColor = aColor;
}
)";

// Serves text calls as well as atlas sprites. A premultiplied texel times a premultiplied vertex
// colour is again premultiplied, which is what the blend function set in Render expects.
constexpr const char* kAtlasFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec2 vUv2;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// Surface points carry uv2.x < 0 and their cell coordinates in uv; they tile the two cell pictures
// in a checkerboard. Frame pieces read the atlas at uv2.
constexpr const char* kSurfaceFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uTexture;
uniform vec4 uTile;
uniform vec4 uTileAlt;
in vec2 vUv;
in vec2 vUv2;
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec2 uv = vUv2;
    if (vUv2.x < 0.0) {
        vec2 cell = floor(vUv);
        vec2 f = vUv - cell;
        vec4 r = mod(cell.x + cell.y, 2.0) >= 1.0 ? uTileAlt : uTile;
        uv = vec2(mix(r.x, r.z, f.x), mix(r.w, r.y, f.y));
    }
    fragColor = texture(uTexture, uv) * vColor;
}
)";

// The backdrop: colours only.
constexpr const char* kPlainFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec2 vUv2;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The caller owns the returned shader. On failure the shader is deleted before the throw, and
// `name` tells in the message which source was at fault.
GLuint Compile(GLenum kind, const char* source, const char* name) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw RendererError(fmt::format("the {} shader does not compile: {}", name, log));
    }
    return shader;
}

// A location of -1 means the linked program has no such active uniform, as with the texture and
// tiles of the backdrop program; Use tests for that.
struct Program {
    GLuint id = 0;
    GLint centre = -1, halfSize = -1, texture = -1, tile = -1, tileAlt = -1;
};

// Pairs the shared vertex shader with one fragment shader. The caller owns the program.
Program Link(const char* fragment, const char* name) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader, "vertex");
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, name);
    Program p;
    p.id = glCreateProgram();
    glAttachShader(p.id, vs);
    glAttachShader(p.id, fs);
    glLinkProgram(p.id);
    // Deleting an attached shader just marks it; GL frees it together with the program, so nothing
    // has to remember the two names.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
        glDeleteProgram(p.id);
        throw RendererError(fmt::format("the {} shader program does not link: {}", name, log));
    }
    p.centre = glGetUniformLocation(p.id, "uCentre");
    p.halfSize = glGetUniformLocation(p.id, "uHalfSize");
    p.texture = glGetUniformLocation(p.id, "uTexture");
    p.tile = glGetUniformLocation(p.id, "uTile");
    p.tileAlt = glGetUniformLocation(p.id, "uTileAlt");
    return p;
}

// Leaves the new texture bound to the active unit. The first row of `pixels` lies at v = 0, so for
// images stored top row first a smaller v is higher up in the picture.
GLuint UploadTexture(int width, int height, const void* pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // There are no mipmaps, and the default minifying filter wants them: without this line the
    // texture would count as incomplete and not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

const char* GlErrorName(GLenum error) {
    switch (error) {
        case GL_INVALID_ENUM: return "invalid enum";
        case GL_INVALID_VALUE: return "invalid value";
        case GL_INVALID_OPERATION: return "invalid operation";
        case GL_OUT_OF_MEMORY: return "out of memory";
        case GL_INVALID_FRAMEBUFFER_OPERATION: return "invalid framebuffer operation";
        default: return "unknown error";
    }
}

// GL keeps an error flagged until it is asked for, so the one reported may come from any call
// since the previous check; `what` names the stretch of work, not the exact call.
void CheckGl(const char* what) {
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) throw RendererError(fmt::format("GL {} while {}", GlErrorName(error), what));
}

// Every laid-out text lives in one texture, so neighbouring texts are drawn in one call.
constexpr int kTextAtlasSize = 1024;
// Clear pixels around each text, so filtering never reads its neighbour.
constexpr int kTextPadding = 1;
// Texts not drawn for this many frames give their place up.
constexpr std::int64_t kStaleFrames = 240;

// A text laid out once as white glyphs (premultiplied) in the text texture, kept while it is drawn.
struct TextEntry {
    PixelRect rect;  // the glyphs, inside the padding
    // Value of Impl::frame when the text was last asked for; DropStaleTexts measures age from it.
    std::int64_t lastUsed = 0;
};

}  // namespace

// Order matters in a font list: OpenFont settles on the first path that opens, so later ones are
// fallbacks.
std::vector<std::string> DefaultFonts() {
    return {"/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
            "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
}

// Owns the GL objects and the SDL2_ttf state behind the renderer. Members start at zero or empty
// and are filled by the GlesRenderer constructor in a fixed order; the drawing methods count on
// all of that having run.
struct GlesRenderer::Impl {
    RendererOptions options;
    std::string fontPath;
    Program atlasProgram, surfaceProgram, plainProgram;
    GLuint atlas = 0;
    // Slot 0 holds the frame's list, slot 1 the small quads drawn between its calls.
    GLuint vao[2] = {}, vbo[2] = {}, ibo[2] = {};
    // Set once TTF_Init has succeeded, so that the destructor balances it with TTF_Quit.
    bool ttfStarted = false;
    std::map<int, TTF_Font*> fonts;  // by pixel size
    // Keyed by string and pixel size, so one string at two sizes takes two places. The map never
    // moves its entries, so pointers from Text survive later insertions, but not ResetTextAtlas.
    std::map<std::tuple<std::string, int>, TextEntry> texts;
    GLuint textAtlas = 0;
    // Empty until MakeTextAtlas; Text uses it without checking. It must always be renewed together
    // with `texts`, since both describe the same texture.
    std::optional<SkylinePacker> textPacker;
    // Raised by Text when the packer finds no room; lowered by ResetTextAtlas and nowhere else.
    bool textAtlasFull = false;
    std::vector<std::uint32_t> scratchIndices;
    std::int64_t frame = 0;
    // Corners of the slot 1 quads, first the backdrop's and then each text call's. Refilling it is
    // fine after Upload, because glBufferData has copied the contents by then.
    std::vector<DrawVertex> scratch;

    explicit Impl(RendererOptions o) : options(std::move(o)) {}

    ~Impl() {
        if (textAtlas) glDeleteTextures(1, &textAtlas);
        // Fonts have to be closed before TTF_Quit, which shuts down the library they belong to.
        for (auto& [size, font] : fonts) TTF_CloseFont(font);
        if (ttfStarted) TTF_Quit();
        if (atlas) glDeleteTextures(1, &atlas);
        // GL ignores zero names here, so buffers and vertex arrays that were never made need no
        // test.
        glDeleteBuffers(2, vbo);
        glDeleteBuffers(2, ibo);
        glDeleteVertexArrays(2, vao);
        for (const Program* p : {&atlasProgram, &surfaceProgram, &plainProgram})
            if (p->id) glDeleteProgram(p->id);
    }

    // Tries the configured paths in order and remembers the first one that opens. A missing file
    // is passed over silently, one that exists but does not open is logged, and running out of
    // paths throws with the list of those tried.
    void OpenFont() {
        if (TTF_Init() != 0) throw RendererError(fmt::format("SDL2_ttf does not start: {}", TTF_GetError()));
        ttfStarted = true;
        for (const std::string& path : options.fonts) {
            if (!std::filesystem::exists(path)) continue;
            // The probe at size 16 just proves that the file is a usable font; the sizes really
            // drawn are opened by Font on demand.
            if (TTF_Font* probe = TTF_OpenFont(path.c_str(), 16)) {
                TTF_CloseFont(probe);
                fontPath = path;
                return;
            }
            Log::Warning("font {} does not open: {}", path, TTF_GetError());
        }
        std::string tried;
        for (const std::string& path : options.fonts) tried += (tried.empty() ? "" : ", ") + path;
        throw RendererError(fmt::format("no font found (tried {}); run scripts/setup to install the font packages",
                                        tried.empty() ? "none" : tried));
    }

    // Opens each pixel size once and keeps it until destruction, so callers must not close the
    // result. Throws if the font file can no longer be opened.
    TTF_Font* Font(int pixels) {
        const auto found = fonts.find(pixels);
        if (found != fonts.end()) return found->second;
        TTF_Font* font = TTF_OpenFont(fontPath.c_str(), pixels);
        if (!font) throw RendererError(fmt::format("font {} does not open at {} px: {}", fontPath, pixels, TTF_GetError()));
        fonts.emplace(pixels, font);
        return font;
    }

    void MakeTextAtlas() {
        // Starts out fully transparent, so the padding around the first texts is clear from the
        // beginning.
        const std::vector<std::uint8_t> clear(static_cast<std::size_t>(kTextAtlasSize) * kTextAtlasSize * 4, 0);
        textAtlas = UploadTexture(kTextAtlasSize, kTextAtlasSize, clear.data());
        textPacker.emplace(kTextAtlasSize, kTextAtlasSize);
    }

    // Starts the text texture afresh (its old pixels are overwritten as places are given again).
    void ResetTextAtlas() {
        // Every TextEntry pointer handed out before is dangling after this. Quads already drawn
        // this frame are unaffected, because GL carries out later texture writes after earlier
        // draws.
        texts.clear();
        textPacker.emplace(kTextAtlasSize, kTextAtlasSize);
        textAtlasFull = false;
    }

    // The text as white glyphs with a clear border, premultiplied.
    std::optional<Image> LayOut(const std::string& text, int pixels) {
        const SDL_Color white{255, 255, 255, 255};
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(Font(pixels), text.c_str(), white);
        if (!rendered) {
            Log::Warning("text '{}' cannot be laid out: {}", text, TTF_GetError());
            return std::nullopt;
        }
        // The conversion fixes the byte order whatever format SDL2_ttf returns: on a little-endian
        // machine the bytes run R, G, B, A, so alpha is byte 3 of each pixel.
        SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(rendered);
        if (!surface) return std::nullopt;
        // A 50 by 20 rendering becomes an image of 52 by 22, one clear pixel on each side.
        Image image(surface->w + 2 * kTextPadding, surface->h + 2 * kTextPadding);
        for (int y = 0; y < surface->h; ++y) {
            // Steps by pitch, not width times 4, since SDL may pad its rows.
            const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
            for (int x = 0; x < surface->w; ++x) {
                const std::uint8_t a = row[x * 4 + 3];
                // White premultiplied by its alpha is the alpha in all four channels; the vertex
                // colour then tints it.
                image.At(x + kTextPadding, y + kTextPadding) = {a, a, a, a};
            }
        }
        SDL_FreeSurface(surface);
        return image;
    }

    // The text's place in the text texture, laying it out on first use; nothing when it cannot be laid
    // out or the texture is full (textAtlasFull then tells).
    const TextEntry* Text(const std::string& text, int pixels) {
        const auto key = std::make_tuple(text, pixels);
        const auto found = texts.find(key);
        if (found != texts.end()) {
            // Marking a hit as used is what keeps a text that is still drawn from counting as
            // stale.
            found->second.lastUsed = frame;
            return &found->second;
        }
        // Laid out before asking for a place, because the packer needs the size. A failed text is
        // not stored, so the next request tries again.
        const std::optional<Image> image = LayOut(text, pixels);
        if (!image) return nullptr;
        const std::optional<PixelRect> place = textPacker->Insert(image->Width(), image->Height());
        if (!place) {
            textAtlasFull = true;
            return nullptr;
        }
        // Changes the texture binding, so drawing code has to bind its own texture after any call
        // to Text.
        glBindTexture(GL_TEXTURE_2D, textAtlas);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, place->x, place->y, image->Width(), image->Height(), GL_RGBA,
                        GL_UNSIGNED_BYTE, image->Bytes());
        // The stored rectangle leaves the border out: a 52 by 22 image placed at (100, 200) is
        // kept as (101, 201) with size 50 by 20.
        const PixelRect glyphs{place->x + kTextPadding, place->y + kTextPadding, image->Width() - 2 * kTextPadding,
                               image->Height() - 2 * kTextPadding};
        return &texts.emplace(key, TextEntry{glyphs, frame}).first->second;
    }

    // When texts no longer drawn take too much of the texture, it starts afresh; the texts still drawn
    // are laid out again as they come.
    void DropStaleTexts() {
        std::size_t stale = 0;
        // A text last used in frame 100 becomes stale in frame 341, when its age first exceeds
        // 240.
        for (const auto& [key, entry] : texts) stale += frame - entry.lastUsed > kStaleFrames;
        // Of 10 texts, 6 stale ones trigger a fresh start and 5 do not, unless the texture is
        // full, when a single one suffices. With none stale a restart would free nothing of use,
        // so it is left alone.
        if (stale > 0 && (textAtlasFull || stale * 2 > texts.size())) ResetTextAtlas();
    }

    // Uniforms belong to the program, so the view is set again for each draw. The sampler reads
    // unit 0, the unit Render makes active.
    void Use(const Program& p, const CameraView& view) {
        glUseProgram(p.id);
        glUniform2f(p.centre, view.centre.x, view.centre.y);
        glUniform2f(p.halfSize, view.halfWidth(), view.halfHeight);
        if (p.texture >= 0) glUniform1i(p.texture, 0);
        // Packs a region as (u0, v0, u1, v1), the order in which the surface shader takes x, y, z
        // and w apart.
        const auto tile = [](GLint at, const AtlasRegion& r) {
            if (at >= 0) glUniform4f(at, r.u0, r.v0, r.u1, r.v1);
        };
        tile(p.tile, options.surfaceTile);
        tile(p.tileAlt, options.surfaceTileAlt);
    }

    // Replaces the whole content of a slot and leaves its vertex array bound, ready for the draw
    // that follows. The vertex array must be bound first, because it records the index buffer
    // binding; otherwise another slot's would be changed.
    void Upload(int slot, const std::vector<DrawVertex>& vertices, const std::vector<std::uint32_t>& indices) {
        glBindVertexArray(vao[slot]);
        glBindBuffer(GL_ARRAY_BUFFER, vbo[slot]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(DrawVertex)), vertices.data(),
                     GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo[slot]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STREAM_DRAW);
    }

    void MakeBuffers() {
        glGenVertexArrays(2, vao);
        glGenBuffers(2, vbo);
        glGenBuffers(2, ibo);
        for (int slot = 0; slot < 2; ++slot) Describe(slot);
    }

    // Records the DrawVertex layout in the slot's vertex array. The pointers attach to the buffer
    // bound at this moment, and Upload later refills that same buffer, so once is enough.
    void Describe(int slot) {
        glBindVertexArray(vao[slot]);
        glBindBuffer(GL_ARRAY_BUFFER, vbo[slot]);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo[slot]);
        const auto stride = static_cast<GLsizei>(sizeof(DrawVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DrawVertex, x)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DrawVertex, u)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DrawVertex, u2)));
        glEnableVertexAttribArray(3);
        // Normalised, so a byte of 255 reaches the shader as 1.0. Red in the lowest byte comes
        // first in memory on a little-endian machine, matching aColor.r.
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(DrawVertex, color)));
    }

    // The quad of a laid-out text, its anchor on `text.position`, pixel for pixel on screen.
    void QuadOfText(const DrawText& text, const TextEntry& t, float worldPerPixel, Vector2 shift, Color tint) {
        const float w = static_cast<float>(t.rect.width) * worldPerPixel, h = static_cast<float>(t.rect.height) * worldPerPixel;
        // The anchor is a fraction of the quad: with anchor 0.5, width 2 and position 10 the left
        // edge is at 9.
        const float x0 = text.position.x - text.anchor.x * w + shift.x, y0 = text.position.y - text.anchor.y * h + shift.y;
        constexpr float kSide = static_cast<float>(kTextAtlasSize);
        const float u0 = static_cast<float>(t.rect.x) / kSide, u1 = static_cast<float>(t.rect.x + t.rect.width) / kSide;
        const float v0 = static_cast<float>(t.rect.y) / kSide, v1 = static_cast<float>(t.rect.y + t.rect.height) / kSide;
        const std::uint32_t c = PackPremultiplied(tint);
        const auto base = static_cast<std::uint32_t>(scratch.size());
        // World y grows upwards while the glyph rows run downwards, so the lower corners take v1
        // and the upper ones v0.
        scratch.push_back({x0, y0, u0, v1, 0, 0, c});
        scratch.push_back({x0 + w, y0, u1, v1, 0, 0, c});
        scratch.push_back({x0 + w, y0 + h, u1, v0, 0, 0, c});
        scratch.push_back({x0, y0 + h, u0, v0, 0, 0, c});
        for (std::uint32_t k : {0u, 1u, 2u, 2u, 3u, 0u}) scratchIndices.push_back(base + k);
    }

    // Places the texts of a call in the text texture; when it is full, starts it afresh once.
    std::vector<const TextEntry*> PlaceTexts(const DrawList& list, const DrawCall& call, const std::vector<int>& pixels) {
        // Entry i belongs to text i of the call; a text without a place stays in as null so the
        // indices keep matching.
        std::vector<const TextEntry*> entries;
        for (int attempt = 0;; ++attempt) {
            entries.clear();
            for (int i = 0; i < call.textCount; ++i)
                entries.push_back(Text(list.texts[static_cast<std::size_t>(call.text + i)].text, pixels[static_cast<std::size_t>(i)]));
            // After the second try the entries stand, those that did not fit left out: starting afresh
            // again would free the ones just placed.
            if (!textAtlasFull || attempt == 1) break;
            ResetTextAtlas();
        }
        return entries;
    }

    // The texts of a call in one draw: every shadow first, then every face.
    bool DrawTexts(const DrawList& list, const DrawCall& call, const CameraView& view) {
        // A call whose range does not lie within the list's texts draws nothing.
        if (call.text < 0 || call.textCount <= 0 || static_cast<std::size_t>(call.text + call.textCount) > list.texts.size())
            return false;
        const float perPixel = view.worldPerPixel();
        std::vector<int> pixels;
        for (int i = 0; i < call.textCount; ++i) {
            const DrawText& text = list.texts[static_cast<std::size_t>(call.text + i)];
            const float made = text.rasterHeight > 0.0f ? text.rasterHeight : text.height;
            // The clamp bounds the glyph sizes made. A text of 400 pixels is rasterised at 256 and
            // then stretched by the scale computed below.
            pixels.push_back(std::clamp(static_cast<int>(std::lround(made / perPixel)), 6, 256));
        }
        const std::vector<const TextEntry*> entries = PlaceTexts(list, call, pixels);
        scratch.clear();
        scratchIndices.clear();
        // Two passes over the same entries, so that no shadow darkens the face of a neighbouring
        // text.
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i < call.textCount; ++i) {
                const TextEntry* entry = entries[static_cast<std::size_t>(i)];
                if (!entry) continue;
                const DrawText& text = list.texts[static_cast<std::size_t>(call.text + i)];
                const float px = static_cast<float>(pixels[static_cast<std::size_t>(i)]);
                // Stretch from the rasterised size to the wanted one. With 0.01 units per pixel
                // and a raster height of 0.5, px is 50; a height of 0.75 then gives 0.75 / 0.5 =
                // 1.5.
                const float scale = text.height / (px * perPixel);
                // The shadow falls 6% of the pixel size, but at least one pixel: 50 px gives 3
                // pixels down and 1.8 to the right. Its alpha follows the text's, so both fade
                // together.
                const float shadow = std::max(1.0f, px * 0.06f) * perPixel;
                if (pass == 0)
                    QuadOfText(text, *entry, perPixel * scale, {shadow * 0.6f, -shadow}, {0.05f, 0.02f, 0.12f, 0.55f * text.color.a});
                else
                    QuadOfText(text, *entry, perPixel * scale, {}, text.color);
            }
        }
        if (scratchIndices.empty()) return false;
        Use(atlasProgram, view);
        Upload(1, scratch, scratchIndices);
        // Bound after PlaceTexts and Use, just before the draw, since Render may have left the
        // sprite atlas bound.
        glBindTexture(GL_TEXTURE_2D, textAtlas);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(scratchIndices.size()), GL_UNSIGNED_INT, nullptr);
        // Render uploads the scene once and expects slot 0 to stay bound for the calls after this
        // one.
        glBindVertexArray(vao[0]);
        return true;
    }
};

// Checks the context version before the set-up that depends on ES 3, and looks for a font before
// any GL object is made. Errors raised during set-up are collected by the one CheckGl near the
// end.
GlesRenderer::GlesRenderer(const Image& atlas, RendererOptions options)
    : impl_(std::make_unique<Impl>(std::move(options))) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) throw RendererError("no current GL context");
    if (!ContextIsGles3())
        throw RendererError(fmt::format("OpenGL ES 3.0 is needed, the context is {}", version));
    impl_->OpenFont();
    impl_->atlasProgram = Link(kAtlasFragment, "atlas");
    impl_->surfaceProgram = Link(kSurfaceFragment, "surface");
    impl_->plainProgram = Link(kPlainFragment, "backdrop");
    impl_->atlas = UploadTexture(atlas.Width(), atlas.Height(), atlas.Bytes());
    impl_->MakeBuffers();
    impl_->MakeTextAtlas();
    CheckGl("setting up the renderer");
    Log::Info("renderer: {} on {}, font {}", version, reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
              impl_->fontPath);
}

// Defined here, where Impl is complete, as unique_ptr needs to delete it.
GlesRenderer::~GlesRenderer() = default;

const std::string& GlesRenderer::fontPath() const { return impl_->fontPath; }

// Draws one frame into the current framebuffer; presenting it is left to the caller. Blending
// replaces depth testing, so the order of the calls alone decides what covers what.
void GlesRenderer::Render(const DrawList& list) {
    Impl& g = *impl_;
    ++g.frame;
    const CameraView& view = list.view;
    glViewport(0, 0, static_cast<GLsizei>(view.pixels.x), static_cast<GLsizei>(view.pixels.y));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Blending for premultiplied colours: 0.5 at alpha 0.5 over 0.4 gives 0.5 + 0.4 × 0.5 = 0.7.
    // With alpha 0, as PackBlended makes for fully additive colours, the same source gives 0.9.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    int calls = 0;

    // The backdrop, one gradient quad over the screen.
    const float hw = view.halfWidth(), hh = view.halfHeight;
    const std::uint32_t top = PackPremultiplied(g.options.backdropTop), bottom = PackPremultiplied(g.options.backdropBottom);
    const Vector2 c = view.centre;
    g.scratch = {{c.x - hw, c.y - hh, 0, 0, 0, 0, bottom}, {c.x + hw, c.y - hh, 0, 0, 0, 0, bottom},
                 {c.x + hw, c.y + hh, 0, 0, 0, 0, top}, {c.x - hw, c.y + hh, 0, 0, 0, 0, top}};
    g.Use(g.plainProgram, view);
    g.Upload(1, g.scratch, {0, 1, 2, 2, 3, 0});
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    ++calls;

    glActiveTexture(GL_TEXTURE0);
    // Comes after the backdrop, which left slot 1 bound; from here on the loop relies on slot 0.
    g.Upload(0, list.vertices, list.indices);
    // Starts disabled, matching the GL state that the end of the previous frame leaves, so scissor
    // calls are made just when the clip changes.
    ClipRect scissor;
    for (const DrawCall& call : list.calls) {
        if (!(call.clip == scissor)) {
            scissor = call.clip;
            if (scissor.enabled) {
                glEnable(GL_SCISSOR_TEST);
                // GL rejects a negative size as an invalid value and would keep the old rectangle;
                // zero lets nothing through.
                glScissor(scissor.x, scissor.y, std::max(0, scissor.width), std::max(0, scissor.height));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
        }
        if (call.shader == Shader::Text) {
            calls += g.DrawTexts(list, call, view) ? 1 : 0;
            continue;
        }
        if (call.indexCount == 0) continue;
        g.Use(call.shader == Shader::Surface ? g.surfaceProgram : g.atlasProgram, view);
        // Bound for each call because a text call in between leaves the text texture bound.
        glBindTexture(GL_TEXTURE_2D, g.atlas);
        // With an index buffer bound the last argument is a byte offset: firstIndex 30 means 120.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(call.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(call.firstIndex) * sizeof(std::uint32_t)));
        ++calls;
    }
    // The scissor also limits glClear, so leaving it on would clear just a part of the next frame.
    glDisable(GL_SCISSOR_TEST);
    // Runs after the last call, when no entry pointers are in use any more.
    g.DropStaleTexts();
    lastDrawCalls_ = calls;
#ifndef NDEBUG
    // Asking for errors waits for the GPU to finish the frame (in a browser it stalls the page's main
    // thread every frame), so only debug builds ask here. An error stays flagged until asked for:
    // release builds still find it at the next pixel read or setup check.
    CheckGl("drawing a frame");
#endif
}

// Measures at the nearest whole pixel size from 6 to 256 and scales the result: a height of 300 is
// measured at 256 and multiplied by 300 / 256. If SDL2_ttf cannot measure the text, the estimate
// stands in.
float GlesRenderer::TextWidth(const std::string& text, float pixelHeight) const {
    if (text.empty()) return 0.0f;
    const int pixels = std::clamp(static_cast<int>(std::lround(pixelHeight)), 6, 256);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(impl_->Font(pixels), text.c_str(), &w, &h) != 0) return EstimatedTextWidth(text, pixelHeight);
    return static_cast<float>(w) * pixelHeight / static_cast<float>(pixels);
}

void GlesRenderer::Finish() { glFinish(); }

Image GlesRenderer::ReadPixels(int width, int height) const {
    Image image(width, height);
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    CheckGl("reading the frame's pixels");
    for (int y = 0; y < height; ++y) {
        // GL returns the bottom row first, so rows are flipped: in a picture 4 high, row 0 comes
        // from source row 3.
        const std::uint8_t* src = rows.data() + static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) * 4;
        // Alpha is forced to opaque, so whatever blending left in that channel does not reach the
        // image.
        for (int x = 0; x < width; ++x) image.At(x, y) = {src[x * 4], src[x * 4 + 1], src[x * 4 + 2], 255};
    }
    return image;
}

}  // namespace cascade::render
