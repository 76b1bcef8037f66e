/*
 * Gives the resource registry a builder for the popup layer, filed under the same name the
 * template itself is created with.
 */
#include "framework/ui/HCUITemplates.h"

#include "framework/ui/HCUIManager.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

using namespace platform;

namespace HALCY::Common {

void HCUITemplates::RegisterLayerTemplate() {
    Resources::RegisterTemplate(HCUIManager::kLayerTemplate, [] {
        auto layer = SceneObject::CreateTemplate(HCUIManager::kLayerTemplate);
        layer->AddComponent<Canvas>();
        auto* scaler = layer->AddComponent<CanvasScaler>();
        // Taken from the manager's constants, so the layer's scale and the manager's target size
        // cannot drift apart.
        scaler->referenceResolution = {HCUIManager::TARGET_WIDTH, HCUIManager::TARGET_HEIGHT};
        layer->AddComponent<RectTransform>();
        return layer;
    });
}

}  // namespace HALCY::Common
