#pragma once
// The base of every sculpture. The current sculpture of the loaded level is
// SculptureCore::Instance(); its parts list fixes the part order everywhere: saving, merge
// choice, tentacle angles and ring positions.
//
// The core owns the parts (adding, merge choice and bookkeeping, the rescue of a full sculpture
// that cannot merge), pays income, turns taps into acceleration and keeps the base. The
// variants derive from it and animate; every merge animation is theirs.
//
// Busy flags, not locks, keep the three kinds of change apart: no merge starts while a part is
// being added, and the rescue does not start while a part is being added, a merge runs or a
// rescue is already under way.
#include "engine/core/Action.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "game/economy/UpgradesWindow.h"
#include "game/foundation/SculptureType.h"
#include "game/foundation/SingleReference.h"
#include "game/sculptures/PathCurve.h"

#include <cstdint>
#include <map>
#include <vector>

namespace engine {
class MeshRenderer;
class ObjectPool;
class Template;
} // namespace engine
namespace content {
class JsonFields;
}
class SculptureDataSO;
class SculpturePart;
class SculptureCore;

namespace content::sculptures {
void ReadSculptureCoreFields(SculptureCore& core, const JsonFields& sculpture);
}

class SculptureCore : public ORVIK::Common::SingleReference<SculptureCore> {
public:
    using PartList = std::vector<engine::Ref<SculpturePart>>;

    // Taps closer together than this (pixels) are taps; further apart they are drags.
    static constexpr float TAP_DISTANCE = 20.0f;
    // How long an acceleration outlasts the last tap, in seconds.
    static constexpr float ACCELERATION_TIME = 0.5f;

    // Raised when a merge has finished.
    engine::Action<> OnMergeFinished;
    // Raised with the sculpture itself when it is destroyed.
    engine::Action<SculptureCore*> OnSculptureDestroyed;
    // Speed factor: 1 at rest, the data's Acceleration while a tap acceleration lasts.
    float AccelerationValue = 1.0f;
    // Which kind of sculpture this is, as its level's content names it.
    Utils::SculptureType Kind = Utils::SculptureType::Rings;

    const SculptureDataSO& Data() const;
    bool ZoomOnParts() const { return _zoomOnParts; }

    // The income multiplier m = (income level - 1) x 0.1 + 1 and the income tier
    // t = (income level - 1) / 10 of the current level's record, read afresh each call.
    static float IncomeMultiplier();
    static int IncomeTier();

    // The highest level a part can reach on a sculpture of `maxParts` parts merged
    // `partsToMerge` at a time, when parts come in at `entryLevel` at most (bought parts at 1
    // or 2, the rescue's at 2): a part of level L needs N parts of level L - 1 at once, the
    // last of which needs its own room, so 1 + (N - 1)(L - entryLevel) parts fit in maxParts.
    // The content's per-level tables must reach that far.
    static int HighestPartLevel(std::uint32_t maxParts, int partsToMerge, int entryLevel = 2);

    // --- lifecycle ---
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // --- the sculpture's operations, in slot order ---
    // Rebuilds the parts from the current level's record (or the debug set) at scene start.
    virtual void InitParts();
    // The levels of the parts in list order: what a save stores for this level. A sculpture
    // that holds none before its scene start has rebuilt them reports the level's saved ones.
    // While a merge's group is animated (mergeGroup_), the merge counts as done: the other
    // members left out, the main part one level up, so that a save then keeps what was paid for.
    // A rescue under way counts as done too: the level-2 parts it has still to give follow, as
    // many as the sculpture has room for.
    virtual std::vector<int> GetPartsLevels() const;
    // Starts the rescue when the sculpture is full, cannot merge and nothing else is under way.
    virtual void CheckBottleNeck();
    // The rescue: level-1 parts burst and two level-2 parts take their place.
    virtual engine::Routine BottleNeckCheck();
    virtual bool CanAddPart() const;
    // A merge group exists and no merge runs.
    virtual bool CanMerge() const;
    // The core step of a merge start: false while a part is being added, else marks the merge
    // as running. A variant calls it first and then animates the group of GetMergeParts.
    virtual bool StartMergingParts();
    // Raises the group's main part one level and gives the others back to the pool; returns
    // the main part, or the fresh part that replaced it.
    virtual SculpturePart* MergeParts(const PartList& parts);
    // Clears the merge flag and raises OnMergeFinished.
    virtual void FinishMergingParts();
    // Spawns a part from the pool; nullptr when the sculpture is full, the pool cannot spawn or
    // the insertion index is past the list. Every caller but the merge passes (false, 0, false, 0).
    virtual SculpturePart* AddPart(bool customPartLevel, int customLevel, bool insert, int insertIndex);
    // The orbit camera's distance for the number of parts, at once with force, else over 1 s.
    virtual void ChangeCameraZoom(bool force);
    // How a new part reaches its place; the core's does nothing.
    virtual engine::Routine MovePartsToPositionRoutine(engine::Ref<SculpturePart> part, bool force);
    // The look of the part's level (SculpturePart::ShowLevel), and its colour, at once with
    // force.
    virtual void SetPartColor(SculpturePart* part, bool force);
    // Haptic, income-counter bounce, and the end of the acceleration pushed to 0.5 s from now.
    // The variants raise AccelerationValue before calling it.
    virtual void Accelerate();
    // The core's does nothing; the variants put AccelerationValue back to 1.
    virtual void DisableAcceleration();
    // The sum of the parts' base incomes, without the multiplier.
    virtual std::uint64_t CalculateIncomePerSec();
    // What the income counter shows while nobody taps: the variants' rate at rest, worked out
    // without drawing it. The core pays at no rate of its own and gives 0.
    virtual std::uint64_t IncomePerSecAtRest() const;
    // Replaces the base by the template of the current income tier and tints it.
    virtual void LoadBase();
    // Moves the base along the height profile (the ring variant calls it every frame).
    virtual void MoveBase();

    // --- non-virtual operations ---
    // The first _partsCountToMerge parts of the lowest level that has that many; empty when
    // no level has.
    PartList GetMergeParts() const;
    // Each level present, with its parts in list order.
    std::map<int, PartList> GetPartsWithLevels() const;
    // Pays `value` times the income multiplier into the current level's coins and shows the
    // label at `point`, delayed by the part's list index when desynchronised. A sculpture whose
    // level is being replaced pays nothing.
    void AccrueIncome(std::uint64_t value, const engine::Vector3& point, SculpturePart* part);
    engine::Routine ShowIncomeRoutine(std::uint64_t value, engine::Vector3 point,
                                      engine::Ref<SculpturePart> part);
    // Subscribed to the upgrade broadcast: every tenth income level brings a new base.
    void HandleUpgrade(UpgradesWindow::UpgradeType upgradeType);
    // Tints the base by the income tier when the sculpture tints its base.
    void SetBaseColor();

    // --- state, for the interface, the dump and tests ---
    const PartList& Parts() const { return _parts; }
    int PartsCount() const { return static_cast<int>(_parts.size()); }
    std::uint32_t MaxPartsCount() const { return _maxPartsCount; }
    int PartsCountToMerge() const { return _partsCountToMerge; }
    bool IsMerging() const { return _mergeWorks; }
    bool IsAddingPart() const { return _addPartWorks; }
    bool IsRescuing() const { return _bottleNeckWorks; }
    // The scene start has run: the parts are rebuilt and the game manager has given a new
    // player's coins. Before that, nothing of this level is worth saving.
    bool HasStarted() const { return partsRebuilt_; }
    engine::MeshRenderer* Base() const;
    // The middle of the sculpture (its base and parts), in world space: what a tap aims at.
    engine::Vector3 CentrePoint() const;

protected:
    friend void content::sculptures::ReadSculptureCoreFields(SculptureCore&, const content::JsonFields&);

    // The sum of the parts' base incomes, without the multiplier (what the core's
    // CalculateIncomePerSec gives).
    std::uint64_t BaseIncomeSum() const;
    // The lowest level with at least _partsCountToMerge parts, or 0.
    int LowestMergeableLevel() const;
    // The part's index in _parts, or -1.
    int IndexOf(const SculpturePart* part) const;
    // Takes the part out of _parts (if it is there); true when it was.
    bool RemovePart(const SculpturePart* part);
    // Gives a part back to the pool at once.
    void DespawnPart(SculpturePart* part);

    // --- authored ---
    const SculptureDataSO* _data = nullptr;
    // Base templates by income tier; the last one serves every higher tier.
    std::vector<const engine::Template*> _baseTemplates;
    float _maxYPos = 3.5f;
    float _baseMoveSpeed = 1.0f;
    PathCurve _pathCurve;
    // Only the count is read: up to that level a merged part is replaced by a fresh one.
    std::vector<const engine::Template*> _partTemplates;
    std::uint32_t _maxPartsCount = 0;
    engine::Vector3 _partSpawnLocalPos{0.0f, 0.0f, 0.0f};
    int _partsCountToMerge = 3;
    int _partIndexToMergeTo = 0;
    bool _zoomOnParts = true;
    // The orbit camera's distance by number of parts, 0 to _maxPartsCount.
    std::vector<float> _cameraZoomOnParts;
    bool _changeBaseColor = false;
    std::vector<engine::Color> _baseColorLevels;
    bool _changePartsColor = false;
    // Level L uses entry L - 1.
    std::vector<engine::Color> _partColorLevels;
    float _colorChangeDuration = 1.0f;
    // Merge-effect scale by ring position (ring variant).
    std::vector<float> _mergeEffectSizes;
    bool _desynchronizeIncomeNumbers = false;
    float _desynchronNumbersValue = 1.0f;
    bool _debugBottleNeck = false;
    std::vector<int> _bottleNeckPartsLevels;
    bool _debugCustomLevel = false;
    int _customLevel = 1;

    // --- state ---
    engine::Vector3 _lastClickPoint{0.0f, 0.0f, 0.0f};
    // The renderer on the root of the current base object.
    engine::Ref<engine::MeshRenderer> _base;
    PartList _parts;
    bool _addPartWorks = false;
    bool _loadingFromSaves = false;
    bool _mergeWorks = false;
    bool _debugBottleNeckWorks = false;
    // Set while BottleNeckCheck runs, so that its own additions never start a second rescue.
    bool _bottleNeckWorks = false;
    // The rescue's parts and their level, and how many of them it has still to add.
    static constexpr int kRescueParts = 2;
    static constexpr int kRescueLevel = 2;
    int rescuePartsToCome_ = 0;
    float _baseMovingProgress = 0.0f;
    engine::Ref<engine::ObjectPool> _partsPool;
    // Set when the scene start rebuilds the parts; before that the saved record is the truth.
    bool partsRebuilt_ = false;
    // The group of the merge under way, from the start of its animation until the variant
    // merges it (its main part at _partIndexToMergeTo); empty when no merge runs.
    PartList mergeGroup_;

private:
    engine::Tween zoomTween_;
};
