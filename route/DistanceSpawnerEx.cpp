/*
 * Lays patterns one behind another as they move along the spawner's negative x axis. Each Update,
 * CheckSpawn looks at the last pattern and calls DistanceSpawn when there is none active or it has
 * moved far enough. DistanceSpawn places the new object against the last one, adds a gap, notifies
 * its components, and records it with half its width for the next check. The last object is static
 * and so shared between spawners, while the distance to wait belongs to each spawner.
 */
#include "route/DistanceSpawnerEx.h"

#include <algorithm>

#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "route/MovingObject.h"
#include "route/PoolableObject.h"
#include "route/ReactivateOnSpawn.h"
#include "route/OvertakeLanes.h"
#include "player/HazardCheck.h"
#include "runstate/RunCourse.h"
#include "player/PlayableCharacter.h"
#include "route/SpawnError.h"
#include "route/StagePooler.h"

namespace Trevik::Kelvor {

engine::Ref<engine::GameObject> DistanceSpawnerEx::_lastSpawnedTransform;

namespace {
// The constant exists for its initialiser, which registers the reset function during static
// initialisation.
[[maybe_unused]] const bool registered =
    engine::ProcessState::Register("DistanceSpawnerEx", &DistanceSpawnerEx::ResetClassState);

bool Has(std::string_view name, std::string_view part) { return name.find(part) != std::string_view::npos; }
}  // namespace

void DistanceSpawnerEx::ResetClassState() { _lastSpawnedTransform.reset(); }

void DistanceSpawnerEx::Start() {
    // Every template gets its counter now, so counting a placement later never allocates.
    _spawned.clear();
    if (_objectPooler) {
        // Eight spare slots leave room for names outside the pool list, which CountSpawn appends.
        _spawned.reserve(_objectPooler->PoolStoreList.size() + 8);
        for (const PoolStore& s : _objectPooler->PoolStoreList) _spawned.emplace_back(s.ObjectToPool, 0);
    }
}

void DistanceSpawnerEx::Update() {
    try {
        CheckSpawn();
    } catch (const SpawnError& e) {
        engine::Debug::LogError(e.what());
    }
}

engine::Vec3 DistanceSpawnerEx::RandomBetween(engine::Vec3 a, engine::Vec3 b) {
    return {engine::Random::Range(a.x, b.x), engine::Random::Range(a.y, b.y), engine::Random::Range(a.z, b.z)};
}

void DistanceSpawnerEx::CheckSpawn() {
    if (OnlySpawnWhileGameInProgress && !GameInProgress()) return;
    engine::GameObject* last = _lastSpawnedTransform.get();
    if (!last || !last->activeInHierarchy()) {
        // A last pattern already back in the pool stands somewhere behind: the next one starts afresh at the
        // spawner rather than edge to edge with that stale place.
        _lastSpawnedTransform.reset();
        DistanceSpawn(transform().position() + RandomBetween(MinimumGap, MaximumGap));
        return;
    }
    // Measured in the spawner's local space, so a rotated spawner works the same way. After a
    // pattern of width 20 the distance is 10: the next spawns once x falls below -10, when the
    // trailing edge has passed the spawner.
    const engine::Vec3 local = transform().InverseTransformPoint(last->transform().position());
    // No gap is added here, since DistanceSpawn works out the place from the last object.
    if (local.x < -_nextSpawnDistance) DistanceSpawn(transform().position());
}

namespace {
// Where the runner stands along the track (it never moves along it).
float RunnerX() {
    const RunCourse* lm = RunCourse::Current();
    if (!lm || lm->CurrentPlayableCharacters.empty()) return 0;
    const PlayableCharacter* pc = lm->CurrentPlayableCharacters.front().get();
    return pc ? pc->transform().position().x : 0;
}
}  // namespace

void DistanceSpawnerEx::DistanceSpawn(engine::Vec3 spawnPosition) {
    engine::GameObject* obj = Spawn(spawnPosition, false);
    if (!obj) {
        // With no last object, CheckSpawn tries again on the next Update that may spawn.
        _lastSpawnedTransform.reset();
        _nextSpawnDistance = engine::Random::Range(MinimumGap.x, MaximumGap.x);
        return;
    }
    auto* poolable = obj->GetComponent<Trevik::Tools::PoolableObject>();
    // Update catches and logs this; _lastSpawnedTransform still refers to the previous object.
    if (!poolable) throw SpawnError(MissingPoolableMessage());

    engine::Transform& t = obj->transform();
    const engine::Quat spawnerRotation = transform().rotation();
    if (SpawnRotatedToDirection) t.SetRotation(t.rotation() * spawnerRotation);
    auto* mover = obj->GetComponent<MovingObject>();
    // The spawner's own negative x, the same axis CheckSpawn measures along.
    if (mover) mover->SetDirection(spawnerRotation * engine::Vec3{-1, 0, 0});

    if (engine::GameObject* last = _lastSpawnedTransform.get()) {
        const engine::Vec3 origin = transform().position();
        t.SetPosition(origin);
        const float d = transform().InverseTransformPoint(last->transform().position()).x;
        const Trevik::Tools::PoolableObject* lastPoolable = last->GetComponent<Trevik::Tools::PoolableObject>();
        const float lastHalf = lastPoolable ? lastPoolable->Size.x * 0.5f : 0.0f;
        // Joins the edges by adding both half widths to the last centre: d = -10.5 with widths 20
        // and 30 gives -10.5 + 10 + 15 = 14.5, so both edges meet at -0.5.
        t.SetPosition(t.position() + spawnerRotation * engine::Vec3{d + lastHalf + poolable->Size.x * 0.5f, 0, 0});

        if (GapOrigin == GapOrigins::Spawner) {
            engine::Vec3 lo = MinimumGap, hi = MaximumGap;
            const std::string_view a = obj->name, b = last->name;
            // Either neighbour's name is enough, and pickups are tested first: a coin pattern
            // beside an _N700 one gets 11 to 13, not 4 to 6.
            if (Has(a, "_coin") || Has(b, "_coin") || Has(a, "_star") || Has(b, "_star")) {
                lo = {kPickupGapMin, 0, 0};
                hi = {kPickupGapMax, 0, 0};
            } else if (Has(a, "_N700") || Has(b, "_N700") || Has(a, "_Rolling") || Has(b, "_Rolling")) {
                lo = {kFastGapMin, 0, 0};
                hi = {kFastGapMax, 0, 0};
            }
            t.SetPosition(t.position() + spawnerRotation * ClampedPosition(RandomBetween(lo, hi)));
        } else {
            // The last object's local y and z are added to the random gap, so height and depth are
            // taken relative to it rather than to the spawner.
            const engine::Vec3 lastLocal = t.InverseTransformPoint(last->transform().position());
            _gap = {engine::Random::Range(MinimumGap.x, MaximumGap.x),
                    lastLocal.y + engine::Random::Range(MinimumGap.y, MaximumGap.y),
                    lastLocal.z + engine::Random::Range(MinimumGap.z, MaximumGap.z)};
            t.SetPosition(t.position() + t.rotation() * _gap);
            t.SetPosition(spawnerRotation * ClampedPositionRelative(t.position(), origin));
        }
        if (mover) mover->Move();
    }

    poolable->TriggerOnSpawnComplete();
    for (engine::Transform* child : t.children())
        if (auto* r = child->gameObject().GetComponent<ReactivateOnSpawn>()) r->Reactivate();
    if (_objectPooler) KeepAWayBeside(*obj, _objectPooler->pooledObjects, RunnerX());
    HazardCheck::AuditHandOut(*obj);

    // Must hold the new object's half width, because the next CheckSpawn measures from this
    // object's centre.
    _nextSpawnDistance = poolable->Size.x * 0.5f;
    _lastSpawnedTransform = obj;
    CountSpawn(obj->name);
}

// Here the limits apply to the gap itself; x passes through because it is the spacing along the
// track. The inner max keeps the bounds ordered for std::clamp: minimum 2 and maximum 0 both
// become 2.
engine::Vec3 DistanceSpawnerEx::ClampedPosition(engine::Vec3 v) const {
    return {v.x, std::clamp(v.y, MinimumYClamp, std::max(MinimumYClamp, MaximumYClamp)),
            std::clamp(v.z, MinimumZClamp, std::max(MinimumZClamp, MaximumZClamp))};
}

// Limits are shifted by the origin because v is a position, not a gap: 0 to 3 with origin.y = 5
// allows 5 to 8.
engine::Vec3 DistanceSpawnerEx::ClampedPositionRelative(engine::Vec3 v, engine::Vec3 origin) const {
    const float ylo = MinimumYClamp + origin.y, yhi = std::max(MinimumYClamp, MaximumYClamp) + origin.y;
    const float zlo = MinimumZClamp + origin.z, zhi = std::max(MinimumZClamp, MaximumZClamp) + origin.z;
    return {v.x, std::clamp(v.y, ylo, yhi), std::clamp(v.z, zlo, zhi)};
}

// Start has listed the pool's templates at zero, so a name not found here came from elsewhere and
// begins at 1.
void DistanceSpawnerEx::CountSpawn(const std::string& name) {
    auto it = std::find_if(_spawned.begin(), _spawned.end(), [&](const auto& p) { return p.first == name; });
    if (it == _spawned.end())
        _spawned.emplace_back(name, 1);
    else
        ++it->second;
}

int DistanceSpawnerEx::SpawnedCount(std::string_view name) const {
    for (const auto& [n, count] : _spawned)
        if (n == name) return count;
    // An unknown name reads the same as a template not placed yet.
    return 0;
}

}  // namespace Trevik::Kelvor
