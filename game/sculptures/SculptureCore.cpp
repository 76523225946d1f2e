#include "game/sculptures/SculptureCore.h"

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Input.h"
#include "engine/orbit/OrbitCamera.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/Pools.h"
#include "engine/render/MaterialTweens.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/economy/MoneyManager.h"
#include "game/foundation/CoinAmount.h"
#include "game/foundation/Saves.h"
#include "game/foundation/SculptureDataSO.h"
#include "game/foundation/UITools.h"
#include "game/interface/GameWindow.h"
#include "game/interface/IncomeCounter.h"
#include "game/presentation/CameraManager.h"
#include "game/presentation/ParticlesManager.h"
#include "game/sculptures/SculpturePart.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

using Tovalin::Saves::Saves;

namespace {

constexpr std::string_view kDisableAcceleration = "DisableAcceleration";

// The current level's record, read in place: a copy (Saves::Data) would copy its part list on
// every payment.
const Tovalin::Saves::DataPreset& CurrentRecord() {
    auto& records = Saves::Datas();
    const int level = Saves::Level();
    // The sign is tested before the cast, because a negative level would turn into a huge index.
    // The result refers into the save's own records, so callers fetch it anew instead of keeping
    // it.
    if (level >= 0 && static_cast<std::size_t>(level) < records.size())
        return records[static_cast<std::size_t>(level)];
    Saves::Data(Saves::Data()); // makes the record for a level past the end
    return Saves::Datas()[static_cast<std::size_t>(Saves::Level())];
}

void ShowIncomeLabel(std::uint64_t value, const engine::Vector3& point) {
    if (GameWindow* window = GameWindow::Current())
        window->ShowIncomeLabel(value, point);
}

// Clears a busy flag when the routine that set it ends, also when it is stopped.
struct FlagGuard {
    // Held by reference, so the flag must outlive the guard. Inside a routine the guard lives in
    // the coroutine frame and clears the flag when that frame is destroyed.
    bool& flag;
    explicit FlagGuard(bool& f) : flag(f) { flag = true; }
    ~FlagGuard() { flag = false; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;
};

} // namespace

const SculptureDataSO& SculptureCore::Data() const {
    if (!_data)
        throw std::logic_error("SculptureCore " + gameObject()->name + " has no sculpture data");
    return *_data;
}

// Linear in the level: level 1 gives 1.0, level 4 gives 1.3 and level 11 gives 2.0.
float SculptureCore::IncomeMultiplier() {
    const int level = CurrentRecord().Upgrades.Income;
    return static_cast<float>(level - 1) * 0.1f + 1.0f;
}

// Integer division groups the levels by ten: 1 to 10 give tier 0, 11 to 20 give tier 1.
int SculptureCore::IncomeTier() {
    return (CurrentRecord().Upgrades.Income - 1) / 10;
}

int SculptureCore::HighestPartLevel(std::uint32_t maxParts, int partsToMerge, int entryLevel) {
    if (maxParts < 1 || partsToMerge < 2)
        return entryLevel;
    return entryLevel + static_cast<int>((maxParts - 1) / static_cast<std::uint32_t>(partsToMerge - 1));
}

// --- lifecycle ---

void SculptureCore::Awake() {
    SingleReference::Awake();
    _partsPool = GetComponentInChildren<engine::ObjectPool>(true);
}

void SculptureCore::Start() {
    if (UpgradesWindow* upgrades = UpgradesWindow::Current())
        upgrades->OnUpgrade.Add(this, &SculptureCore::HandleUpgrade);
    partsRebuilt_ = true;
    InitParts();
    LoadBase();
    ChangeCameraZoom(true);
}

void SculptureCore::Update() {
    if (!Tovalin::UI::Tools::UITools::IsPointerOverUI()) {
        if (engine::Input::GetMouseButtonDown(0))
            _lastClickPoint = engine::Input::mousePosition();
        if (engine::Input::GetMouseButtonUp(0) &&
            glm::distance(_lastClickPoint, engine::Input::mousePosition()) < TAP_DISTANCE) {
            Accelerate();
            if (GameWindow* window = GameWindow::Current())
                window->ShowTapRipple(engine::Vector2(engine::Input::mousePosition()));
        }
    }
    // Called for its side effect: the variants redraw the income counter from the sum.
    CalculateIncomePerSec();
}

void SculptureCore::OnDestroy() {
    OnSculptureDestroyed.Invoke(this);
    if (UpgradesWindow* upgrades = UpgradesWindow::Current())
        upgrades->OnUpgrade.Remove(this, &SculptureCore::HandleUpgrade);
}

// --- parts ---

void SculptureCore::InitParts() {
    // The debug set takes the place of the saved parts. AddPart picks each level by the current
    // part count, so every successful pass moves on to the next entry.
    if (_debugBottleNeck) {
        _debugBottleNeckWorks = true;
        for (std::size_t i = 0; i < _bottleNeckPartsLevels.size(); ++i)
            AddPart(false, 0, false, 0);
        _debugBottleNeckWorks = false;
        return;
    }
    if (CurrentRecord().SculptureParts.empty())
        return;
    // The flag makes AddPart read levels from the record and place parts at once: a record of 3,
    // 1, 2 rebuilds parts of levels 3, 1, 2 in that order. It must be down again afterwards, or
    // later additions could also take saved levels.
    _loadingFromSaves = true;
    for (std::size_t i = 0; i < CurrentRecord().SculptureParts.size(); ++i)
        AddPart(false, 0, false, 0);
    _loadingFromSaves = false;
}

std::vector<int> SculptureCore::GetPartsLevels() const {
    // A save in the frame between the sculpture's creation and its scene start (the app paused
    // or quit right then) must not store the empty list of parts not yet rebuilt.
    if (mergeGroup_.empty() && !partsRebuilt_ && _parts.empty())
        return CurrentRecord().SculptureParts;
    const SculpturePart* main =
        mergeGroup_.empty() ? nullptr : mergeGroup_[static_cast<std::size_t>(_partIndexToMergeTo)].Get();
    const auto leaving = [&](const SculpturePart* part) {
        return part != main &&
               std::any_of(mergeGroup_.begin(), mergeGroup_.end(),
                           [&](const engine::Ref<SculpturePart>& m) { return m.Get() == part; });
    };
    std::vector<int> levels;
    levels.reserve(_parts.size());
    for (const auto& part : _parts)
        if (part && !leaving(part.Get())) // a part that is already gone has nothing left to save
            levels.push_back(part.Get() == main ? part->Level + 1 : part->Level);
    if (_bottleNeckWorks)
        for (int i = 0; i < rescuePartsToCome_ && levels.size() < _maxPartsCount; ++i)
            levels.push_back(kRescueLevel);
    return levels;
}

bool SculptureCore::CanAddPart() const {
    return _parts.size() < _maxPartsCount;
}

bool SculptureCore::CanMerge() const {
    return !_mergeWorks && LowestMergeableLevel() != 0;
}

SculpturePart* SculptureCore::AddPart(bool customPartLevel, int customLevel, bool insert, int insertIndex) {
    if (_parts.size() >= _maxPartsCount)
        return nullptr;
    _addPartWorks = true;

    // The count before insertion is also the new part's index when it is appended, which is why it
    // selects the entry in the debug and saved lists. The sources are tried in order: the caller's
    // level, the debug set, the save, the debug level, then the normal rule.
    const std::size_t count = _parts.size();
    int level = 1;
    if (customPartLevel) {
        level = customLevel;
    } else if (_debugBottleNeckWorks && count < _bottleNeckPartsLevels.size()) {
        level = _bottleNeckPartsLevels[count];
    } else if (_loadingFromSaves && count < CurrentRecord().SculptureParts.size()) {
        level = CurrentRecord().SculptureParts[count];
    } else if (_debugCustomLevel) {
        level = _customLevel;
    } else {
        // With room for 10 parts this is level 6: while a part stands at exactly that level, new
        // parts start at level 2 instead of 1.
        const int boost = static_cast<int>(_maxPartsCount / 2) + 1;
        const bool boosted =
            std::any_of(_parts.begin(), _parts.end(), [&](const auto& p) { return p && p->Level == boost; });
        level = boosted ? 2 : 1;
    }

    engine::GameObject* object = _partsPool ? _partsPool->Spawn() : nullptr;
    SculpturePart* part = object ? object->GetComponent<SculpturePart>() : nullptr;
    if (!part) {
        if (object)
            engine::Pools::Despawn(object);
        _addPartWorks = false;
        return nullptr;
    }
    // Level and owner are set before the part joins the list, since colour, merging and saving
    // read the level from there. A part from the pool may still carry values of its last use.
    part->Level = level;
    part->transform()->SetLocalPosition(_partSpawnLocalPos);
    part->MySculpture = this;

    if (insert) {
        // An index equal to the size is accepted and appends. The sign is checked first because
        // the cast would hide it.
        if (insertIndex < 0 || static_cast<std::size_t>(insertIndex) > _parts.size()) {
            engine::Destroy(object);
            engine::Debug::LogWarning("You try to insert a part to an index greater than parts list count!");
            _addPartWorks = false;
            return nullptr;
        }
        _parts.insert(_parts.begin() + insertIndex, engine::Ref<SculpturePart>(part));
    } else {
        _parts.emplace_back(part);
    }

    const bool force = _debugBottleNeckWorks || _loadingFromSaves;
    // The flag covers only the spawn and the list change. It is down before the move starts, so
    // the move itself does not hold off a merge through this method.
    _addPartWorks = false;

    StartRoutine(MovePartsToPositionRoutine(part, force));
    SetPartColor(part, true);
    // Comes after the insertion, because the distance is chosen by the number of parts now in the
    // list.
    ChangeCameraZoom(force);
    return part;
}

std::map<int, SculptureCore::PartList> SculptureCore::GetPartsWithLevels() const {
    std::map<int, PartList> groups;
    for (const auto& part : _parts)
        if (part)
            groups[part->Level].push_back(part);
    return groups;
}

int SculptureCore::LowestMergeableLevel() const {
    // A plain count per candidate: the list is a handful of parts, and this runs on every coin
    // change (through the upgrade buttons), so it allocates nothing.
    if (_partsCountToMerge < 1)
        return 0;
    int lowest = 0;
    for (const auto& candidate : _parts) {
        // Once a level has qualified, only lower ones are still counted. With levels 3, 1, 3, 3, 1
        // and three needed, level 3 qualifies, and level 1 is counted but falls short with two.
        if (!candidate || (lowest != 0 && candidate->Level >= lowest))
            continue;
        const int level = candidate->Level;
        const auto same = std::count_if(_parts.begin(), _parts.end(),
                                        [&](const auto& p) { return p && p->Level == level; });
        if (same >= _partsCountToMerge)
            lowest = level;
    }
    return lowest;
}

SculptureCore::PartList SculptureCore::GetMergeParts() const {
    const int level = LowestMergeableLevel();
    PartList group;
    if (level == 0)
        return group;
    // List order decides who merges: of four equal parts with three needed, the first three go and
    // the fourth stays.
    for (const auto& part : _parts)
        if (part && part->Level == level && static_cast<int>(group.size()) < _partsCountToMerge)
            group.push_back(part);
    return group;
}

// Tests only for an addition; whether a merge already runs is answered by CanMerge. Every true
// result needs a later FinishMergingParts, because until the flag is cleared CanMerge stays false
// and no rescue starts.
bool SculptureCore::StartMergingParts() {
    if (_addPartWorks)
        return false;
    _mergeWorks = true;
    return true;
}

// The others leave first, then the main part gains a level and is either kept or swapped for a
// fresh one. Returns null when the index is outside the group, the main part is gone or the
// replacement cannot be spawned.
SculpturePart* SculptureCore::MergeParts(const PartList& parts) {
    if (_partIndexToMergeTo < 0 || static_cast<std::size_t>(_partIndexToMergeTo) >= parts.size())
        return nullptr;
    SculpturePart* main = parts[static_cast<std::size_t>(_partIndexToMergeTo)].Get();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        SculpturePart* other = parts[i].Get();
        if (i == static_cast<std::size_t>(_partIndexToMergeTo) || !other)
            continue;
        RemovePart(other);
        DespawnPart(other);
    }
    ChangeCameraZoom(false);
    if (!main)
        return nullptr;

    main->Level += 1;
    SetPartColor(main, false);
    // With five templates, a part reaching level 5 is still replaced, while one reaching level 6
    // stays the same object and only changes colour.
    if (static_cast<std::size_t>(main->Level) > _partTemplates.size())
        return main;

    // Index and level are read before the removal: afterwards IndexOf would give -1 and the pooled
    // object could be in use again. As the others have already left, the index is the final one:
    // 2, 1, 1, 1, 3 with the first level-1 part as main becomes 2, 2, 3 with the fresh part at
    // index 1. Removing the main part also frees the place AddPart needs.
    const int index = IndexOf(main);
    const int level = main->Level;
    RemovePart(main);
    DespawnPart(main);
    return AddPart(true, level, true, index);
}

void SculptureCore::FinishMergingParts() {
    _mergeWorks = false;
    // Felt as the parts come together, firmer than a purchase's tap.
    engine::Haptics::MediumImpact();
    Tovalin::Saves::Saves::RequestSave();
    OnMergeFinished.Invoke();
}

// --- the rescue of a full sculpture that cannot merge ---

void SculptureCore::CheckBottleNeck() {
    if (_parts.size() == _maxPartsCount && !CanMerge() && !_addPartWorks && !_mergeWorks && !_bottleNeckWorks)
        StartRoutine(BottleNeckCheck());
}

engine::Routine SculptureCore::BottleNeckCheck() {
    FlagGuard running(_bottleNeckWorks);
    rescuePartsToCome_ = 0;
    auto groups = GetPartsWithLevels();
    const auto levelOne = groups.find(1);
    // Without level-1 parts there is nothing to burst: the sculpture stays as it is.
    if (levelOne == groups.end())
        co_return;

    for (const auto& ref : levelOne->second) {
        SculpturePart* part = ref.Get();
        if (!part)
            continue;
        part->Break(IndexOf(part));
        RemovePart(part);
        engine::Destroy(part->gameObject());
    }
    rescuePartsToCome_ = kRescueParts;
    if (GameWindow* window = GameWindow::Current())
        window->ShowConfetti();
    co_await engine::WaitForSeconds(1.0f);

    while (rescuePartsToCome_ > 0) {
        --rescuePartsToCome_;
        if (SculpturePart* part = AddPart(false, 0, false, 0)) {
            part->Level = kRescueLevel;
            SetPartColor(part, false);
        }
        co_await engine::WaitForSeconds(0.4f);
    }
    co_await engine::NextFrame();
}

// --- presentation of the parts ---

void SculptureCore::ChangeCameraZoom(bool force) {
    if (!_zoomOnParts || _cameraZoomOnParts.empty())
        return;
    CameraManager* cameras = CameraManager::Instance();
    engine::OrbitCamera* orbit = cameras ? cameras->OrbitCamera() : nullptr;
    if (!orbit)
        return;
    // Counts beyond the table use its last entry: seven parts with five distances read entry 4.
    const float target = _cameraZoomOnParts[std::min(_parts.size(), _cameraZoomOnParts.size() - 1)];
    // A newer zoom replaces the one under way, so that the two never fight over the distance.
    zoomTween_.Kill();
    if (force) {
        orbit->distance = target;
        return;
    }
    // The tween outlives this call, so its callbacks hold a Ref and test it each time in case the
    // camera is gone.
    engine::Ref<engine::OrbitCamera> camera(orbit);
    zoomTween_ = engine::Tweens::To(
                     this, [camera] { return camera ? camera->distance : 0.0f; },
                     [camera](float value) {
                         if (camera)
                             camera->distance = value;
                     },
                     target, 1.0f)
                     .SetTarget(this);
}

engine::Routine SculptureCore::MovePartsToPositionRoutine(engine::Ref<SculpturePart>, bool) {
    co_return;
}

void SculptureCore::SetPartColor(SculpturePart* part, bool force) {
    if (!part)
        return;
    // The level shows beyond its colour too, at once: a merge's swell covers the change.
    part->ShowLevel();
    if (!_changePartsColor || _partColorLevels.empty())
        return;
    const auto index = static_cast<std::size_t>(std::max(part->Level - 1, 0));
    part->SetColor(_partColorLevels[std::min(index, _partColorLevels.size() - 1)], _colorChangeDuration,
                   force);
}

// --- income and acceleration ---

void SculptureCore::AccrueIncome(std::uint64_t value, const engine::Vector3& point, SculpturePart* part) {
    // A level left this frame lives, and moves, until the frame ends; the coins and the
    // multiplier are already the next level's by then.
    if (value == 0 || gameObject()->isDestroying())
        return;
    const float base = static_cast<float>(static_cast<double>(value));
    const std::uint64_t amount = ToCoinAmount(base * IncomeMultiplier());
    if (MoneyManager* money = MoneyManager::Instance())
        money->AddMoney(amount);
    if (_desynchronizeIncomeNumbers && part && !part->gameObject()->isDestroying() && IndexOf(part) >= 1)
        StartRoutine(ShowIncomeRoutine(amount, point, part));
    else
        ShowIncomeLabel(amount, point);
}

engine::Routine SculptureCore::ShowIncomeRoutine(std::uint64_t value, engine::Vector3 point,
                                                 engine::Ref<SculpturePart> part) {
    // The index is taken before the wait, so later list changes do not alter the delay. With ten
    // places and a value of 1, index 3 waits 3/9, about 0.33 s, and the last index a full second.
    // A sculpture with a single place has zero steps, which the test keeps out of the division.
    const int index = IndexOf(part.Get());
    const std::uint32_t steps = _maxPartsCount - 1;
    float delay = 0.0f;
    if (index > 0 && steps > 0)
        delay = _desynchronNumbersValue * (static_cast<float>(index) / static_cast<float>(steps));
    co_await engine::WaitForSeconds(delay);
    ShowIncomeLabel(value, point);
}

std::uint64_t SculptureCore::CalculateIncomePerSec() {
    return BaseIncomeSum();
}

std::uint64_t SculptureCore::BaseIncomeSum() const {
    std::uint64_t sum = 0;
    if (!_data)
        return sum;
    for (const auto& part : _parts)
        if (part)
            sum += _data->GetBasePartIncome(*part);
    return sum;
}

std::uint64_t SculptureCore::IncomePerSecAtRest() const {
    return 0;
}

void SculptureCore::Accelerate() {
    engine::Haptics::LightImpact();
    if (IncomeCounter* counter = IncomeCounter::Instance())
        counter->DoBounce();
    // Dropping the pending call first makes the latest tap decide: taps at 0 and 0.3 s end the
    // acceleration at 0.8 s, not at 0.5 s. The call is virtual, so a variant's own version runs.
    CancelInvoke(kDisableAcceleration);
    Invoke(kDisableAcceleration, ACCELERATION_TIME, [this] { DisableAcceleration(); });
}

void SculptureCore::DisableAcceleration() {}

// --- the base ---

void SculptureCore::LoadBase() {
    const int tier = IncomeTier();
    if (_base)
        engine::Destroy(_base->gameObject());
    // Cleared before the templates are checked, so that with no templates the sculpture has no
    // base, which the other methods accept.
    _base = nullptr;
    if (_baseTemplates.empty())
        return;
    // A tier past the list uses the last template: tier 4 with three templates gives index 2.
    const auto index = std::min(static_cast<std::size_t>(std::max(tier, 0)), _baseTemplates.size() - 1);
    engine::GameObject* base = engine::Instantiate(*_baseTemplates[index], transform(), false);
    _base = base->GetComponent<engine::MeshRenderer>();
    if (!_base)
        _base = base->GetComponentInChildren<engine::MeshRenderer>(true);
    SetBaseColor();
}

void SculptureCore::SetBaseColor() {
    if (!_changeBaseColor || !_base || _baseColorLevels.empty())
        return;
    // Clamped to the colour list's own length, so it need not match the number of templates.
    const auto index =
        std::min(static_cast<std::size_t>(std::max(IncomeTier(), 0)), _baseColorLevels.size() - 1);
    engine::MaterialTweens::Color(this, _base->material(), _baseColorLevels[index], 0.5f);
}

void SculptureCore::MoveBase() {
    if (!_base || !_data)
        return;
    // Progress is accumulated rather than computed from the time, so a change of AccelerationValue
    // alters the speed without making the base jump.
    _baseMovingProgress += AccelerationValue * _baseMoveSpeed * _data->MoveSpeed * engine::Time::deltaTime;
    // Only the fraction is used, so 2.25 reads the curve at 0.25 and the keys should span 0 to 1.
    // Clamping keeps the base between 0 and _maxYPos: a curve value of 0.5 with 3.5 gives 1.75.
    const float height = engine::Mathf::Clamp01(_pathCurve.Evaluate(std::fmod(_baseMovingProgress, 1.0f)));
    _base->transform()->SetLocalPosition({0.0f, _maxYPos * height, 0.0f});
}

void SculptureCore::HandleUpgrade(UpgradesWindow::UpgradeType upgradeType) {
    if (upgradeType != UpgradesWindow::UpgradeType::Income)
        return;
    const int level = CurrentRecord().Upgrades.Income;
    if ((level - 1) % 10 == 0) {
        LoadBase();
        if (_base) {
            const engine::Vector3 point = _base->transform()->position();
            if (ParticlesManager* particles = ParticlesManager::Instance())
                if (engine::ParticleSystem* effect =
                        particles->PlayParticleOnce(Particles::RingsBaseUpgrade, point))
                    ParticlesManager::EffectObject(effect)->transform()->SetParent(_base->transform(), true);
            if (GameWindow* window = GameWindow::Current())
                window->ShowLevelUpLabel(point);
        }
    }
    if (_base)
        if (auto* animator = _base->gameObject()->GetComponent<engine::Animator>())
            animator->SetTrigger("Upgrade");
}

// --- state ---

engine::MeshRenderer* SculptureCore::Base() const {
    return _base.Get();
}

engine::Vector3 SculptureCore::CentrePoint() const {
    engine::Vector3 sum = _base ? _base->transform()->position() : transform()->position();
    // Starts at 1 for the base, or for the sculpture's own position without one, so the division
    // never meets zero. The base weighs as much as one part: heights 0, 2 and 4 average to 2.
    int count = 1;
    for (const auto& part : _parts)
        if (part) {
            sum += part->transform()->position();
            ++count;
        }
    return sum / static_cast<float>(count);
}

int SculptureCore::IndexOf(const SculpturePart* part) const {
    // Null is turned away first, since it would match a list entry whose part is gone.
    if (!part)
        return -1;
    for (std::size_t i = 0; i < _parts.size(); ++i)
        if (_parts[i].Get() == part)
            return static_cast<int>(i);
    return -1;
}

bool SculptureCore::RemovePart(const SculpturePart* part) {
    const int index = IndexOf(part);
    if (index < 0)
        return false;
    // Erasing shifts every later part down by one, so indices taken earlier are no longer valid
    // for them.
    _parts.erase(_parts.begin() + index);
    return true;
}

void SculptureCore::DespawnPart(SculpturePart* part) {
    if (!part)
        return;
    // A false result from the pool falls back to destroying the object. _parts is left untouched
    // here, so callers take the part out with RemovePart first.
    if (!engine::Pools::Despawn(part->gameObject()))
        engine::Destroy(part->gameObject());
}
