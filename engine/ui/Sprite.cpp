#include "engine/ui/Sprite.h"

#include "engine/core/Debug.h"

// Only headers are read here; GCC's inliner flags stb's PNG code, which is not ours to change.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_NO_STDIO_WRITE
#include <stb_image.h>

#include <map>
#include <memory>

namespace engine {

namespace {
// Pointers handed out stay valid: a re-registration updates the sprite in place.
std::map<std::string, std::unique_ptr<Sprite>, std::less<>>& All() {
    static std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites;
    return sprites;
}

Sprite* Slot(std::string_view name) {
    auto& all = All();
    auto it = all.find(name);
    if (it == all.end())
        it = all.emplace(std::string(name), std::make_unique<Sprite>()).first;
    it->second->name = std::string(name);
    return it->second.get();
}
} // namespace

const Sprite* Sprites::RegisterFile(std::string_view name, const std::string& path) {
    int w = 0, h = 0, comp = 0;
    if (!stbi_info(path.c_str(), &w, &h, &comp)) {
        Debug::LogWarning("Cannot read the picture " + path + " for the sprite " + std::string(name));
        return nullptr;
    }
    Sprite* s = Slot(name);
    s->kind = Sprite::Kind::File;
    s->path = path;
    s->size = {static_cast<float>(w), static_cast<float>(h)};
    return s;
}

#pragma GCC diagnostic pop

const Sprite* Sprites::RegisterProcedural(std::string_view name, Vector2 size) {
    Sprite* s = Slot(name);
    s->kind = Sprite::Kind::Procedural;
    s->path.clear();
    s->size = size;
    return s;
}

const Sprite* Sprites::Find(std::string_view name) {
    auto it = All().find(name);
    return it == All().end() ? nullptr : it->second.get();
}

} // namespace engine
