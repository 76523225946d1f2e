#pragma once
// Content values tried for one run in place of those of the content folder (--set):
//
//   --set Sculptures/Rings_0.json._partsCountToMerge=2
//   --set Configs/GameConfig.json._levelsUnlockCost[1]=300000
//   --set Configs/GameConfig.json._levelsCamProperties[0].defaultDistance=12.5
//   --set Configs/RingsSculptureData.json.UpgradeCostPart=[10,12,15,19,24]
//
// FILE.FIELD=VALUE: FILE is a JSON file of the content folder, relative to it, up to and with
// its ".json"; FIELD names a member of the file's top-level object, followed by ".name" for a
// member of an object and "[N]" for an element of an array; VALUE is JSON, and a bare word is
// taken as text where the field holds text. The field must be there already, and a value
// replaces one of its own kind (a number for a number, an array for an array, …): a misspelt
// name fails instead of being ignored. The run then reads the content through the game's own
// checks, so a value out of range fails as it would in shipped content.
//
// The edits go to a private copy of the folder (PrivateContent); the folder itself is never
// written.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace balance {

struct Override {
    // As given on the command line.
    std::string text;
    // The content file, relative to the folder: "Sculptures/Rings_0.json".
    std::string file;
    // The field's path as written: "_levelsCamProperties[0].defaultDistance".
    std::string field;
    struct Step {
        std::string member; // empty for an array element
        std::size_t index = 0;
    };
    std::vector<Step> steps;
    // The value as written.
    std::string value;
};

// Nothing when `text` is not FILE.json.FIELD=VALUE with FILE inside the content folder, and
// `error` says why.
std::optional<Override> ParseOverride(const std::string& text, std::string& error);

// A copy of a content folder with overrides applied, in a temporary folder that goes with it.
class PrivateContent {
public:
    // `from` empty: the shipped content.
    PrivateContent(const std::string& from, const std::vector<Override>& overrides);
    ~PrivateContent();
    PrivateContent(const PrivateContent&) = delete;
    PrivateContent& operator=(const PrivateContent&) = delete;

    // Where the copy is; empty when it could not be made.
    const std::string& Folder() const { return folder_; }
    // Why it could not be made: the override and the field named.
    const std::string& Error() const { return error_; }
    // A message about the copy's files with the copy's folder left out, so that it names the
    // file as the content folder has it ("Sculptures/Rings_0.json: field …").
    std::string Describe(const std::string& message) const;

private:
    std::string root_;
    std::string folder_;
    std::string error_;
};

} // namespace balance
