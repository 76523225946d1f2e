/*
 * Turns the lifecycle calls of a component into text entries such as "A:Awake", so that a test can
 * check their order across several objects by comparing one list. The overrides go through a
 * single helper, and three of them also run a hook that lets a test act from inside that step. The
 * journal belongs to the caller and must outlive the recorders that point to it.
 */
#pragma once
// A component that writes every lifecycle step it receives into a shared journal.
#include "engine/core/GameObject.h"

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

using Journal = std::vector<std::string>;

class Recorder : public engine::Component {
public:
    Recorder(std::string label_, Journal* journal_) : label(std::move(label_)), journal(journal_) {}
    std::string label;
    Journal* journal = nullptr;
    std::function<void(Recorder&)> onAwake, onStart, onUpdate;

    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start", onStart); }
    void Update() override { Note("Update", onUpdate); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }

private:
    // The entry is written before the hook runs, so whatever the hook causes is journalled after
    // the step that caused it. A null journal skips the entry but still runs the hook.
    void Note(const char* step, const std::function<void(Recorder&)>& hook = {}) {
        if (journal)
            journal->push_back(label + ":" + step);
        if (hook)
            hook(*this);
    }
};

inline Recorder* AddRecorder(engine::GameObject* object, std::string label, Journal& journal) {
    return object->AddComponent<Recorder>(std::move(label), &journal);
}

} // namespace testing_support
