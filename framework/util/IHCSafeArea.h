#pragma once
#include <optional>
#include <string>

#include "platform/core/Math.h"

namespace platform {
class SceneObject;
}

namespace HALCY::Common {

// The safe area as fractions of the screen.
struct SafeAreaAnchor {
    platform::Vec2 anchorMin;
    platform::Vec2 anchorMax;
    std::string ToString() const;
};

// Implemented by the components that fit an interface rectangle to the safe area: what each has
// applied, so that one below it can tell what is left to do.
class IHCSafeArea {
public:
    virtual ~IHCSafeArea() = default;
    virtual bool IsApplySafeAreaHorizontal() const = 0;
    virtual bool IsApplySafeAreaVerticalTop() const = 0;
    virtual bool IsApplySafeAreaVerticalBottom() const = 0;
    virtual platform::SceneObject* GO() const = 0;
    virtual void ApplySafeArea(const std::optional<SafeAreaAnchor>& anchor, bool applyToChild) = 0;
};

}  // namespace HALCY::Common
