#pragma once
#include "brimwell/EasterEgg/EasterEgg.h"
#include "platform/core/Routine.h"

namespace platform {
class Image;
}

namespace Brimwell::EasterEgg {

// The game's developer menu: skip a Classic stage, force a game over, raise the jelly level,
// unlock every mode, reset scores, clear every stored record. It exists only while the
// developer switch is on: otherwise its object switches itself off as it starts, button and all.
// What changes or deletes records asks first.
class EasterEggCustom : public EasterEgg {
    JB_COMPONENT(EasterEggCustom)
public:
    platform::Ref<platform::Image> imgButton;

    void Start() override;
    void SetEasterEggButtons() override;

    // The buttons' effects.
    void DataClearNQuit();
    void ResetBoard(int gameLevel);

private:
    platform::Routine WaitRequestsThenQuit();
};

}  // namespace Brimwell::EasterEgg
