#include "engine/backend/gles3/GlCalls.h"

namespace engine::gles3 {

namespace {
#define SCULPTURE_GL_ADDRESS(name) &::gl##name,
const GlCalls kSystem = {SCULPTURE_GL_CALLS(SCULPTURE_GL_ADDRESS)};
#undef SCULPTURE_GL_ADDRESS
} // namespace

const GlCalls& GlCalls::System() {
    return kSystem;
}

GlCalls gl = kSystem;

} // namespace engine::gles3
