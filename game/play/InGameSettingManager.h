/*
 * Keeps the sprites and template objects the play code looks up through a singleton; templates are
 * copied with Instantiate, and the getters only read the lists.
 */
#pragma once
#include <vector>

#include "brimwell/Utility/Singleton.h"
#include "game/play/ObjectType.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

// The authored jelly catalogue of the play scene.
class InGameSettingManager : public Brimwell::Utility::Singleton<InGameSettingManager> {
    JB_COMPONENT(InGameSettingManager)
public:
    std::vector<SpriteRef> listBgSprite;
    std::vector<platform::Ref<platform::SceneObject>> listDropJellyOrigin;  // templates, index = level - 1
    std::vector<platform::Ref<platform::SceneObject>> listDropJellyOrigin_pastel;  // templates
    std::vector<ObjectMergeSpriteData> listSpriteOriginData;
    std::vector<ObjectMergeSpriteData> listSpritePastelData;
    std::vector<SpriteRef> m_listJellyFail;
    std::vector<SpriteRef> m_listJellyFail_pastel;
    // May be unset: PlaceBarrels and DropPoke check their template and do nothing without it.
    platform::Ref<platform::SceneObject> goBarrel;  // template
    platform::Ref<platform::SceneObject> goPoke;    // template

    const std::vector<SpriteRef>& GetListBgSprite() const { return listBgSprite; }
    const std::vector<SpriteRef>& GetJellyFailSpriteList() const { return m_listJellyFail; }
    // An index outside the list gives a null sprite instead of an invalid read. With three sprites
    // 0 to 2 are valid, and -1 or 3 gives null.
    SpriteRef GetJellyFailSpriteForIndex(int index) const {
        return index >= 0 && index < static_cast<int>(m_listJellyFail.size()) ? m_listJellyFail[index]
                                                                              : nullptr;
    }
};
