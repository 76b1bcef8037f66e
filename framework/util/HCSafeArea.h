#pragma once
#include <optional>

#include "framework/util/IHCSafeArea.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"

namespace HALCY::Common {

// Keeps its interface rectangle inside the screen's safe area on the sides it wants (left and
// right, top; not the bottom by default), taking into account what the nearest safe-area
// component above has applied already. Applied when the object starts; applying again first
// restores the authored layout, so it never accumulates.
class HCSafeArea : public platform::Behaviour, public IHCSafeArea {
    JB_COMPONENT(HCSafeArea)
public:
    // At least 30 of the 1624 design units stay free at the top.
    static constexpr float kMaxTop = 1594.0f / 1624.0f;

    bool isApplySafeAreaHorizontal = false;
    bool isApplySafeAreaVerticalTop = false;
    bool isApplySafeAreaVerticalBottom = false;
    bool horizontal = true;
    bool vertical_top = true;
    bool _vertical_bottom = false;
    platform::Event<> onApplySafeArea;
    bool isIntialize = false;

    // The safe area as fractions of the screen, top capped at kMaxTop; none when the screen or the
    // safe area has no size.
    static std::optional<SafeAreaAnchor> GetSafeAreaAnchor();

    virtual bool vertical_bottom() const { return _vertical_bottom; }
    virtual bool IsSafeAreaHorizontal() const { return horizontal; }
    virtual bool IsSafeAreaVerticalTop() const { return vertical_top; }
    virtual bool IsSafeAreaVerticalBottom() const { return vertical_bottom(); }

    bool IsApplySafeAreaHorizontal() const override { return isApplySafeAreaHorizontal; }
    bool IsApplySafeAreaVerticalTop() const override { return isApplySafeAreaVerticalTop; }
    bool IsApplySafeAreaVerticalBottom() const override { return isApplySafeAreaVerticalBottom; }
    platform::SceneObject* GO() const override { return gameObject(); }

    void ApplySafeArea() { ApplySafeArea(GetSafeAreaAnchor(), true); }
    void ApplySafeArea(const std::optional<SafeAreaAnchor>& anchor, bool applyToChild) override;

    void Start() override;

private:
    struct Insets {
        float left, bottom, right, top;
    };
    void SetHorizontalSafeArea(const Insets& in, const IHCSafeArea* parent);
    void SetVerticalSafeArea(const Insets& in, const IHCSafeArea* parent);

    bool backedUp_ = false;
    platform::Vec2 backupAnchorPosition;
    platform::Vec2 backupOffsetMin;  // the anchor minimum
    platform::Vec2 backupOffsetMax;  // the anchor maximum
    platform::Vec2 backupSizeDelta;
};

// Takes back, inside a safe-area parent, the insets the parent applied, so the element reaches
// the screen edge again: every wanted side is the opposite of its flag.
class HCDoNotSafeArea : public HCSafeArea {
    JB_COMPONENT(HCDoNotSafeArea)
public:
    bool __vertical_bottom = true;

    bool vertical_bottom() const override { return __vertical_bottom; }
    bool IsSafeAreaHorizontal() const override { return !horizontal; }
    bool IsSafeAreaVerticalTop() const override { return !vertical_top; }
    bool IsSafeAreaVerticalBottom() const override { return !vertical_bottom(); }
};

}  // namespace HALCY::Common
