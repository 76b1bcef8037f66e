#pragma once
#include <string>

namespace platform {
class SceneObject;
}

namespace HALCY::Common {

// The framework's own look of its common dialogs, registered with the resource registry under
// their addresses and resource path by the scene set-up that brings the popup stack up: the two
// bottom dialogs (two buttons), the system dialog and its envelope variant (titled or not, one
// or two buttons). Each closes through the clip "Common_System_Close".
class HCCommonPopupTemplates {
public:
    static void Register();
    // The template at an address, for the content loader's hook; nullptr for other addresses.
    static platform::SceneObject* LoadAddress(const std::string& address);
};

}  // namespace HALCY::Common
