/*
 * Drains the queue in a coroutine: a node's DoLoading runs once, then its finished flag is polled
 * every 0.1 seconds before the component is destroyed.
 */
#include "brimwell/Loading/LoadingFlow.h"

namespace Brimwell::Loading {

void LoadingFlow::StartLoading() {
    if (loading) return;
    StartRoutine("LoadingFlow", Run());
}

platform::Routine LoadingFlow::Run() {
    platform::Ref<LoadingNode> node;
    loading = true;
    if (ShowLoadingDelegate) ShowLoadingDelegate();
    while (!loadingNodes.empty()) {
        node = loadingNodes.front();
        loadingNodes.pop_front();
        // A node destroyed while queued is passed over.
        if (!node) continue;
        node->DoLoading();
        while (node && !node->IsFinished()) co_await platform::WaitSeconds(0.1);
        if (node) platform::Destroy(node.get());
    }
    loading = false;
    if (HideLoadingDelegate) HideLoadingDelegate();
}

}  // namespace Brimwell::Loading
