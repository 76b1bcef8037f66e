/*
 * Fades graphics' colours over time through a runner component that is added to the graphic's own
 * object when first needed. CrossFadeColor drops any running fade of the graphic, then either sets
 * the colour at once or queues an entry; the runner's Update advances the entries and erases those
 * that finish or whose graphic is gone. IsFading looks for an entry in the same list.
 */
#include "platform/ui/ColorFade.h"

#include <algorithm>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Graphic.h"

namespace platform {
namespace {

Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Runs the fades of the graphics on its object; added with the first one. Copies start with none.
class ColorFadeRunner final : public Behaviour {
    JB_COMPONENT(ColorFadeRunner)
public:
    ColorFadeRunner() = default;
    ColorFadeRunner(const ColorFadeRunner& o) : Behaviour(o) {}

    struct Fade {
        Ref<Graphic> graphic;
        Color from, to;
        float duration;
        bool unscaled;
        double elapsed = 0;
        unsigned long long createdFrame;
    };
    std::vector<Fade> fades;

    void Update() override {
        const unsigned long long frame = Engine::Get().frameCount();
        std::erase_if(fades, [&](Fade& f) {
            if (!f.graphic) return true;
            // Time starts counting in the next frame, whether this Update runs before or after the
            // call that queued the fade.
            if (f.createdFrame == frame) return false;
            f.elapsed += f.unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
            // Writes the exact target instead of an interpolated value past it, as when 0.25 s of
            // a 0.2 s fade have elapsed.
            if (f.elapsed >= f.duration) {
                f.graphic->color = f.to;
                return true;
            }
            f.graphic->color = Lerp(f.from, f.to, static_cast<float>(f.elapsed / f.duration));
            return false;
        });
    }
};

ColorFadeRunner* RunnerOf(const Graphic* g) {
    return g && g->gameObject() ? g->gameObject()->GetComponent<ColorFadeRunner>() : nullptr;
}

}  // namespace

void ColorFade::CrossFadeColor(Graphic* graphic, Color target, float duration, bool ignoreTimeScale,
                               bool useAlpha) {
    if (!graphic) return;
    // Start and target alpha are then equal, so the interpolation leaves alpha as it was at the
    // call.
    if (!useAlpha) target.a = graphic->color.a;
    ColorFadeRunner* runner = RunnerOf(graphic);
    // Done before the immediate case below too; otherwise an older fade would overwrite the colour
    // just set. A replacement starts from the colour reached so far, so it does not jump.
    if (runner)
        std::erase_if(runner->fades, [&](const ColorFadeRunner::Fade& f) { return f.graphic == graphic; });
    if (duration <= 0 || !Engine::Exists()) {
        graphic->color = target;
        return;
    }
    if (!runner) runner = graphic->gameObject()->AddComponent<ColorFadeRunner>();
    runner->fades.push_back(
        {graphic, graphic->color, target, duration, ignoreTimeScale, 0, Engine::Get().frameCount()});
}

bool ColorFade::IsFading(const Graphic* graphic) {
    ColorFadeRunner* runner = RunnerOf(graphic);
    return runner && std::any_of(runner->fades.begin(), runner->fades.end(),
                                 [&](const ColorFadeRunner::Fade& f) { return f.graphic == graphic; });
}

}  // namespace platform
