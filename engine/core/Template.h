#pragma once
// Templates: named builders that assemble a hierarchy of objects and components. Content
// registers them by content path ("Levels/Level_0"); game components hold `const Template*`
// fields the way they would hold an authored reference, and Instantiate builds a fresh copy.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Template {
public:
    using Builder = std::function<void(GameObject& root)>;
    Template(std::string path, Builder builder);

    // The content path it was registered under.
    const std::string& path() const { return path_; }
    // The last element of the path: the name a new root gets.
    std::string_view name() const;
    // Fills `root` (already named after the template, active, at the origin).
    void Build(GameObject& root) const { builder_(root); }

private:
    std::string path_;
    Builder builder_;
};

class Templates {
public:
    // Registers (or replaces) the template at `path`; the returned pointer stays valid for
    // the run, also after a replacement.
    static const Template* Register(std::string path, Template::Builder builder);
    // nullptr when no template has that path.
    static const Template* Find(std::string_view path);
    // Every template directly or indirectly under `folder`, in path order.
    static std::vector<const Template*> FindAll(std::string_view folder);
    static void Clear();
};

} // namespace engine
