/*
 * Draws a FrameData with OpenGL into an offscreen frame buffer, which Present copies to the window
 * and ReadPixels to memory. Create sets up programs and vertex layouts and needs a current GL
 * context, as do the later drawing calls and the destructor. Draw uploads the frame's shared
 * arrays, runs the camera passes in order and puts the interface on top. Meshes and textures are
 * uploaded when first used, refreshed when their revision or version changes, and dropped after a
 * time without use.
 */
#include "engine/render/GlBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/GlShaders.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDrawData.h"
#include "engine/render/Window.h"

namespace engine {

namespace {

// Joins the common source and the body into one shader, in that order, so the body can use what
// the common part declares. Returns 0 on failure with the reason in error and nothing left to
// delete; GL never hands out 0 as the name of a shader.
GLuint Compile(GLenum type, const char* body, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* sources[2] = {glsl::COMMON, body};
    glShaderSource(s, 2, sources, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader compilation failed: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint Link(const char* vertex, const char* fragment, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs)
        return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Deleting an attached shader only marks it: it lives on until the program goes, so the
    // program becomes the single thing to clean up, on success and on failure alike.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shader linking failed: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// The interleaved vertex that Upload builds from the mesh's separate arrays. The attribute
// pointers there take their offsets from this struct, so a changed field type needs a changed
// pointer call as well.
struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Color color;
    Vector2 uv;
};

// How long a GPU copy of a mesh or texture is kept after its last use.
constexpr int64_t KEEP_FRAMES = 120;

}  // namespace

// Holds the GL objects and the caches. Names start at 0, which the glDelete calls ignore, so the
// destructor also works after Init stopped halfway.
struct GlBackend::Impl {
    Window* window = nullptr;
    int width = 0, height = 0;
    // Counts calls of Draw and serves as the clock for lastUsed; it advances even when a frame is
    // skipped for its size.
    int64_t frame = 0;
    int drawCalls = 0;
    // Becomes true with the first completed frame and stays so; until then Present and ReadPixels
    // have no picture to take.
    bool drawn = false;

    struct Program {
        GLuint id = 0;
        std::unordered_map<std::string, GLint> locations;
        GLint operator[](const char* name) {
            auto it = locations.find(name);
            if (it != locations.end())
                return it->second;
            // A uniform the linker removed has location -1. That is cached like any other, and the
            // glUniform calls silently ignore it, so callers need no check.
            return locations[name] = glGetUniformLocation(id, name);
        }
    };
    Program lit, unlit, particle, sky, ui;

    GLuint fbo = 0, colorBuffer = 0, depthTexture = 0;
    GLuint depthCopyFbo = 0, depthCopyTexture = 0;
    int depthCopyWidth = 0, depthCopyHeight = 0;
    // Holds the matrices of the whole frame; each mesh's vertex array points into it at the range
    // of the batch being drawn.
    GLuint instanceBuffer = 0;
    GLuint dynamicVao = 0, dynamicVbo = 0, dynamicIbo = 0;
    GLuint particleVao = 0, cornerVbo = 0, particleVbo = 0;
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
    // The sky is drawn without vertex attributes, but a core profile still demands a bound vertex
    // array.
    GLuint emptyVao = 0;
    GLuint white = 0;

    // The revision records which state of the mesh was uploaded; a different one makes Upload fill
    // the buffers again while keeping their names.
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        uint64_t revision = 0;
        std::vector<std::pair<size_t, size_t>> submeshes;  // byte offset, index count
        int64_t lastUsed = 0;
    };
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    struct GpuTexture {
        GLuint id = 0;
        uint32_t version = 0;
        int64_t lastUsed = 0;
    };
    std::unordered_map<uint64_t, GpuTexture> textures;

    // Runs GL calls, so the context must still be current when the backend is destroyed.
    ~Impl() {
        for (auto& [m, g] : meshes) {
            glDeleteVertexArrays(1, &g.vao);
            glDeleteBuffers(1, &g.vbo);
            glDeleteBuffers(1, &g.ibo);
        }
        for (auto& [s, t] : textures) glDeleteTextures(1, &t.id);
        for (Program* p : {&lit, &unlit, &particle, &sky, &ui})
            if (p->id)
                glDeleteProgram(p->id);
        GLuint buffers[] = {instanceBuffer, dynamicVbo, dynamicIbo, cornerVbo,
                            particleVbo,    uiVbo,      uiIbo};
        glDeleteBuffers(GLsizei(std::size(buffers)), buffers);
        GLuint vaos[] = {dynamicVao, particleVao, uiVao, emptyVao};
        glDeleteVertexArrays(GLsizei(std::size(vaos)), vaos);
        glDeleteTextures(1, &white);
        glDeleteTextures(1, &depthTexture);
        glDeleteTextures(1, &depthCopyTexture);
        glDeleteRenderbuffers(1, &colorBuffer);
        glDeleteFramebuffers(1, &fbo);
        glDeleteFramebuffers(1, &depthCopyFbo);
    }

    bool Init(std::string& error) {
        struct {
            Program* program;
            const char* vs;
            const char* fs;
        } programs[] = {{&lit, glsl::LIT_VERTEX, glsl::LIT_FRAGMENT},
                        {&unlit, glsl::UNLIT_VERTEX, glsl::UNLIT_FRAGMENT},
                        {&particle, glsl::PARTICLE_VERTEX, glsl::PARTICLE_FRAGMENT},
                        {&sky, glsl::SKY_VERTEX, glsl::SKY_FRAGMENT},
                        {&ui, glsl::UI_VERTEX, glsl::UI_FRAGMENT}};
        for (auto& p : programs) {
            p.program->id = Link(p.vs, p.fs, error);
            // Programs linked before the failure keep their ids and are deleted by the destructor.
            if (!p.program->id)
                return false;
        }
        glGenBuffers(1, &instanceBuffer);
        glGenVertexArrays(1, &emptyVao);

        glGenVertexArrays(1, &dynamicVao);
        glGenBuffers(1, &dynamicVbo);
        glGenBuffers(1, &dynamicIbo);
        glBindVertexArray(dynamicVao);
        glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo);
        // The vertex array remembers its index buffer, so this must follow the binding of
        // dynamicVao. The array buffer is remembered differently: each glVertexAttribPointer call
        // records the one bound at that moment.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamicIbo);
        GLsizei ds = sizeof(DynamicVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, ds,
                              (void*)offsetof(DynamicVertex, position));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, ds, (void*)offsetof(DynamicVertex, color));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, ds, (void*)offsetof(DynamicVertex, uv));

        glGenVertexArrays(1, &particleVao);
        glGenBuffers(1, &cornerVbo);
        glGenBuffers(1, &particleVbo);
        glBindVertexArray(particleVao);
        // Four corners in triangle strip order, lower left first. They span one unit around the
        // centre, so scaling by the particle's size gives its edge length.
        const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
        glBindBuffer(GL_ARRAY_BUFFER, cornerVbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
        GLsizei ps = sizeof(ParticleInstance);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, ps,
                              (void*)offsetof(ParticleInstance, positionSize));
        // Advances once per particle and not once per corner, so the four corners share one
        // position and size.
        glVertexAttribDivisor(1, 1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, ps,
                              (void*)offsetof(ParticleInstance, color));
        glVertexAttribDivisor(2, 1);

        glGenVertexArrays(1, &uiVao);
        glGenBuffers(1, &uiVbo);
        glGenBuffers(1, &uiIbo);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
        GLsizei us = sizeof(UiVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, us, (void*)offsetof(UiVertex, position));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, us, (void*)offsetof(UiVertex, uv));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, us, (void*)offsetof(UiVertex, color));
        // Unbound so that a later index buffer binding cannot change the interface's vertex array
        // by accident.
        glBindVertexArray(0);

        const uint8_t px[4] = {255, 255, 255, 255};
        glGenTextures(1, &white);
        // A single white texel stands in for a missing texture, so the drawing code can always
        // bind something.
        glBindTexture(GL_TEXTURE_2D, white);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // GL keeps an error until it is asked for, so one check at the end covers the calls above.
        GLenum e = glGetError();
        if (e != GL_NO_ERROR) {
            error = "GL error " + std::to_string(e) + " while setting up";
            return false;
        }
        return true;
    }

    // Gives the offscreen buffer the size of the frame. With an unchanged size it returns at once
    // and leaves the bindings alone, which is why Draw binds fbo itself afterwards.
    bool EnsureTarget(int w, int h) {
        if (fbo && w == width && h == height)
            return true;
        width = w;
        height = h;
        if (!fbo) {
            glGenFramebuffers(1, &fbo);
            glGenRenderbuffers(1, &colorBuffer);
            glGenTextures(1, &depthTexture);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
        // New storage replaces the old under the same name, so a resize creates no new objects.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindTexture(GL_TEXTURE_2D, depthTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  colorBuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Error("The frame buffer is incomplete at " + std::to_string(w) + "x" +
                       std::to_string(h));
            return false;
        }
        return true;
    }

    // The camera's depth texture: a copy of the depth buffer after the opaque pass.
    void CopyDepth() {
        if (!depthCopyFbo) {
            glGenFramebuffers(1, &depthCopyFbo);
            glGenTextures(1, &depthCopyTexture);
        }
        // The stored size starts at 0 by 0 and Draw lets no such frame through, so the first call
        // always allocates.
        if (depthCopyWidth != width || depthCopyHeight != height) {
            depthCopyWidth = width;
            depthCopyHeight = height;
            glBindTexture(GL_TEXTURE_2D, depthCopyTexture);
            // Must stay the same format as the depth texture in EnsureTarget: GL refuses to blit
            // depth between different formats.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0,
                         GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, depthCopyFbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D,
                                   depthCopyTexture, 0);
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, depthCopyFbo);
        // Depth can be blitted with GL_NEAREST only; source and target have the same size, so
        // nothing is scaled. A later pass that wants a depth texture overwrites this one.
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_DEPTH_BUFFER_BIT,
                          GL_NEAREST);
        // Points both reading and drawing back at the main buffer; otherwise the transparent
        // batches that follow would go into the depth copy.
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    }

    // Returns the mesh's GPU copy, filling it when it is new or its revision has changed. The
    // reference holds until Forget erases the entry, since an unordered_map does not move its
    // elements when it grows. The vertex array is bound only when something was uploaded, so
    // DrawMeshes binds it again.
    GpuMesh& Upload(const Mesh& mesh) {
        GpuMesh& g = meshes[&mesh];
        g.lastUsed = frame;
        if (g.vao && g.revision == mesh.Revision())
            return g;
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
            GLsizei s = sizeof(MeshVertex);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, s,
                                  (void*)offsetof(MeshVertex, position));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, s, (void*)offsetof(MeshVertex, normal));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, s, (void*)offsetof(MeshVertex, color));
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, s, (void*)offsetof(MeshVertex, uv));
            // Attributes 4 to 7 take the four columns of the instance matrix and advance once per
            // instance. Their pointers are set in DrawMeshes, because the offset depends on the
            // batch.
            for (int i = 0; i < 4; ++i) {
                glEnableVertexAttribArray(GLuint(4 + i));
                glVertexAttribDivisor(GLuint(4 + i), 1);
            }
        } else {
            // Needed before the index upload below, which goes to the index buffer of whichever
            // vertex array is bound.
            glBindVertexArray(g.vao);
        }
        g.revision = mesh.Revision();
        const auto& p = mesh.Vertices();
        const auto& n = mesh.Normals();
        const auto& c = mesh.Colors();
        const auto& uv = mesh.Uv();
        std::vector<MeshVertex> vertices(p.size());
        // Normals, colours and texture coordinates may be shorter than the positions; a vertex
        // without them gets an upward normal, white and (0, 0).
        for (size_t i = 0; i < p.size(); ++i)
            vertices[i] = {p[i], i < n.size() ? n[i] : Vector3(0, 1, 0),
                           i < c.size() ? c[i] : colors::WHITE, i < uv.size() ? uv[i] : Vector2(0)};
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(MeshVertex)),
                     vertices.data(), GL_STATIC_DRAW);
        std::vector<uint32_t> indices;
        g.submeshes.clear();
        // The submeshes share one index buffer, one after the other. With 6 and 3 indices the
        // first starts at byte 0 and the second at byte 24.
        for (int s = 0; s < mesh.SubMeshCount(); ++s) {
            g.submeshes.push_back({indices.size() * sizeof(uint32_t), mesh.Triangles(s).size()});
            indices.insert(indices.end(), mesh.Triangles(s).begin(), mesh.Triangles(s).end());
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        return g;
    }

    // Returns the GL texture for this one, uploading it when it is new or its version has changed;
    // null or a picture without pixels gives the white texel. An upload changes the texture
    // binding, so callers bind the returned name themselves.
    GLuint TextureId(const Texture* texture) {
        if (!texture || texture->Width() == 0 || texture->Height() == 0)
            return white;
        GpuTexture& t = textures[texture->Serial()];
        t.lastUsed = frame;
        if (t.id && t.version == texture->Version())
            return t.id;
        if (!t.id)
            glGenTextures(1, &t.id);
        t.version = texture->Version();
        glBindTexture(GL_TEXTURE_2D, t.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture->Pixels().data());
        // The default minifying filter expects mipmaps, and none are uploaded: without this line
        // the texture would be incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return t.id;
    }

    // Frees the GPU copies that have gone unused for more than KEEP_FRAMES. Draw calls it on every
    // 60th frame, so with steady drawing a copy goes between 121 and 180 frames after its last
    // use. An object that is needed again later is simply uploaded anew.
    void Forget() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (frame - it->second.lastUsed > KEEP_FRAMES) {
                glDeleteVertexArrays(1, &it->second.vao);
                glDeleteBuffers(1, &it->second.vbo);
                glDeleteBuffers(1, &it->second.ibo);
                // erase returns the next entry, so the loop must not advance the iterator as well.
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures.begin(); it != textures.end();) {
            if (frame - it->second.lastUsed > KEEP_FRAMES) {
                glDeleteTextures(1, &it->second.id);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    // A parameter as the shader sees it: the material's own, else the global, else a fallback.
    static Vector4 Param(const Material* m, const ShaderParameters* globals, const char* name,
                         Vector4 fallback) {
        if (m)
            if (auto* p = m->Parameters().Find(name))
                return p->ShaderValue();
        if (globals)
            if (auto* p = globals->Find(name))
                return p->ShaderValue();
        return fallback;
    }

    // The colour is weighted by its alpha in both modes; additive keeps the whole background, the
    // other fades it. Source 0.5 at alpha 0.5 over 0.4 gives 0.65 additive and 0.45 otherwise.
    // Alpha has its own factors: additive leaves the target's untouched, and the other keeps an
    // opaque target opaque.
    void SetBlend(BlendMode blend) {
        if (blend == BlendMode::Additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
    }

    // Draws one batch of instances. The lit program must be in use with its per-pass uniforms set,
    // which is the work of BeginLit; last carries the material between calls.
    void DrawMeshes(const FrameData& f, const CameraPass& pass, const DrawBatch& b,
                    const Material*& last) {
        if (!b.mesh || b.count == 0)
            return;
        // Comes before the submesh check, because the list that check reads is filled by the
        // upload.
        GpuMesh& g = Upload(*b.mesh);
        if (b.submesh < 0 || size_t(b.submesh) >= g.submeshes.size())
            return;
        auto [offset, count] = g.submeshes[size_t(b.submesh)];
        if (count == 0)
            return;
        // Uniforms stay set in a program, so neighbouring batches of the same material skip these
        // lookups.
        if (b.material != last) {
            last = b.material;
            // No globals are passed here, so a global of this name cannot tint materials that lack
            // their own.
            Vector4 main = Param(b.material, nullptr, "_MainColor", Vector4(1));
            glUniform4fv(lit["uMainColor"], 1, &main.x);
            Vector4 shadow = Param(b.material, f.globals, "_ShadowColor",
                                   colors::GammaToLinear({0.55f, 0.6f, 0.8f, 0}));
            glUniform4fv(lit["uShadowColor"], 1, &shadow.x);
            Vector4 rim = Param(b.material, f.globals, "_RimColor", Vector4(0));
            glUniform4fv(lit["uRimColor"], 1, &rim.x);
            Vector4 fog = Param(b.material, f.globals, "_FogColor", Vector4(0));
            glUniform4fv(lit["uFogColor"], 1, &fog.x);
            glUniform4f(lit["uFog"], Param(b.material, f.globals, "_FogHeight", Vector4(0)).x,
                        Param(b.material, f.globals, "_FogGradation", Vector4(1)).x,
                        Param(b.material, f.globals, "_FogStart", Vector4(0)).x,
                        Param(b.material, f.globals, "_FogDepth", Vector4(100)).x);
        }
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // The batch's range is selected by moving the attribute pointers. A matrix takes 64 bytes,
        // so first 10 gives base 640 and columns at 640, 656, 672 and 688.
        size_t base = size_t(b.first) * sizeof(Matrix4);
        for (int i = 0; i < 4; ++i)
            glVertexAttribPointer(GLuint(4 + i), 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4),
                                  (void*)(base + size_t(i) * sizeof(Vector4)));
        // Clockwise is the front here. A mirrored object has its winding reversed, so without the
        // switch culling would remove its near side and show the far one.
        glFrontFace(b.mirrored ? GL_CCW : GL_CW);
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT, (void*)offset,
                                GLsizei(b.count));
        ++drawCalls;
        (void)pass;
    }

    // Selects the lit program and sets what stays the same for the pass: camera, sun and point
    // lights. It runs again whenever the transparent loop returns from another program.
    void BeginLit(const FrameData& f, const CameraPass& pass) {
        glUseProgram(lit.id);
        glUniformMatrix4fv(lit["uViewProjection"], 1, GL_FALSE, &pass.viewProjection[0][0]);
        glUniform3fv(lit["uCameraPosition"], 1, &pass.position.x);
        // A scene without a sun is still lit, by a white light slanting downwards.
        Vector3 sunDir = f.hasSun ? f.sun.direction : glm::normalize(Vector3(0.6f, -0.6f, 0.5f));
        Vector4 sunColor = f.hasSun ? f.sun.color : Vector4(1);
        glUniform3fv(lit["uSunDirection"], 1, &sunDir.x);
        glUniform3fv(lit["uSunColor"], 1, &sunColor.x);
        int n = int(f.pointLights.size());
        glUniform1i(lit["uPointCount"], n);
        // Sized by the limit FrameData promises for pointLights; a longer list would write past
        // the end of both arrays.
        Vector4 pos[FrameData::MAX_POINT_LIGHTS], col[FrameData::MAX_POINT_LIGHTS];
        for (int i = 0; i < n; ++i) {
            // The range travels in w, so position and range need one uniform.
            pos[i] = Vector4(f.pointLights[size_t(i)].position, f.pointLights[size_t(i)].range);
            col[i] = f.pointLights[size_t(i)].color;
        }
        if (n > 0) {
            glUniform4fv(lit["uPointPosition"], n, &pos[0].x);
            glUniform4fv(lit["uPointColor"], n, &col[0].x);
        }
    }

    // Draws one camera: clear, opaque meshes, the optional depth copy, then the transparent
    // batches. It sets the depth, culling and blending state it needs, because the interface of
    // the previous frame and the sky leave them changed.
    void DrawPass(const FrameData& f, const CameraPass& pass) {
        glViewport(0, 0, width, height);
        // glClear obeys the depth mask; with writing off, the old depth would survive.
        glDepthMask(GL_TRUE);
        switch (pass.clear) {
            case ClearMode::Sky:
                // The colour is left alone, since the sky is painted over it.
                glClear(GL_DEPTH_BUFFER_BIT);
                glDisable(GL_DEPTH_TEST);
                glDisable(GL_BLEND);
                // The sky's triangle winds the other way from the world's front faces:
                // culled, it would leave last frame's picture behind everything that moves.
                glDisable(GL_CULL_FACE);
                glUseProgram(sky.id);
                glUniform4fv(sky["uTop"], 1, &pass.skyTop.x);
                glUniform4fv(sky["uHorizon"], 1, &pass.skyHorizon.x);
                glUniform1f(sky["uHeight"], float(height));
                glBindVertexArray(emptyVao);
                glDrawArrays(GL_TRIANGLES, 0, 3);
                ++drawCalls;
                break;
            case ClearMode::Color:
                glClearColor(pass.clearColor.x, pass.clearColor.y, pass.clearColor.z, 1);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            case ClearMode::DepthOnly:
                glClear(GL_DEPTH_BUFFER_BIT);
                break;
            case ClearMode::Nothing:
                break;
        }
        glEnable(GL_DEPTH_TEST);
        // A surface at exactly the depth already stored passes, so of two that coincide the later
        // one shows.
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glDisable(GL_BLEND);
        BeginLit(f, pass);
        const Material* last = nullptr;
        for (const DrawBatch& b : pass.opaque) DrawMeshes(f, pass, b, last);
        if (pass.depthTexture)
            CopyDepth();

        glEnable(GL_BLEND);
        // Transparent surfaces are hidden by opaque ones but do not hide each other; how they
        // overlap is decided by the order of the list.
        glDepthMask(GL_FALSE);
        // The opaque part left the lit program active, so a mesh in first place needs no switch.
        Program* current = &lit;
        for (const DrawBatch& b : pass.transparent) {
            BlendMode blend = b.material ? b.material->Blend() : BlendMode::Transparent;
            // This list is always blended, even for a material marked opaque.
            if (blend == BlendMode::Opaque)
                blend = BlendMode::Transparent;
            SetBlend(blend);
            if (b.kind == BatchKind::Meshes) {
                if (current != &lit) {
                    BeginLit(f, pass);
                    current = &lit;
                    // Makes DrawMeshes send the material again after the switch.
                    last = nullptr;
                }
                glEnable(GL_CULL_FACE);
                DrawMeshes(f, pass, b, last);
                continue;
            }
            // Sprites, trails and particles are visible from both sides, whichever way they wind.
            glDisable(GL_CULL_FACE);
            // The batch's own texture wins over the material's; with neither, TextureId supplies
            // the white texel.
            const Texture* texture = b.texture    ? b.texture
                                     : b.material ? b.material->MainTexture()
                                                  : nullptr;
            Color main = b.material ? b.material->MainColor() : colors::WHITE;
            float alpha = b.material && b.material->Parameters().Has("Alpha")
                              ? b.material->GetFloat("Alpha")
                              : 1.0f;
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, TextureId(texture));
            if (b.kind == BatchKind::Dynamic) {
                if (current != &unlit) {
                    glUseProgram(unlit.id);
                    glUniformMatrix4fv(unlit["uViewProjection"], 1, GL_FALSE,
                                       &pass.viewProjection[0][0]);
                    glUniform1i(unlit["uTexture"], 0);
                    current = &unlit;
                }
                glUniform4fv(unlit["uMainColor"], 1, &main.x);
                glUniform1f(unlit["uAlpha"], alpha);
                glBindVertexArray(dynamicVao);
                // The offset is in bytes: a batch starting at index 6 begins at byte 24.
                glDrawElements(GL_TRIANGLES, GLsizei(b.count), GL_UNSIGNED_INT,
                               (void*)(size_t(b.first) * sizeof(uint32_t)));
                ++drawCalls;
            } else {
                if (current != &particle) {
                    glUseProgram(particle.id);
                    glUniformMatrix4fv(particle["uViewProjection"], 1, GL_FALSE,
                                       &pass.viewProjection[0][0]);
                    glUniform3fv(particle["uRight"], 1, &pass.right.x);
                    glUniform3fv(particle["uUp"], 1, &pass.up.x);
                    glUniform1i(particle["uTexture"], 0);
                    current = &particle;
                }
                glUniform1i(particle["uHasTexture"], texture ? 1 : 0);
                glUniform4fv(particle["uMainColor"], 1, &main.x);
                glUniform1f(particle["uAlpha"], alpha);
                glBindVertexArray(particleVao);
                glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
                // Selects the range as for meshes: a particle takes 32 bytes, so first 3 starts at
                // byte 96. The corner attribute is not moved, because every particle uses the same
                // four.
                size_t base = size_t(b.first) * sizeof(ParticleInstance);
                glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                                      (void*)(base + offsetof(ParticleInstance, positionSize)));
                glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                                      (void*)(base + offsetof(ParticleInstance, color)));
                glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(b.count));
                ++drawCalls;
            }
        }
        // Restored so that depth can be written and cleared again after this pass.
        glDepthMask(GL_TRUE);
    }

    // Draws the interface over the finished passes, without depth and in list order. The vertices
    // and indices are uploaded whole, and each command picks its range of indices.
    void DrawUi(const FrameData& f) {
        if (!f.ui || f.uiDraws.empty())
            return;
        const UiDrawData& d = *f.ui;
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(d.vertices.size() * sizeof(UiVertex)),
                     d.vertices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(d.indices.size() * sizeof(uint32_t)),
                     d.indices.data(), GL_STREAM_DRAW);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        SetBlend(BlendMode::Transparent);
        glEnable(GL_SCISSOR_TEST);
        glUseProgram(ui.id);
        glUniform2f(ui["uScreen"], float(width), float(height));
        glUniform1i(ui["uTexture"], 0);
        glActiveTexture(GL_TEXTURE0);
        for (const UiDrawCommand& c : f.uiDraws) {
            // The clip rectangle is x, y, width and height from the top left; its edges are
            // limited to the frame.
            float x0 = std::clamp(c.clipRect.x, 0.0f, float(width));
            float y0 = std::clamp(c.clipRect.y, 0.0f, float(height));
            float x1 = std::clamp(c.clipRect.x + c.clipRect.z, 0.0f, float(width));
            float y1 = std::clamp(c.clipRect.y + c.clipRect.w, 0.0f, float(height));
            // Skips what lies wholly outside the frame or has no area.
            if (x1 <= x0 || y1 <= y0)
                continue;
            // GL counts from the bottom, so the lower edge becomes the origin: in a frame 960
            // high, a clip from 100 to 300 starts at 660 and is 200 high. Adding a half rounds the
            // size to the nearest pixel.
            glScissor(GLint(x0), GLint(float(height) - y1), GLsizei(x1 - x0 + 0.5f),
                      GLsizei(y1 - y0 + 0.5f));
            glBindTexture(GL_TEXTURE_2D, TextureId(c.texture));
            // Set only with a real texture, so the white texel is never read as a coverage mask.
            glUniform1i(ui["uCoverage"], c.alphaTexture && c.texture ? 1 : 0);
            glDrawElements(GL_TRIANGLES, GLsizei(c.indexCount), GL_UNSIGNED_INT,
                           (void*)(size_t(c.firstIndex) * sizeof(uint32_t)));
            ++drawCalls;
        }
        // Left on, the last clip rectangle would also limit the copy in Present.
        glDisable(GL_SCISSOR_TEST);
    }

    void Draw(const FrameData& f) {
        ++frame;
        drawCalls = 0;
        int w = f.width, h = f.height;
        // Skips an empty frame, as of a window without area; an earlier picture stays in the
        // buffer and can still be presented.
        if (w <= 0 || h <= 0)
            return;
        if (!EnsureTarget(w, h))
            return;
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, width, height);
        glDisable(GL_SCISSOR_TEST);

        // This frame's shared buffers, uploaded once for every pass.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(f.instances.size() * sizeof(Matrix4)),
                     f.instances.data(), GL_STREAM_DRAW);
        // Bound first so that the index buffer below attaches to this vertex array and not to one
        // left over from before.
        glBindVertexArray(dynamicVao);
        glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(f.vertices.size() * sizeof(DynamicVertex)),
                     f.vertices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamicIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(f.indices.size() * sizeof(uint32_t)),
                     f.indices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(f.particles.size() * sizeof(ParticleInstance)),
                     f.particles.data(), GL_STREAM_DRAW);

        // No camera clears the picture in this case, so the last frame would otherwise remain
        // beneath the interface.
        if (f.passes.empty()) {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        for (const CameraPass& pass : f.passes) DrawPass(f, pass);
        DrawUi(f);
        glBindVertexArray(0);
        drawn = true;
        if (frame % 60 == 0)
            Forget();
    }
};

// On failure error holds the reason, null is returned, and the half-built Impl frees what it had
// made. The window is kept by pointer and must outlive the backend.
std::unique_ptr<GlBackend> GlBackend::Create(Window& window, std::string& error) {
    auto impl = std::make_unique<Impl>();
    impl->window = &window;
    if (!impl->Init(error))
        return nullptr;
    return std::unique_ptr<GlBackend>(new GlBackend(std::move(impl)));
}

GlBackend::GlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is complete; the unique_ptr could not delete it from the header.
GlBackend::~GlBackend() = default;

void GlBackend::Draw(const FrameData& frame) {
    impl_->Draw(frame);
}

// Copies the last drawn frame to the window and swaps. It can be called again without a new Draw,
// because the picture stays in the offscreen buffer.
void GlBackend::Present() {
    Impl& g = *impl_;
    if (!g.drawn)
        return;
    int w = 0, h = 0;
    g.window->DrawableSize(w, h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Stretches the picture when the window's drawable size differs from the frame's; each target
    // pixel takes the nearest source pixel, without smoothing.
    glBlitFramebuffer(0, 0, g.width, g.height, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    g.window->Swap();
}

void GlBackend::DrawableSize(int& width, int& height) const {
    impl_->window->DrawableSize(width, height);
}

// Gives the last drawn frame as RGBA rows from top to bottom, at the size it was drawn and not at
// the window's. Before the first frame it returns false and leaves the arguments as they were.
bool GlBackend::ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
    Impl& g = *impl_;
    if (!g.drawn)
        return false;
    width = g.width;
    height = g.height;
    rgba.resize(size_t(width) * size_t(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL rows run bottom to top; pictures top to bottom.
    size_t row = size_t(width) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from the outside in. With an odd height the middle row stays: for 5 rows, 0 swaps
    // with 4 and 1 with 3.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = rgba.data() + size_t(y) * row;
        uint8_t* b = rgba.data() + size_t(height - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    // Blending leaves varying alpha in the buffer, which would make parts of a saved picture
    // see-through.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

// Waits until the GPU has completed the commands issued so far.
void GlBackend::Finish() {
    glFinish();
}

int GlBackend::DrawCallsIssued() const {
    // Covers the latest Draw, sky and interface included; it is reset at the start of each one, so
    // a skipped frame reads 0.
    return impl_->drawCalls;
}

}  // namespace engine
