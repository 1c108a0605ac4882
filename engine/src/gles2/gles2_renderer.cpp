#include "engine/gles2_renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/director.h"
#include "engine/platform.h"
#include "engine/texture.h"
#include "batch_order.h"
#include "shelf_packer.h"
#include "texture_backend.h"
#include "vertex_writer.h"

namespace eng::gles2 {

namespace {

// Window pixels (origin top-left, y down) to clip space; the texture times the colour.
const char* const kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform vec2 u_viewport;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_position.x / u_viewport.x * 2.0 - 1.0, 1.0 - a_position.y / u_viewport.y * 2.0, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

const char* const kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

enum Attribute : GLuint { kPosition = 0, kTexCoord = 1, kColor = 2 };

// Quads are drawn through one index buffer of 16-bit indices (all that OpenGL ES 2.0 and
// WebGL 1 promise), (0, 1, 2) and (2, 1, 3) for the corners 0..3 of each quad, numbered
// from the start of the frame's vertices. A frame with more quads than 16-bit indices
// reach draws them in chunks, the vertex pointers moved to each chunk's start.
constexpr size_t kQuadsPerChunk = 65536 / 4;

// Images of up to half a page's side share pages, so that a frame's sprites of many small
// images draw in a few calls: on a software GL above all, each change of texture costs more
// than the draw. Pages are made as they are needed, up to a few; past those an image gets a
// texture of its own, as a larger one does.
constexpr int kPageSize = 2048;
constexpr size_t kMaxPages = 4;

void setSampling() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// The w x h image with a border one pixel wide that repeats its edge: linear filtering at
// the image's edge then reads on the page what clamping to its own edge would read.
std::vector<unsigned char> withBorder(const unsigned char* px, int w, int h) {
    const size_t row = size_t(w) * 4, out = row + 8;
    std::vector<unsigned char> b(out * size_t(h + 2));
    for (int y = 0; y < h + 2; ++y) {
        const unsigned char* src = px + size_t(std::clamp(y - 1, 0, h - 1)) * row;
        unsigned char* dst = b.data() + size_t(y) * out;
        std::memcpy(dst, src, 4);
        std::memcpy(dst + 4, src, row);
        std::memcpy(dst + 4 + row, src + row - 4, 4);
    }
    return b;
}


// The two triangles (a, b, c), (c, b, d) of a quad, as writeQuad lays them out.
bool isQuad(const Vertex* v) {
    return std::memcmp(&v[3], &v[2], sizeof(Vertex)) == 0 && std::memcmp(&v[4], &v[1], sizeof(Vertex)) == 0;
}

GLuint nameOf(const Texture& t) { return GLuint(reinterpret_cast<uintptr_t>(TextureBackend::handle(t))); }
void setName(Texture& t, GLuint name) { TextureBackend::setHandle(t, reinterpret_cast<void*>(uintptr_t(name))); }

std::string infoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    if (length <= 1) return "no log";
    std::string text(size_t(length), '\0');
    if (program) glGetProgramInfoLog(object, length, nullptr, text.data());
    else glGetShaderInfoLog(object, length, nullptr, text.data());
    while (!text.empty() && (text.back() == '\0' || text.back() == '\n')) text.pop_back();
    return text;
}

GLuint compile(GLenum kind, const char* source, std::string* error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        *error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + infoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

struct Gles2Renderer::Impl {
    Gles2Renderer* owner = nullptr;
    // GL objects of the current context; 0 when not made (or forgotten with the context).
    GLuint program = 0, buffer = 0, indexBuffer = 0, white = 0;
    size_t bufferBytes = 0;  // the vertex buffer's size, kept from frame to frame
    size_t indexQuads = 0;   // quads the index buffer covers
    GLint viewportUniform = -1, textureUniform = -1;
    GLint maxTextureSize = 0;

    int outW = 0, outH = 0;
    Affine view;  // design points to output pixels, made at the start of each frame
    Rect picture;  // where the design rectangle lies in the output (pixels, y down)
    bool inFrame = false;
    bool onDemand = false;
    std::function<void()> present;

    // The recorded frame, as quads (a lone triangle is a quad with its last corner twice,
    // whose second triangle has no area): its runs hold a reference on their texture
    // until the next frame.
    struct Run {
        Texture* texture;
        Blend blend;
        size_t first, count;  // quads
    };
    Color3B clear;
    detail::VertexStore corners;  // four a quad
    std::vector<Run> runs;

    // State set during a draw pass; invalid between passes.
    GLuint boundTexture = 0;
    int boundBlend = -1;
    size_t drawnChunk = 0;  // the chunk the vertex pointers are at

    // The textures' GPU copies: a texture of its own, or a place on a page shared with others.
    struct Page {
        GLuint name = 0;
        ShelfPacker packer;
        explicit Page(int size) : packer(size) {}
    };
    struct Copy {
        GLuint name;  // what to bind
        Page* page;   // null for a texture of its own
        int x, y, w, h;  // the place on the page, border included
        float u0, v0, su, sv;  // texture coordinates onto the page: (u * su + u0, v * sv + v0)
    };
    std::vector<std::unique_ptr<Page>> pages;
    Page* lastPage = nullptr;  // the page the last image went onto
    int pageSize = kPageSize;
    std::unordered_map<Texture*, Copy> uploaded;  // every texture with a GPU copy, for a lost context and shutdown
    // Places on pages held over a lost context for the textures the reload uploads again,
    // so that they draw exactly as before. What the reload leaves is given back at its end.
    std::unordered_map<Texture*, Copy> keptPlaces;
    // Places chosen for textures whose pixels are still being decoded (page null: a texture
    // of its own), taken when the pixels come: chosen in the order the textures were made,
    // not the order decodes end, every run packs the pages alike and draws alike.
    std::unordered_map<Texture*, Copy> placed;

    // The recorded runs that draw, with where each one's texture lies on a page, and the
    // frame's corners as they go up: in drawing order, with page coordinates.
    struct Target {
        const Run* run;
        const Copy* onPage;
    };
    std::vector<Target> targets;
    std::vector<RunKey> keys;
    std::vector<size_t> order;
    std::vector<Vertex> moved;
    std::set<std::string> reported;  // files whose failed upload was logged: once is enough
    int callsLastFrame = 0;
    bool reportedGLError = false;

    bool buildProgram(std::string* error);
    void makePrimitives();
    Vertex* room(Texture* t, size_t quads, Blend b);
    void offerSpare();
    void reclaimSpare();
    bool ensureIndices(size_t quads);
    bool makePageTexture(Page& page);
    bool choosePlace(int w, int h, Copy* out);
    bool placeOnPage(const unsigned char* px, int w, int h, const Copy* held, Copy* out);
    void dropCopy(Texture* t);
    void giveBack(Page* page, int x, int y, int w);
    void giveBackKeptPlaces();
    void upload(const Vertex* v, size_t count);
    void drawQuadRange(size_t first, size_t end);
    void pointAttributesAt(size_t firstQuad);
    void dropRecording();
    void updateView();
    void drawRecorded();
    GLuint textureFor(Texture* t);
    void bindTexture(GLuint name);
    void setBlend(Blend b);
};

bool Gles2Renderer::Impl::buildProgram(std::string* error) {
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader, error);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glBindAttribLocation(p, kPosition, "a_position");
    glBindAttribLocation(p, kTexCoord, "a_texCoord");
    glBindAttribLocation(p, kColor, "a_color");
    glLinkProgram(p);
    glDeleteShader(vs);  // flagged; they go with the program
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        *error = "shader program: " + infoLog(p, true);
        glDeleteProgram(p);
        return false;
    }
    program = p;
    viewportUniform = glGetUniformLocation(p, "u_viewport");
    textureUniform = glGetUniformLocation(p, "u_texture");
    return true;
}

void Gles2Renderer::Impl::makePrimitives() {
    if (!buffer) {
        glGenBuffers(1, &buffer);
        bufferBytes = 0;
    }
    if (!indexBuffer) {
        glGenBuffers(1, &indexBuffer);
        indexQuads = 0;
    }
    if (!white) {
        static const unsigned char kWhite[4] = {255, 255, 255, 255};
        glGenTextures(1, &white);
        glBindTexture(GL_TEXTURE_2D, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, kWhite);
        boundTexture = 0;
    }
    giveBackKeptPlaces();  // the reload after a lost context is over
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    pageSize = maxTextureSize > 0 ? std::min(kPageSize, int(maxTextureSize)) : kPageSize;
}

bool Gles2Renderer::Impl::makePageTexture(Page& page) {
    glGenTextures(1, &page.name);
    glBindTexture(GL_TEXTURE_2D, page.name);
    boundTexture = page.name;
    setSampling();
    const int size = page.packer.size();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    if (glGetError() == GL_NO_ERROR) return true;
    glDeleteTextures(1, &page.name);
    page.name = boundTexture = 0;
    return false;
}

// A free place on a page for a w x h image and its border: the page the last image went
// onto first, as images that come together (a scene's) are mostly drawn together, and draw
// in one call when they share a page. False when no page takes it.
bool Gles2Renderer::Impl::choosePlace(int w, int h, Copy* out) {
    const int bw = w + 2, bh = h + 2;
    if (bw > pageSize / 2 || bh > pageSize / 2) return false;
    Page* page = nullptr;
    int x = 0, y = 0;
    if (lastPage && lastPage->name && lastPage->packer.place(bw, bh, &x, &y)) page = lastPage;
    for (const auto& p : pages) {
        if (page) break;
        if (p->name && p->packer.place(bw, bh, &x, &y)) page = p.get();
    }
    if (!page) {
        if (pages.size() >= kMaxPages) return false;
        auto made = std::make_unique<Page>(pageSize);
        if (!made->packer.place(bw, bh, &x, &y) || !makePageTexture(*made)) return false;
        page = made.get();
        pages.push_back(std::move(made));
    }
    lastPage = page;
    *out = Copy{page->name, page, x, y, bw, bh, 0, 0, 0, 0};
    return true;
}

// On a page: in the place `held` keeps for it (chosen when the texture was made, or held
// over a lost context), if any, else wherever there is room. False when no page takes it.
bool Gles2Renderer::Impl::placeOnPage(const unsigned char* px, int w, int h, const Copy* held, Copy* out) {
    const int bw = w + 2, bh = h + 2;
    Copy place{};
    if (held && held->w == bw && held->h == bh) {
        place = *held;
        if (!place.page->name && !makePageTexture(*place.page)) {
            giveBack(place.page, place.x, place.y, bw);
            return false;
        }
    } else {
        if (held) giveBack(held->page, held->x, held->y, held->w);
        if (!choosePlace(w, h, &place)) return false;
    }
    Page* page = place.page;
    const int x = place.x, y = place.y;
    const std::vector<unsigned char> bordered = withBorder(px, w, h);
    bindTexture(page->name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);  // rows of (w + 2) * 4 bytes
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, bw, bh, GL_RGBA, GL_UNSIGNED_BYTE, bordered.data());
    if (glGetError() != GL_NO_ERROR) {
        giveBack(page, x, y, bw);
        return false;
    }
    const float s = 1.f / float(page->packer.size());
    *out = Copy{page->name, page, x, y, bw, bh, float(x + 1) * s, float(y + 1) * s, float(w) * s, float(h) * s};
    return true;
}

// A page nothing is on any more goes.
void Gles2Renderer::Impl::giveBack(Page* page, int x, int y, int w) {
    page->packer.free(x, y, w);
    if (!page->packer.empty()) return;
    if (page->name) glDeleteTextures(1, &page->name);
    if (boundTexture == page->name) boundTexture = 0;
    if (lastPage == page) lastPage = nullptr;
    pages.erase(std::find_if(pages.begin(), pages.end(), [page](const auto& p) { return p.get() == page; }));
}

void Gles2Renderer::Impl::giveBackKeptPlaces() {
    std::unordered_map<Texture*, Copy> left;
    left.swap(keptPlaces);
    for (const auto& [t, c] : left) giveBack(c.page, c.x, c.y, c.w);
}

Vertex* Gles2Renderer::Impl::room(Texture* t, size_t quads, Blend b) {
    reclaimSpare();
    if (!runs.empty() && runs.back().texture == t && runs.back().blend == b) {
        runs.back().count += quads;
    } else {
        if (t) t->retain();
        runs.push_back({t, b, corners.size() / 4, quads});
    }
    return corners.grow(quads * 4);
}

// The store's free end, offered for the last run's quads (see Renderer), and taken back
// before anything else reads or writes the store.
void Gles2Renderer::Impl::offerSpare() {
    const Run& r = runs.back();
    owner->spare_ = Spare{corners.data() + corners.size(), corners.data() + corners.capacity(), r.texture, r.blend, true};
    corners.setSize(corners.capacity());
}

void Gles2Renderer::Impl::reclaimSpare() {
    if (!owner->spare_.next) return;
    corners.setSize(size_t(owner->spare_.next - corners.data()));
    runs.back().count = corners.size() / 4 - runs.back().first;
    owner->spare_ = Spare{};
}

void Gles2Renderer::Impl::dropRecording() {
    reclaimSpare();
    std::vector<Run> old;
    old.swap(runs);
    corners.clear();
    for (const Run& r : old)
        if (r.texture) r.texture->release();
}

void Gles2Renderer::Impl::updateView() {
    // As the SDL renderer: design points (origin bottom-left, y up) onto the picture's
    // rectangle in the output pixels (origin top-left, y down): the whole output, or a
    // letterboxed part of it.
    Size design = Director::get().getWinSize();
    view = Affine();
    picture = Rect(0, 0, float(outW), float(outH));
    if (design.width <= 0 || design.height <= 0 || outW <= 0 || outH <= 0) return;
    picture = Director::get().pictureRect(Size(float(outW), float(outH)));
    view.a = picture.size.width / design.width;
    view.d = -picture.size.height / design.height;
    view.tx = picture.origin.x;
    view.ty = picture.origin.y + picture.size.height;
}

GLuint Gles2Renderer::Impl::textureFor(Texture* t) {
    if (!t) return white;
    // Uploaded when the cache made it; a texture made before this renderer (or after a
    // failed upload) gets its chance now.
    if (!nameOf(*t)) owner->uploadTexture(t);
    return nameOf(*t);
}

void Gles2Renderer::Impl::bindTexture(GLuint name) {
    if (name == boundTexture) return;
    glBindTexture(GL_TEXTURE_2D, name);
    boundTexture = name;
}

void Gles2Renderer::Impl::setBlend(Blend b) {
    if (int(b) == boundBlend) return;
    switch (b) {
        case Blend::Alpha: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
        case Blend::Additive: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE); break;
        case Blend::Premultiplied: glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
    }
    boundBlend = int(b);
}

Gles2Renderer::Gles2Renderer() : impl_(std::make_unique<Impl>()) {
    impl_->owner = this;
    takesQuads_ = true;
}

std::unique_ptr<Gles2Renderer> Gles2Renderer::create(std::string* error) {
    std::string ignored;
    if (!error) error = &ignored;
    // With no context current, GL answers nothing.
    if (!glGetString(GL_VERSION)) {
        *error = "no OpenGL ES context is current on this thread";
        return nullptr;
    }
    std::unique_ptr<Gles2Renderer> r(new Gles2Renderer());
    if (!r->impl_->buildProgram(error)) return nullptr;
    r->impl_->makePrimitives();
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);  // the surface's size when the context was first made current
    r->impl_->outW = viewport[2];
    r->impl_->outH = viewport[3];
    return r;
}

Gles2Renderer::~Gles2Renderer() {
    Impl& m = *impl_;
    // Textures outlive the renderer (the cache is process-wide): forget their GPU copies
    // first, so none that goes with the recording below calls back into a renderer half
    // gone, or is left behind in `uploaded`.
    for (auto& [t, copy] : m.uploaded) {
        if (!copy.page) glDeleteTextures(1, &copy.name);
        setName(*t, 0);
    }
    m.uploaded.clear();
    m.keptPlaces.clear();
    m.placed.clear();
    for (const auto& p : m.pages)
        if (p->name) glDeleteTextures(1, &p->name);
    m.pages.clear();
    m.dropRecording();
    if (m.white) glDeleteTextures(1, &m.white);
    if (m.buffer) glDeleteBuffers(1, &m.buffer);
    if (m.indexBuffer) glDeleteBuffers(1, &m.indexBuffer);
    if (m.program) glDeleteProgram(m.program);
}

bool Gles2Renderer::setOutputSize(int width, int height) {
    GLint dims[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
    if (width <= 0 || height <= 0 || (dims[0] > 0 && (width > dims[0] || height > dims[1]))) {
        logError("renderer: a %d x %d surface cannot be drawn (GL allows up to %d x %d); size unchanged", width,
                 height, dims[0], dims[1]);
        return false;
    }
    impl_->outW = width;
    impl_->outH = height;
    return true;
}

int Gles2Renderer::outputWidth() const { return impl_->outW; }
int Gles2Renderer::outputHeight() const { return impl_->outH; }
void Gles2Renderer::setPresent(std::function<void()> present) { impl_->present = std::move(present); }
void Gles2Renderer::setDrawOnDemand(bool on) { impl_->onDemand = on; }
bool Gles2Renderer::drawsOnDemand() const { return impl_->onDemand; }
int Gles2Renderer::callsLastFrame() const { return impl_->callsLastFrame; }
int Gles2Renderer::uploadedTextures() const { return int(impl_->uploaded.size()); }
int Gles2Renderer::pageCount() const { return int(impl_->pages.size()); }

bool Gles2Renderer::pagePlace(const Texture* texture, int* page, int* x, int* y) const {
    const Impl& m = *impl_;
    auto it = m.uploaded.find(const_cast<Texture*>(texture));
    if (it == m.uploaded.end() || !it->second.page) return false;
    const auto p = std::find_if(m.pages.begin(), m.pages.end(), [&](const auto& q) { return q.get() == it->second.page; });
    *page = int(p - m.pages.begin());
    *x = it->second.x;
    *y = it->second.y;
    return true;
}

std::string Gles2Renderer::glVersion() const {
    const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return v ? v : "";
}

void Gles2Renderer::contextLost() {
    Impl& m = *impl_;
    m.program = m.buffer = m.indexBuffer = m.white = 0;
    m.bufferBytes = m.indexQuads = 0;
    m.viewportUniform = m.textureUniform = -1;
    for (auto& [t, copy] : m.uploaded) {
        setName(*t, 0);
        if (copy.page) m.keptPlaces[t] = copy;
    }
    m.uploaded.clear();
    for (const auto& p : m.pages) p->name = 0;
    m.boundTexture = 0;
    m.boundBlend = -1;
}

void Gles2Renderer::invalidateStateCache() {
    impl_->boundTexture = 0;
    impl_->boundBlend = -1;
}

void Gles2Renderer::reloadDefaultShaders() {
    Impl& m = *impl_;
    if (m.program) glDeleteProgram(m.program);
    m.program = 0;
    std::string error;
    if (!m.buildProgram(&error)) logError("renderer: cannot build the shaders (%s); nothing will be drawn", error.c_str());
}

void Gles2Renderer::initDrawPrimitives() { impl_->makePrimitives(); }

void Gles2Renderer::beginFrame(Color3B clear) {
    Impl& m = *impl_;
    m.dropRecording();
    m.updateView();
    m.clear = clear;
    m.inFrame = true;
}

void Gles2Renderer::drawTriangles(Texture* texture, const Vertex* vertices, int count, Blend blend) {
    if (count < 3 || !vertices) return;
    const size_t n = size_t(count - count % 3);
    // Pairs laid out as a quad's two triangles take one quad; any other triangle one too.
    size_t quads = 0;
    for (size_t i = 0; i < n; ++quads) i += i + 6 <= n && isQuad(vertices + i) ? 6 : 3;
    Vertex* out = impl_->room(texture, quads, blend);
    for (size_t i = 0; i < n; out += 4) {
        const Vertex* v = vertices + i;
        const bool quad = i + 6 <= n && isQuad(v);
        out[0] = v[0];
        out[1] = v[1];
        out[2] = v[2];
        out[3] = quad ? v[5] : v[2];
        i += quad ? 6 : 3;
    }
}

void Gles2Renderer::drawQuads(Texture* texture, const Vertex* corners, int quads, Blend blend) {
    if (quads <= 0 || !corners) return;
    std::copy(corners, corners + size_t(quads) * 4, impl_->room(texture, size_t(quads), blend));
}

Vertex* Gles2Renderer::reserveQuads(Texture* texture, int quads, Blend blend) {
    if (quads <= 0) return nullptr;
    Impl& m = *impl_;
    Vertex* v = m.room(texture, size_t(quads), blend);
    m.offerSpare();
    return v;
}

bool Gles2Renderer::Impl::ensureIndices(size_t quads) {
    quads = std::min(quads, kQuadsPerChunk);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    if (quads <= indexQuads) return true;
    const size_t cover = std::min(kQuadsPerChunk, std::max({quads, indexQuads * 2, size_t(256)}));
    std::vector<uint16_t> indices(cover * 6);
    for (size_t q = 0; q < cover; ++q) {
        const auto c = uint16_t(q * 4);
        uint16_t* i = &indices[q * 6];
        i[0] = c;
        i[1] = uint16_t(c + 1);
        i[2] = uint16_t(c + 2);
        i[3] = uint16_t(c + 2);
        i[4] = uint16_t(c + 1);
        i[5] = uint16_t(c + 3);
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(), GL_STATIC_DRAW);
    indexQuads = cover;
    return true;
}

// Into the buffer the renderer keeps: made again only when the frame outgrows it.
void Gles2Renderer::Impl::upload(const Vertex* v, size_t count) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const size_t bytes = count * sizeof(Vertex);
    if (bytes > bufferBytes) {
        size_t grown = std::max(bufferBytes * 2, size_t(4096));
        while (grown < bytes) grown *= 2;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(grown), nullptr, GL_DYNAMIC_DRAW);
        bufferBytes = grown;
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), v);
}

void Gles2Renderer::Impl::pointAttributesAt(size_t firstQuad) {
    const GLsizei stride = sizeof(Vertex);
    const size_t base = firstQuad * 4 * sizeof(Vertex);
    auto at = [base](size_t field) { return reinterpret_cast<const void*>(base + field); };
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, x)));
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, u)));
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(Vertex, r)));
}

// One draw, but for the rare range that crosses a chunk's end.
void Gles2Renderer::Impl::drawQuadRange(size_t first, size_t end) {
    for (size_t q = first; q < end;) {
        if (q / kQuadsPerChunk != drawnChunk) {
            drawnChunk = q / kQuadsPerChunk;
            pointAttributesAt(drawnChunk * kQuadsPerChunk);
        }
        const size_t from = q - drawnChunk * kQuadsPerChunk, upto = std::min(end, (drawnChunk + 1) * kQuadsPerChunk);
        glDrawElements(GL_TRIANGLES, GLsizei((upto - q) * 6), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(from * 6 * sizeof(uint16_t)));
        ++callsLastFrame;
        q = upto;
    }
}

void Gles2Renderer::Impl::drawRecorded() {
    // Everything this pass relies on is set here: the Java side, or SDL, may have changed
    // any of it since the last frame.
    boundTexture = 0;
    boundBlend = -1;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, outW, outH);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_DITHER);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(clear.r / 255.f, clear.g / 255.f, clear.b / 255.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);  // the bars too
    // Whatever lies outside the design rectangle stays out of the letterbox's bars
    // (GL's scissor box counts rows from the bottom).
    if (picture.origin.x != 0 || picture.origin.y != 0 || picture.size.width != float(outW) ||
        picture.size.height != float(outH)) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(GLint(picture.origin.x), GLint(float(outH) - picture.origin.y - picture.size.height),
                  GLsizei(picture.size.width), GLsizei(picture.size.height));
    }
    callsLastFrame = 0;
    reclaimSpare();
    const size_t quads = corners.size() / 4;
    if (!program || !buffer || !indexBuffer || quads == 0) return;

    // Every run's texture first (uploaded now if it has not been), then the order to draw
    // the runs in, with those that bind the same texture together where that changes no pixel.
    targets.clear();
    keys.clear();
    for (const Run& r : runs) {
        const GLuint name = textureFor(r.texture);
        if (!name) continue;  // no GPU copy could be made; logged by the upload
        auto it = r.texture ? uploaded.find(r.texture) : uploaded.end();
        targets.push_back({&r, it != uploaded.end() && it->second.page ? &it->second : nullptr});
        RunKey k{name, int(r.blend), corners.data()[r.first * 4].x, corners.data()[r.first * 4].y, 0, 0};
        k.x1 = k.x0;
        k.y1 = k.y0;
        for (const Vertex *v = corners.data() + r.first * 4, *end = v + r.count * 4; v != end; ++v) {
            k.x0 = std::min(k.x0, v->x);
            k.x1 = std::max(k.x1, v->x);
            k.y0 = std::min(k.y0, v->y);
            k.y1 = std::max(k.y1, v->y);
        }
        keys.push_back(k);
    }
    batchOrder(keys, &order);
    // The corners go up in that order, those of runs on a page with their texture
    // coordinates moved onto it.
    moved.resize(corners.size());
    size_t staged = 0;
    for (size_t i : order) {
        const Run& r = *targets[i].run;
        Vertex* out = moved.data() + staged * 4;
        std::copy(corners.data() + r.first * 4, corners.data() + (r.first + r.count) * 4, out);
        if (const Copy* c = targets[i].onPage) {
            for (Vertex *v = out, *end = out + r.count * 4; v != end; ++v) {
                v->u = v->u * c->su + c->u0;
                v->v = v->v * c->sv + c->v0;
            }
        }
        staged += r.count;
    }

    glUseProgram(program);
    glUniform2f(viewportUniform, float(outW), float(outH));
    glUniform1i(textureUniform, 0);
    glActiveTexture(GL_TEXTURE0);
    upload(moved.data(), staged * 4);
    ensureIndices(staged);
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kTexCoord);
    glEnableVertexAttribArray(kColor);
    drawnChunk = 0;
    pointAttributesAt(0);
    glEnable(GL_BLEND);
    // One draw for each stretch of runs that bind the same texture with one blend mode.
    for (size_t n = 0, first = 0; n < order.size();) {
        const RunKey& k = keys[order[n]];
        size_t quads = 0;
        for (; n < order.size() && keys[order[n]].texture == k.texture && keys[order[n]].blend == k.blend; ++n)
            quads += targets[order[n]].run->count;
        bindTexture(k.texture);
        setBlend(Blend(k.blend));
        drawQuadRange(first, first + quads);
        first += quads;
    }
    GLenum err = glGetError();
    if (err != GL_NO_ERROR && !reportedGLError) {
        reportedGLError = true;
        logError("renderer: GL error 0x%04x while drawing a frame (reported once)", unsigned(err));
    }
}

void Gles2Renderer::endFrame() {
    Impl& m = *impl_;
    m.reclaimSpare();
    m.inFrame = false;
    if (m.onDemand) return;
    m.drawRecorded();
    if (m.present) m.present();
}

Affine Gles2Renderer::viewTransform() const {
    // Every sprite asks: within a frame the answer is the one made at its start.
    if (!impl_->inFrame) impl_->updateView();
    return impl_->view;
}

void Gles2Renderer::uploadTexture(Texture* texture) {
    if (!texture) return;
    Impl& m = *impl_;
    m.dropCopy(texture);
    const auto fail = [&](const char* fmt, auto... args) {
        if (m.reported.insert(texture->file()).second) logError(fmt, args...);
    };
    const std::vector<unsigned char>& px = TextureBackend::pixels(*texture);
    const int w = texture->pixelWidth(), h = texture->pixelHeight();
    if (w <= 0 || h <= 0 || px.size() < size_t(w) * size_t(h) * 4) {
        fail("renderer: texture '%s' has no pixels to upload; not drawn", texture->file().c_str());
        return;
    }
    if (m.maxTextureSize > 0 && (w > m.maxTextureSize || h > m.maxTextureSize)) {
        fail("renderer: texture '%s' is %d x %d, more than this GL's %d; not drawn", texture->file().c_str(), w, h,
             m.maxTextureSize);
        return;
    }
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
        // errors of earlier calls, not this upload's
    }
    std::optional<Impl::Copy> held;
    for (auto* places : {&m.placed, &m.keptPlaces}) {
        if (auto it = places->find(texture); it != places->end()) {
            held = it->second;
            places->erase(it);
            break;
        }
    }
    Impl::Copy copy{};
    const bool ownTexture = held && !held->page;  // no page had room when it was made
    if (ownTexture || !m.placeOnPage(px.data(), w, h, held ? &*held : nullptr, &copy)) {
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        m.boundTexture = name;
        setSampling();
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);  // rows of w * 4 bytes
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        if (GLenum err = glGetError(); err != GL_NO_ERROR) {
            fail("renderer: cannot create a %d x %d texture for '%s' (GL error 0x%04x); not drawn", w, h,
                 texture->file().c_str(), unsigned(err));
            glDeleteTextures(1, &name);
            m.boundTexture = 0;
            return;
        }
        copy = Impl::Copy{name, nullptr, 0, 0, w, h, 0, 0, 1, 1};
    }
    TextureBackend::dropPixels(*texture);  // the GL has its copy
    setName(*texture, copy.name);
    m.uploaded[texture] = copy;
}

void Gles2Renderer::placeTexture(Texture* texture) {
    Impl& m = *impl_;
    if (!texture || nameOf(*texture) || m.uploaded.count(texture) || m.placed.count(texture)) return;
    const int w = texture->pixelWidth(), h = texture->pixelHeight();
    if (w <= 0 || h <= 0 || (m.maxTextureSize > 0 && (w > m.maxTextureSize || h > m.maxTextureSize))) return;
    Impl::Copy place{};
    if (!m.choosePlace(w, h, &place)) place = Impl::Copy{};
    m.placed[texture] = place;
}

void Gles2Renderer::Impl::dropCopy(Texture* t) {
    if (auto it = uploaded.find(t); it != uploaded.end()) {
        const Copy c = it->second;
        uploaded.erase(it);
        if (c.page) {
            giveBack(c.page, c.x, c.y, c.w);
        } else {
            glDeleteTextures(1, &c.name);
            if (boundTexture == c.name) boundTexture = 0;
        }
    }
    setName(*t, 0);
}

void Gles2Renderer::releaseTexture(Texture* texture) {
    if (!texture) return;
    Impl& m = *impl_;
    m.dropCopy(texture);
    if (auto it = m.placed.find(texture); it != m.placed.end()) {
        const Impl::Copy c = it->second;
        m.placed.erase(it);
        if (c.page) m.giveBack(c.page, c.x, c.y, c.w);
    }
}

bool Gles2Renderer::readPixels(int* w, int* h, std::vector<uint8_t>* rgba) {
    Impl& m = *impl_;
    if (m.outW <= 0 || m.outH <= 0) return false;
    // The back buffer may have been shown (and lost) since: draw the frame again, unshown.
    // Before the first frame that is the clear colour alone.
    m.drawRecorded();
    const size_t row = size_t(m.outW) * 4;
    std::vector<uint8_t> up(row * size_t(m.outH));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, m.outW, m.outH, GL_RGBA, GL_UNSIGNED_BYTE, up.data());
    if (GLenum err = glGetError(); err != GL_NO_ERROR) {
        logError("renderer: cannot read pixels (GL error 0x%04x)", unsigned(err));
        return false;
    }
    // GL's rows run bottom-up; ours top-down.
    rgba->resize(up.size());
    for (int y = 0; y < m.outH; ++y)
        std::memcpy(rgba->data() + size_t(y) * row, up.data() + size_t(m.outH - 1 - y) * row, row);
    *w = m.outW;
    *h = m.outH;
    return true;
}

}  // namespace eng::gles2
