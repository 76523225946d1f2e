#include "engine/ui/Sprite.h"

#include "engine/core/Debug.h"

#include "engine/files/Files.h"

// The one copy of the picture reader. GCC flags stb's code in ways that are not ours to change.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_NO_STDIO_WRITE
#include <stb_image.h>
#pragma GCC diagnostic pop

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

bool ReadImage(const std::string& path, int& width, int& height, std::vector<unsigned char>& rgba,
               std::string& error) {
    const auto bytes = Files::ReadAllText(path);
    if (!bytes) {
        error = "cannot read " + path;
        return false;
    }
    int channels = 0;
    unsigned char* pixels =
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                              static_cast<int>(bytes->size()), &width, &height, &channels, 4);
    if (!pixels) {
        error = path + " is not a picture this game reads (" + stbi_failure_reason() + ")";
        return false;
    }
    rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4u);
    stbi_image_free(pixels);
    return true;
}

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
