#include "engine/backend/sdl/AudioMixer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <fcntl.h>
#include <unistd.h>

namespace engine::sdl {

AudioMixer::~AudioMixer() {
    Close();
}

namespace {
// The sound libraries print every device they fail to find on standard error; on a machine
// without sound (a build server) that is a screenful of noise around a normal, silent run.
class QuietStandardError {
public:
    QuietStandardError() {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            saved_ = ::dup(2);
            ::dup2(null, 2);
            ::close(null);
        }
    }
    ~QuietStandardError() {
        if (saved_ >= 0) {
            ::dup2(saved_, 2);
            ::close(saved_);
        }
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};
} // namespace

bool AudioMixer::Open() {
    Close();
    QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    subsystem_ = true;
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Close();
        return false;
    }
    Mix_AllocateChannels(kChannels);
    open_ = true;
    return true;
}

void AudioMixer::Close() {
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        open_ = false;
    }
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
    }
}

} // namespace engine::sdl
