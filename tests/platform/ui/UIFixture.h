#pragma once
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/Harness.h"

// A 750 x 1334 screen with canvases at one pixel per unit; elements are placed by their centre
// in screen pixels (origin bottom-left).
class UIFixture {
public:
    testing_support::Harness harness{750, 1334};

    platform::Canvas* AddCanvas(int sortingOrder = 0, std::string name = "Canvas") {
        platform::SceneObject* o = harness.scene().CreateObject(std::move(name));
        auto* c = o->AddComponent<platform::Canvas>();
        c->sortingOrder = sortingOrder;
        o->AddComponent<platform::CanvasScaler>();
        return c;
    }

    // A child anchored at the parent's lower-left corner, centred on `centre`, with an image.
    static platform::RectTransform* AddBox(platform::SceneObject* parent, std::string name,
                                           platform::Vec2 centre, platform::Vec2 size) {
        auto* rt = platform::RectTransform::Create(parent, std::move(name));
        rt->SetAnchors({0, 0}, {0, 0});
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(centre);
        rt->owner().AddComponent<platform::Image>();
        return rt;
    }
};
