#pragma once
// One frame's GL calls taken down as the renderer makes them, to be issued again with nothing
// of the engine around them: the floor under what a frame of ours can cost on this driver.
//
//   GlTrace trace;
//   trace.Begin();  screen.Draw();  trace.End();     // the calls still reach GL meanwhile
//   if (trace.Unrepeatable().empty()) trace.Replay(); // the same calls, the same picture
//
// The calls' data goes with them (buffer contents, uniform values), so a replay uploads and
// draws what the frame did, into the objects the frame used: replay in the context it was
// taken in, while those objects live. A frame that made or freed objects, built programs or
// uploaded textures is not repeated (each replay would do it again, or act on objects gone).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::gles3 {

class GlTrace {
public:
    GlTrace() = default;
    ~GlTrace();
    GlTrace(const GlTrace&) = delete;
    GlTrace& operator=(const GlTrace&) = delete;

    // Takes down every call made through the table (Gl.h) until End; one trace at a time.
    void Begin();
    void End();
    bool recording() const { return recording_; }
    void Clear();

    // What keeps the trace from being replayed: the first call that makes or frees an object,
    // builds a program or uploads a texture, and how many such calls there are. Empty if none.
    std::string Unrepeatable() const;
    // Issues the calls again, straight to GL's own functions (not through the table).
    void Replay() const;

    struct Counts {
        int calls = 0;
        int draws = 0;
        std::int64_t triangles = 0;
        int programs = 0;     // distinct programs used
        int buffers = 0;      // distinct buffers bound
        int vertexArrays = 0; // distinct vertex arrays bound
        int textures = 0;     // distinct textures bound
        std::size_t uploadedBytes = 0;
    };
    Counts counts() const;
    // One line per call, as the renderer made them (for reading a frame).
    std::string Listing() const;

    struct Call {
        std::uint16_t op;
        std::uint8_t argc;
        std::uint32_t data = 0, dataBytes = 0; // into data_: what a pointer argument pointed at
        std::uint64_t args[10];
    };

private:
    friend struct GlTraceRecorder;
    std::vector<Call> calls_;
    std::vector<unsigned char> data_;
    bool recording_ = false;
};

} // namespace engine::gles3
