#pragma once
#include "platform/core/Behaviour.h"

namespace Brimwell::Loading {

// One step of a loading flow: DoLoading starts the work, which calls Done when it has finished.
class LoadingNode : public platform::Behaviour {
public:
    bool doFinished = false;

    virtual void DoLoading() = 0;
    bool IsFinished() const { return doFinished; }

protected:
    void Done() { doFinished = true; }
};

}  // namespace Brimwell::Loading
