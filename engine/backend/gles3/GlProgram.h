#pragma once
// A linked GLSL ES 3.00 program. Build reports the compiler's log with the program's name, so
// a shader fault on some phone driver says which shader and which line.
#include <string>

namespace engine::gles3 {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error);
    void Release();
    unsigned id() const { return program_; }
    // -1 when the program has no such active uniform.
    int Uniform(const char* name) const;
    void Use() const;

private:
    unsigned program_ = 0;
};

} // namespace engine::gles3
