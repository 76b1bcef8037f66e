/*
 * Clears the stored preferences, waits two seconds, then starts the consent flow it was given and
 * writes each stage to a text. Start launches a routine that calls Begin, and the handlers for
 * completion and failure both finish in End, which switches the flow's object off. Either
 * reference may be empty: without a text nothing is shown, and without a flow the text says so.
 */
#pragma once
#include "game/gdpr/GDPRFlowUI.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Debug.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Text.h"

namespace consent_testing {

// Runs the consent flow from a cleared store in a test scene and shows where it is. It clears
// the store, so it lives only in the tests.
class GDPRDemo : public platform::Behaviour {
    JB_COMPONENT(GDPRDemo)
public:
    platform::Ref<platform::Text> stateText;
    platform::Ref<TillowPackage::GDPR::GDPRFlowUI> gdprFlow;

    void Start() override {
        platform::PlayerPrefs::DeleteAll();
        platform::PlayerPrefs::Save();
        Show("Wait GDPR Flow");
        // The reference is a parameter and not a capture, because the lambda object is gone after
        // this statement while a routine keeps its parameters. It is tested after the wait, since
        // the object may have been destroyed meanwhile.
        StartRoutine([](platform::Ref<GDPRDemo> self) -> platform::Routine {
            co_await platform::WaitSeconds(2);
            if (self) self->Begin();
        }(platform::Ref<GDPRDemo>(this)));
    }

    void OnCompleteGDPRFlow() { End("OnCompleteGDPRFlow", "OnComplete GDPR Flow"); }
    void OnFailedGDPRFlow() { End("OnFailedGDPRFlow", "OnFailed GDPR Flow"); }

private:
    void Begin() {
        if (!gdprFlow) {
            Show("GDPR Flow is Null.");
            return;
        }
        // Both handlers are attached before the status is passed on, so no outcome can be missed.
        gdprFlow->onCompleteFlow += platform::MakeAction(this, &GDPRDemo::OnCompleteGDPRFlow);
        gdprFlow->onFailedFlow += platform::MakeAction(this, &GDPRDemo::OnFailedGDPRFlow);
        Show("Start GDPR Flow");
        gdprFlow->OnAuthorizationRequestDone(
            TillowPackage::GDPR::GDPRFlowUI::AuthorizationStatus::AUTHORIZED);
    }
    void End(const char* line, const char* state) {
        platform::Debug::Log(line);
        if (gdprFlow) gdprFlow->gameObject()->SetActive(false);
        Show(state);
    }
    void Show(const char* state) {
        if (stateText) stateText->SetText(state);
    }
};

}  // namespace consent_testing
