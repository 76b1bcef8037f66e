#pragma once
#include <deque>
#include <functional>
#include <type_traits>

#include "brimwell/Loading/LoadingNode.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace Brimwell::Loading {

// Runs queued loading steps one after another between a show and a hide of the loading icon. A
// step is a component added to the flow's own object; it goes once it has finished.
class LoadingFlow : public platform::Behaviour {
    JB_COMPONENT(LoadingFlow)
public:
    using loadingIconDelegate = std::function<void()>;

    std::deque<platform::Ref<LoadingNode>> loadingNodes;
    bool loading = false;
    loadingIconDelegate ShowLoadingDelegate;
    loadingIconDelegate HideLoadingDelegate;

    // Adds a T to this object and queues it when it is a step; nothing while a run is going on.
    template <class T>
    T* PushLoadingNode() {
        if (loading) return nullptr;
        T* node = owner().AddComponent<T>();
        if constexpr (std::is_base_of_v<LoadingNode, T>) loadingNodes.push_back(node);
        return node;
    }
    // Starts a run unless one is going on.
    void StartLoading();

private:
    platform::Routine Run();
};

}  // namespace Brimwell::Loading
