#include "engine/backend/gles3/GlTrace.h"

#include "engine/backend/gles3/GlCalls.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>

namespace engine::gles3 {

namespace {

enum Op : std::uint16_t {
#define SCULPTURE_GL_OP(name) k##name,
    SCULPTURE_GL_CALLS(SCULPTURE_GL_OP)
#undef SCULPTURE_GL_OP
        kOpCount
};

const char* const kNames[] = {
#define SCULPTURE_GL_NAME(name) "gl" #name,
    SCULPTURE_GL_CALLS(SCULPTURE_GL_NAME)
#undef SCULPTURE_GL_NAME
};

GlTrace* g_recording = nullptr;
GlCalls g_before; // the table in place when the trace began: where the calls are passed on

// Calls whose effect a replay cannot give again: they make or free objects, build programs,
// upload textures, or hand back what GL wrote for the caller to use.
bool IsUnrepeatable(std::uint16_t op) {
    switch (op) {
    case kAttachShader:
    case kCompileShader:
    case kCreateProgram:
    case kCreateShader:
    case kDeleteBuffers:
    case kDeleteFramebuffers:
    case kDeleteProgram:
    case kDeleteRenderbuffers:
    case kDeleteShader:
    case kDeleteTextures:
    case kDeleteVertexArrays:
    case kFramebufferRenderbuffer:
    case kGenBuffers:
    case kGenFramebuffers:
    case kGenRenderbuffers:
    case kGenTextures:
    case kGenVertexArrays:
    case kGetFramebufferAttachmentParameteriv:
    case kGetProgramInfoLog:
    case kGetProgramiv:
    case kGetShaderInfoLog:
    case kGetShaderiv:
    case kGetUniformLocation:
    case kLinkProgram:
    case kReadPixels:
    case kRenderbufferStorage:
    case kRenderbufferStorageMultisample:
    case kShaderSource:
    case kTexImage2D:
    case kTexSubImage2D:
        return true;
    default:
        return false;
    }
}

std::int64_t Signed(std::uint64_t v) {
    return static_cast<std::int64_t>(v);
}

// Floats travel as their bits (std::bit_cast is missing from the browser build's library).
std::uint64_t FloatBits(float f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof(bits));
    return bits;
}
float BitsFloat(std::uint64_t v) {
    const auto bits = static_cast<std::uint32_t>(v);
    float f = 0;
    std::memcpy(&f, &bits, sizeof(f));
    return f;
}

// The one pointer argument of a call whose memory matters: what it points at is copied into the
// trace (`out` false), or GL writes through it (`out` true: a replay gives scratch memory).
// Other pointers are offsets into the bound buffer and are kept as numbers.
struct PointedData {
    int index = -1;
    std::size_t bytes = 0;
    bool out = false;
};
PointedData PointedDataOf(std::uint16_t op, const std::uint64_t* a) {
    const auto count = [&](int i) {
        return static_cast<std::size_t>(std::max<std::int64_t>(Signed(a[i]), 0));
    };
    switch (op) {
    case kBufferData:
        return {2, count(1)};
    case kBufferSubData:
        return {3, count(2)};
    case kUniform3fv:
        return {2, count(1) * 3 * sizeof(float)};
    case kUniform4fv:
        return {2, count(1) * 4 * sizeof(float)};
    case kUniformMatrix3fv:
        return {3, count(1) * 9 * sizeof(float)};
    case kUniformMatrix4fv:
        return {3, count(1) * 16 * sizeof(float)};
    case kInvalidateFramebuffer:
        return {2, count(1) * sizeof(GLenum)};
    case kGetIntegerv:
        return {1, 16 * sizeof(GLint), true};
    default:
        return {};
    }
}

template <class T> std::uint64_t Encode(T v) {
    if constexpr (std::is_pointer_v<T>)
        return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(v));
    else if constexpr (std::is_floating_point_v<T>)
        return FloatBits(static_cast<float>(v));
    else if constexpr (std::is_signed_v<T>)
        return static_cast<std::uint64_t>(static_cast<std::int64_t>(v));
    else
        return static_cast<std::uint64_t>(v);
}

// Scratch for what a replayed query writes.
alignas(16) unsigned char g_scratch[256];

template <class T> T Decode(const GlTrace::Call& c, std::size_t i, const unsigned char* data) {
    const std::uint64_t v = c.args[i];
    if constexpr (std::is_pointer_v<T>) {
        const PointedData pointed = PointedDataOf(c.op, c.args);
        if (pointed.index == static_cast<int>(i) && v != 0) {
            if (pointed.out)
                return reinterpret_cast<T>(g_scratch);
            return reinterpret_cast<T>(const_cast<unsigned char*>(data + c.data));
        }
        return reinterpret_cast<T>(static_cast<std::uintptr_t>(v));
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(BitsFloat(v));
    } else if constexpr (std::is_signed_v<T>) {
        return static_cast<T>(Signed(v));
    } else {
        return static_cast<T>(v);
    }
}

template <class T> void Print(std::string& out, std::uint64_t v) {
    char text[48];
    if constexpr (std::is_pointer_v<T>)
        std::snprintf(text, sizeof(text), "0x%llx", static_cast<unsigned long long>(v));
    else if constexpr (std::is_floating_point_v<T>)
        std::snprintf(text, sizeof(text), "%g", static_cast<double>(BitsFloat(v)));
    else if constexpr (std::is_signed_v<T>)
        std::snprintf(text, sizeof(text), "%lld", static_cast<long long>(Signed(v)));
    else
        std::snprintf(text, sizeof(text), "%llu", static_cast<unsigned long long>(v));
    out += text;
}

using Replayer = void (*)(const GlTrace::Call&, const unsigned char* data);
using Printer = void (*)(const GlTrace::Call&, std::string& out);

} // namespace

// Appends calls to the trace being recorded (a friend of GlTrace).
struct GlTraceRecorder {
    static void Add(GlTrace::Call& c) {
        GlTrace& trace = *g_recording;
        const PointedData pointed = PointedDataOf(c.op, c.args);
        if (pointed.index >= 0 && !pointed.out && c.args[pointed.index] != 0 && pointed.bytes > 0) {
            c.data = static_cast<std::uint32_t>(trace.data_.size());
            c.dataBytes = static_cast<std::uint32_t>(pointed.bytes);
            const auto* from =
                reinterpret_cast<const unsigned char*>(static_cast<std::uintptr_t>(c.args[pointed.index]));
            trace.data_.insert(trace.data_.end(), from, from + pointed.bytes);
        }
        trace.calls_.push_back(c);
    }
};

namespace {

template <Op K, auto Member, class F = std::remove_cvref_t<decltype(std::declval<GlCalls&>().*Member)>>
struct Wrap;

template <Op K, auto Member, class R, class... A> struct Wrap<K, Member, R (*)(A...)> {
    static_assert(sizeof...(A) <= sizeof(GlTrace::Call::args) / sizeof(std::uint64_t));

    // Takes the call down, then passes it on.
    static R Taken(A... a) {
        GlTrace::Call c{};
        c.op = K;
        c.argc = static_cast<std::uint8_t>(sizeof...(A));
        std::size_t i = 0;
        ((c.args[i++] = Encode(a)), ...);
        (void)i;
        GlTraceRecorder::Add(c);
        return (g_before.*Member)(a...);
    }

    static void Replay(const GlTrace::Call& c, const unsigned char* data) {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (void)(GlCalls::System().*Member)(Decode<A>(c, I, data)...);
        }
        (std::index_sequence_for<A...>{});
    }

    static void List(const GlTrace::Call& c, std::string& out) {
        out += kNames[K];
        out += '(';
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            ((out += (I == 0 ? "" : ", "), Print<A>(out, c.args[I])), ...);
        }
        (std::index_sequence_for<A...>{});
        out += ')';
        if (c.dataBytes > 0)
            out += " [" + std::to_string(c.dataBytes) + " bytes]";
    }
};

const GlCalls kTaking = {
#define SCULPTURE_GL_TAKEN(name) &Wrap<k##name, &GlCalls::name>::Taken,
    SCULPTURE_GL_CALLS(SCULPTURE_GL_TAKEN)
#undef SCULPTURE_GL_TAKEN
};

const Replayer kReplayers[] = {
#define SCULPTURE_GL_REPLAY(name) &Wrap<k##name, &GlCalls::name>::Replay,
    SCULPTURE_GL_CALLS(SCULPTURE_GL_REPLAY)
#undef SCULPTURE_GL_REPLAY
};

const Printer kPrinters[] = {
#define SCULPTURE_GL_LIST(name) &Wrap<k##name, &GlCalls::name>::List,
    SCULPTURE_GL_CALLS(SCULPTURE_GL_LIST)
#undef SCULPTURE_GL_LIST
};

std::int64_t Triangles(std::uint64_t mode, std::int64_t vertices) {
    switch (mode) {
    case GL_TRIANGLES:
        return vertices / 3;
    case GL_TRIANGLE_STRIP:
    case GL_TRIANGLE_FAN:
        return std::max<std::int64_t>(vertices - 2, 0);
    default:
        return 0;
    }
}

} // namespace

GlTrace::~GlTrace() {
    if (recording_)
        End();
}

void GlTrace::Begin() {
    if (recording_)
        return;
    if (g_recording)
        throw std::logic_error("GlTrace::Begin: another trace is recording");
    g_recording = this;
    recording_ = true;
    g_before = gl;
    gl = kTaking;
}

void GlTrace::End() {
    if (!recording_)
        return;
    gl = g_before;
    g_recording = nullptr;
    recording_ = false;
}

void GlTrace::Clear() {
    calls_.clear();
    data_.clear();
}

std::string GlTrace::Unrepeatable() const {
    const Call* first = nullptr;
    int more = 0;
    for (const Call& c : calls_) {
        if (!IsUnrepeatable(c.op))
            continue;
        if (first)
            ++more;
        else
            first = &c;
    }
    if (!first)
        return {};
    std::string text = kNames[first->op];
    if (more > 0)
        text += " and " + std::to_string(more) + " more call(s)";
    return text + " that make or free objects, build programs, upload textures or read back";
}

void GlTrace::Replay() const {
    if (recording_)
        throw std::logic_error("GlTrace::Replay: the trace is still recording");
    const unsigned char* data = data_.data();
    for (const Call& c : calls_)
        kReplayers[c.op](c, data);
}

GlTrace::Counts GlTrace::counts() const {
    Counts n;
    std::set<std::uint64_t> programs, buffers, arrays, textures;
    for (const Call& c : calls_) {
        ++n.calls;
        switch (c.op) {
        case kDrawArrays:
            ++n.draws;
            n.triangles += Triangles(c.args[0], Signed(c.args[2]));
            break;
        case kDrawArraysInstanced:
            ++n.draws;
            n.triangles += Triangles(c.args[0], Signed(c.args[2])) * Signed(c.args[3]);
            break;
        case kDrawElements:
            ++n.draws;
            n.triangles += Triangles(c.args[0], Signed(c.args[1]));
            break;
        case kDrawElementsInstanced:
            ++n.draws;
            n.triangles += Triangles(c.args[0], Signed(c.args[1])) * Signed(c.args[4]);
            break;
        case kUseProgram:
            if (c.args[0])
                programs.insert(c.args[0]);
            break;
        case kBindBuffer:
            if (c.args[1])
                buffers.insert(c.args[1]);
            break;
        case kBindVertexArray:
            if (c.args[0])
                arrays.insert(c.args[0]);
            break;
        case kBindTexture:
            if (c.args[1])
                textures.insert(c.args[1]);
            break;
        case kBufferData:
        case kBufferSubData:
            n.uploadedBytes += c.dataBytes;
            break;
        default:
            break;
        }
    }
    n.programs = static_cast<int>(programs.size());
    n.buffers = static_cast<int>(buffers.size());
    n.vertexArrays = static_cast<int>(arrays.size());
    n.textures = static_cast<int>(textures.size());
    return n;
}

std::string GlTrace::Listing() const {
    std::string out;
    for (const Call& c : calls_) {
        kPrinters[c.op](c, out);
        out += '\n';
    }
    return out;
}

} // namespace engine::gles3
