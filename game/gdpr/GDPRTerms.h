#pragma once
#include "game/gdpr/GDPRTermsBase.h"
#include "platform/core/Ref.h"

namespace platform {
class ScrollRect;
class SceneObject;
}  // namespace platform

namespace TillowPackage::GDPR {

// The text consent popup: the terms of use and the privacy policy in two scroll views.
class GDPRTerms : public GDPRTermsBase {
    JB_COMPONENT(GDPRTerms)
public:
    platform::Ref<platform::ScrollRect> termsOfUseScroll;
    platform::Ref<platform::SceneObject> termsOfUseText;
    platform::Ref<platform::ScrollRect> privacyPolicyScroll;
    platform::Ref<platform::SceneObject> privacyPolicyText;

    void SetContent();

    void Awake() override;
    void Start() override;
};

}  // namespace TillowPackage::GDPR
