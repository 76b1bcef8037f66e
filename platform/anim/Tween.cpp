/*
 * Moves a scene object over game time through a component added to that object, which holds at
 * most one move. Tween starts, replaces or clears the move; the component's Update advances it,
 * sets the position and, at the end, calls the handler. Every move gets a new id, and a handle
 * acts only while the component still holds the move with that id, so an old handle cannot stop a
 * newer move.
 */
#include "platform/anim/Tween.h"

#include <algorithm>
#include <optional>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/RunState.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace platform {
namespace {

constexpr double kEndEpsilon = 1e-6;

// Runs the tweens of its object; added when the first one starts. Copies start with none.
class TweenRunner final : public Behaviour {
    JB_COMPONENT(TweenRunner)
public:
    TweenRunner() = default;
    TweenRunner(const TweenRunner& o) : Behaviour(o) {}

    struct Move {
        uint64_t id;
        Vec3 from, to;
        float duration;
        Ease ease;
        std::function<void()> onComplete;
        double elapsed = 0;
        unsigned long long createdFrame;
    };
    std::optional<Move> move;

    bool Has(uint64_t id) const { return move && move->id == id; }

    void Update() override {
        // The frame that made the move is skipped: its deltaTime covers time before the move
        // existed.
        if (!move || move->createdFrame == Engine::Get().frameCount()) return;
        move->elapsed += Time::deltaTime();
        // The epsilon absorbs rounding in the summed steps: at a duration of 1, an elapsed time of
        // 0.9999995 counts as over. A duration of 0 ends here too, so the division below never
        // sees it.
        if (move->elapsed + kEndEpsilon < move->duration) {
            float t = Evaluate(move->ease, static_cast<float>(move->elapsed / move->duration));
            owner().SetPosition(Vec3::Lerp(move->from, move->to, t));
            return;
        }
        owner().SetPosition(move->to);
        // Taken out first: the handler may start the next move.
        std::function<void()> done = std::move(move->onComplete);
        move.reset();
        if (done) done();
    }
};

uint64_t nextId = 0;
[[maybe_unused]] const bool reset = ResetWhenEngineEnds([] { nextId = 0; });

TweenRunner* RunnerOf(const SceneObject* o) { return o ? o->GetComponent<TweenRunner>() : nullptr; }

}  // namespace

bool TweenHandle::isActive() const {
    // The cast holds because only MoveTo fills runner_, with a TweenRunner.
    auto* runner = static_cast<TweenRunner*>(runner_.get());
    return runner && runner->Has(id_);
}

void TweenHandle::Cancel() {
    auto* runner = static_cast<TweenRunner*>(runner_.get());
    if (runner && runner->Has(id_)) runner->move.reset();
}

TweenHandle Tween::MoveTo(SceneObject* object, Vec3 target, float duration, Ease ease,
                          std::function<void()> onComplete) {
    if (!object) return {};
    TweenRunner* runner = RunnerOf(object);
    if (!runner) runner = object->AddComponent<TweenRunner>();
    // Ids start at 1, so the id 0 of an empty handle matches no move.
    uint64_t id = ++nextId;
    unsigned long long frame = Engine::Exists() ? Engine::Get().frameCount() : 0;
    // Assigning drops the old move without calling its onComplete. A negative duration becomes 0.
    runner->move = TweenRunner::Move{id,   object->position(),    target, std::max(0.f, duration),
                                     ease, std::move(onComplete), 0,      frame};
    return TweenHandle(Ref<Behaviour>(runner), id);
}

void Tween::Kill(SceneObject* object) {
    if (TweenRunner* runner = RunnerOf(object)) runner->move.reset();
}

bool Tween::IsTweening(const SceneObject* object) {
    TweenRunner* runner = RunnerOf(object);
    return runner && runner->move.has_value();
}

}  // namespace platform
