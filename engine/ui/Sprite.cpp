#include "engine/ui/Sprite.h"

#include "engine/core/Debug.h"

#include "engine/files/Files.h"

// The one copy of the picture reader and writer. GCC flags stb's code in ways that are not
// ours to change.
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
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <memory>

namespace engine {

namespace {
// Pointers handed out stay valid: a re-registration updates the sprite in place.
std::map<std::string, std::unique_ptr<Sprite>, std::less<>>& All() {
    // Built on the first call, so it exists even if another file registers sprites during static
    // initialisation. std::less<> lets find take a string_view without making a string.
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
    // Checked before Slot is called, so a failure neither creates an empty entry nor alters an
    // existing one.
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
    // The final 4 asks for four channels whatever the file holds; channels receives the file's own
    // count, so the copy below must use 4 instead.
    unsigned char* pixels =
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                              static_cast<int>(bytes->size()), &width, &height, &channels, 4);
    if (!pixels) {
        error = path + " is not a picture this game reads (" + stbi_failure_reason() + ")";
        return false;
    }
    // The cast comes first so that the product is computed in size_t rather than int. A 2 by 3
    // picture copies 24 bytes. The decoder's buffer is then released, leaving the caller with its
    // own copy.
    rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4u);
    stbi_image_free(pixels);
    return true;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba,
              std::string& error) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4u) {
        error = "no picture to write";
        return false;
    }
    // A frame's alpha is the blending's leftover, not transparency: colour only is written.
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3u);
    for (std::size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3)
        std::copy_n(&rgba[i], 3, &rgb[j]);
    std::string png;
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 3, rgb.data(), width * 3)) {
        error = "cannot encode the PNG";
        return false;
    }
    if (!Files::WriteAllText(path, png)) {
        error = "cannot write the file";
        return false;
    }
    return true;
}

const Sprite* Sprites::RegisterShape(std::string_view name, SpriteShape shape, Vector2 size,
                                     float cornerRadius) {
    Sprite* s = Slot(name);
    s->kind = Sprite::Kind::Procedural;
    s->path.clear();
    s->size = size;
    s->shape = shape;
    // A negative radius becomes 0, and other shapes drop any radius passed in.
    s->cornerRadius = shape == SpriteShape::Rounded ? std::max(0.0f, cornerRadius) : 0.0f;
    return s;
}

const Sprite* Sprites::RegisterIcon(std::string_view name, SpriteIcon icon, Vector2 size) {
    // RegisterShape leaves the icon field alone, so it is set afterwards. The cast is valid
    // because Slot creates the sprite as a non-const object.
    Sprite* s = const_cast<Sprite*>(RegisterShape(name, SpriteShape::Icon, size));
    s->icon = icon;
    return s;
}

const Sprite* Sprites::RegisterProcedural(std::string_view name, Vector2 size) {
    // Icon names match loosely, while "circle" and "rounded" below must match exactly, in lower
    // case. A "rounded" name with size 120 by 80 gets radius 40.
    if (const auto icon = SpriteIconFromName(name))
        return RegisterIcon(name, *icon, size);
    if (name == "circle")
        return RegisterCircle(name, size);
    if (name.starts_with("rounded"))
        return RegisterRounded(name, size, std::min(size.x, size.y) * 0.5f);
    return RegisterShape(name, SpriteShape::Rectangle, size);
}

namespace {
// The order must be that of SpriteIcon, since an index here is cast to the enum and back. An
// enumerator added without a name would leave an empty entry at the end.
constexpr std::array<std::string_view, static_cast<std::size_t>(SpriteIcon::Count)> kIconNames = {
    "coin", "video", "gear",       "sound_on",    "sound_off", "vibration_on", "vibration_off",
    "hand", "lock",  "arrow_left", "arrow_right", "arrow_up",  "arrow_down"};

std::string Normalised(std::string_view s) {
    std::string out;
    for (char c : s)
        if (std::isalnum(static_cast<unsigned char>(c)))
            out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return out;
}
} // namespace

std::optional<SpriteIcon> SpriteIconFromName(std::string_view name) {
    const std::string wanted = Normalised(name);
    for (std::size_t i = 0; i < kIconNames.size(); ++i)
        if (Normalised(kIconNames[i]) == wanted)
            return static_cast<SpriteIcon>(i);
    return std::nullopt;
}

std::string_view SpriteIconName(SpriteIcon icon) {
    const auto i = static_cast<std::size_t>(icon);
    // Count, or a value beyond it, gives "none".
    return i < kIconNames.size() ? kIconNames[i] : std::string_view("none");
}

const Sprite* Sprites::Find(std::string_view name) {
    auto it = All().find(name);
    return it == All().end() ? nullptr : it->second.get();
}

} // namespace engine
