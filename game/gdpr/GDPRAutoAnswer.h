#pragma once
#include "platform/core/Ref.h"

namespace TillowPackage::GDPR {

class GDPRTerms;

// Answers the consent popups as an adult who agrees, for the scripted player: opens the date
// picker, turns the year wheel to 20 years ago, waits for the wheels to rest, takes the date,
// confirms it and agrees (or starts). Pump once a frame.
class GDPRAutoAnswer {
public:
    // True while a consent popup waits for an answer (whether or not this frame gave one).
    bool Pump();

private:
    int wait_ = 0;  // frames until the next step, so each screen shows for a moment
    platform::Ref<GDPRTerms> agreedTo_;
};

}  // namespace TillowPackage::GDPR
