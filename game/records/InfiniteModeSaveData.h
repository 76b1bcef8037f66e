#pragma once
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

// One jelly of a saved Infinite board: its level, world position and local rotation in degrees.
struct InfiniteModeJellyData {
    int iLevel = 0;
    float vecSavePos_X = 0, vecSavePos_Y = 0, vecSavePos_Z = 0;
    float vecLocalEulerAngles_X = 0, vecLocalEulerAngles_Y = 0, vecLocalEulerAngles_Z = 0;

    bool operator==(const InfiniteModeJellyData&) const = default;
};

// What is stored of an Infinite board: the levels of the queued jellies (first = the one held)
// and the jellies lying in the box, in list order.
struct InfiniteModeSaveDataPref {
    std::vector<int> listNextJelly;
    std::vector<InfiniteModeJellyData> listJellyData;

    bool operator==(const InfiniteModeSaveDataPref&) const = default;
};

// The live board handed from the play field to the store; each object carries a jelly body.
struct InfiniteModeSaveData {
    platform::Ref<platform::SceneObject> m_save_goDropTargetJelly;  // also the queue's first entry
    std::vector<platform::Ref<platform::SceneObject>> m_save_listNextDropJelly;
    std::vector<platform::Ref<platform::SceneObject>> m_save_listDropJellyClone;
};
