#pragma once
// The renderer's shaders, GLSL ES 3.00: the same sources run on phones and on the desktop.
//
// Fragment programs ask for highp. Every ES 3 device has it in fragments, and these programs
// are a handful of operations each, but a driver that honours mediump with half floats on a
// processor without them (Mesa's software rasteriser does) converts every operand to and fro:
// there the interface's rounded shapes cost six times as much in mediump, its glyphs three.
namespace engine::gles3::shaders {

// The backdrop: colours blend from the bottom to the top over a strip of kBackdropRows bands
// made from the vertex id, the eased blend worked out at the band edges, so that per pixel
// there is nothing left to do but write the colour.
inline constexpr int kBackdropRows = 24;
inline constexpr const char* kBackdropVertex = R"(#version 300 es
uniform vec3 uTop;
uniform vec3 uBottom;
uniform float uRows;
out vec4 vColor;
void main() {
    float x = float(gl_VertexID & 1);
    float t = float(gl_VertexID >> 1) / uRows;
    vColor = vec4(mix(uBottom, uTop, t * t * (3.0 - 2.0 * t)), 1.0);
    gl_Position = vec4(x * 2.0 - 1.0, t * 2.0 - 1.0, 1.0, 1.0);
}
)";
// Colours worked out per vertex, written as they come: the backdrop and the lit meshes.
inline constexpr const char* kVertexColorFragment = R"(#version 300 es
precision highp float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Lit meshes: a hemisphere ambient (sky above, ground below), one directional light with a
// slightly wrapped falloff, and a soft rim that lifts the silhouette off the backdrop. Vertex
// colours multiply the material's. The light is worked out per vertex: the sculptures are
// smooth, finely divided solids, and phones (and software rasterisers) then spend next to
// nothing per pixel. Both sides of a surface are drawn, each lit as if it faced the eye, so
// open bands and thin parts look solid from every side without knowing their winding.
// A material's finish (metallic, glow) blends the matte light towards polished metal,
// shaded by where the surface faces on screen (the camera's right and up): facing up it mirrors
// a bright sky, facing down a dark ground, with glints where it faces the lower left and the
// upper right; so a turning surface sweeps from dark to bright as polished metal does. The glow
// adds a share of the surface's colour. A finish of (0, 0) lights a surface exactly as the matte
// light alone.
//
// One draw holds up to kMeshInstances copies, each with its own placement and look:
// kMeshInstanceVectors vectors per copy in uInstances (see MeshPass::Instance), read by
// gl_InstanceID where the copies are of one sub-mesh, by the vertex's slot where they are of
// several meshes laid in one buffer. 24 copies and the other uniforms take 228 of the 256 vectors every
// OpenGL ES 3 device gives a vertex shader.
inline constexpr int kMeshInstances = 24;
inline constexpr int kMeshInstanceVectors = 9;
inline constexpr const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
// In a draw of several meshes, the copy a vertex belongs to (0 in a mesh's own buffers).
layout(location = 3) in float aSlot;
// Per copy: the model matrix's four columns, the normal matrix's three (w: metallic, glow, 0),
// the colour and the emission.
uniform vec4 uInstances[24 * 9];
uniform mat4 uViewProjection;
uniform vec3 uTowardsLight;
uniform vec3 uLight;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uRim;
uniform vec3 uCameraPosition;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec4 vColor;
void main() {
    int at = (gl_InstanceID + int(aSlot)) * 9;
    mat4 model = mat4(uInstances[at], uInstances[at + 1], uInstances[at + 2], uInstances[at + 3]);
    vec4 n0 = uInstances[at + 4], n1 = uInstances[at + 5], n2 = uInstances[at + 6];
    vec2 finish = vec2(n0.w, n1.w);
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 toEye = normalize(uCameraPosition - world.xyz);
    vec3 n = normalize(mat3(n0.xyz, n1.xyz, n2.xyz) * aNormal);
    if (dot(n, toEye) < 0.0) n = -n;
    vec4 albedo = uInstances[at + 7] * aColor;
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    float diffuse = max((dot(n, uTowardsLight) + 0.15) / 1.15, 0.0);
    float edge = clamp(1.0 - dot(n, toEye), 0.0, 1.0);
    vec3 c = albedo.rgb * (ambient + uLight * diffuse);
    if (finish.x > 0.0) {
        vec2 facing = vec2(dot(n, uCameraRight), dot(n, uCameraUp));
        float sky = 0.65 * smoothstep(-0.5, -0.1, facing.y) + 0.6 * smoothstep(0.2, 0.9, facing.y);
        float glint = pow(max(1.0 - 2.4 * length(facing - vec2(-0.5, -0.22)), 0.0), 2.0) +
                      0.6 * pow(max(1.0 - 2.4 * length(facing - vec2(0.55, 0.45)), 0.0), 2.0);
        vec3 metal = albedo.rgb * (0.12 + 1.1 * sky + 0.3 * diffuse) + (albedo.rgb * 0.5 + 0.7) * glint;
        c = mix(c, metal, finish.x);
    }
    c += uRim * (edge * edge * edge) + uInstances[at + 8].rgb + albedo.rgb * finish.y;
    vColor = vec4(c * albedo.a, albedo.a);
    gl_Position = uViewProjection * world;
}
)";

// Particles: camera-facing quads expanded here from their centre, round and soft-edged.
inline constexpr const char* kParticleVertex = R"(#version 300 es
layout(location = 0) in vec3 aCentre;
layout(location = 1) in vec3 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    float c = cos(aCorner.z), s = sin(aCorner.z);
    vec2 r = vec2(c * aCorner.x - s * aCorner.y, s * aCorner.x + c * aCorner.y);
    vec3 world = aCentre + (uCameraRight * r.x + uCameraUp * r.y);
    vCorner = sign(aCorner.xy);
    vColor = aColor;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";
inline constexpr const char* kParticleFragment = R"(#version 300 es
precision highp float;
uniform float uAdditive;
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float d = length(vCorner);
    float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, d));
    // Premultiplied; additive particles keep their colour and give up their coverage.
    fragColor = vec4(vColor.rgb * a, a * (1.0 - uAdditive));
}
)";

// The interface: rounded rectangles (a distance function evaluated per pixel), atlas shapes
// (glyphs and icons stored as distance fields) and pictures, each with a program of its own:
// a software rasteriser runs every branch of a shader for every pixel, so one program for all
// three would sample the atlas under every panel. Partial fills are cut on the CPU and keep
// the shape's frame, so a cut never moves a corner.
inline constexpr const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec3 aShape; // half width, half height, corner radius
layout(location = 4) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vLocal;
out vec3 vShape;
out vec4 vColor;
void main() {
    vUv = aUv;
    vLocal = aLocal;
    vShape = aShape;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";
// What every interface fragment program starts with.
#define SCULPTURE_UI_FRAGMENT_HEAD                                                                           \
    "#version 300 es\n"                                                                                      \
    "precision highp float;\n"                                                                               \
    "in vec2 vUv;\n"                                                                                         \
    "in vec2 vLocal;\n"                                                                                      \
    "in vec3 vShape;\n"                                                                                      \
    "in vec4 vColor;\n"                                                                                      \
    "out vec4 fragColor;\n"
inline constexpr const char* kUiShapeFragment = SCULPTURE_UI_FRAGMENT_HEAD R"(
void main() {
    vec2 q = abs(vLocal) - vShape.xy + vShape.z;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
    float a = vColor.a * clamp(0.5 - d, 0.0, 1.0);
    fragColor = vec4(vColor.rgb * a, a);
}
)";
inline constexpr const char* kUiFieldFragment = SCULPTURE_UI_FRAGMENT_HEAD R"(
uniform sampler2D uAtlas;
void main() {
    float s = texture(uAtlas, vUv).r;
    float w = max(fwidth(s) * 0.7, 1.0 / 255.0);
    float a = vColor.a * smoothstep(0.5 - w, 0.5 + w, s);
    fragColor = vec4(vColor.rgb * a, a);
}
)";
inline constexpr const char* kUiPictureFragment = SCULPTURE_UI_FRAGMENT_HEAD R"(
uniform sampler2D uPicture;
void main() {
    vec4 c = vColor * texture(uPicture, vUv);
    fragColor = vec4(c.rgb * c.a, c.a);
}
)";
#undef SCULPTURE_UI_FRAGMENT_HEAD

} // namespace engine::gles3::shaders
