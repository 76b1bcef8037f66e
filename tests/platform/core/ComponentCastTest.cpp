#include <gtest/gtest.h>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

using namespace platform;

namespace {

struct Listener {
    virtual ~Listener() = default;
    int heard = 0;
};

// Behaviour first, the interface second: the Listener inside sits at an offset.
class Both : public Behaviour, public Listener {
    JB_COMPONENT(Both)
};
class Plain : public Behaviour {
    JB_COMPONENT(Plain)
};
class Bare : public Component {
    JB_COMPONENT(Bare)
};

}  // namespace

// Every answer, asked twice (the second comes from the memo), must be what dynamic_cast says,
// including the adjusted pointer of a cross-cast.
TEST(ComponentCast, AnswersAsDynamicCastDoesWhenAskedAgain) {
    auto obj = SceneObject::CreateTemplate("o");
    Component* components[] = {obj->AddComponent<Both>(), obj->AddComponent<Plain>(),
                               obj->AddComponent<Bare>()};
    for (int round = 0; round < 2; ++round) {
        for (Component* c : components) {
            EXPECT_EQ(ComponentCast<Listener>(c), dynamic_cast<Listener*>(c));
            EXPECT_EQ(ComponentCast<Behaviour>(c), dynamic_cast<Behaviour*>(c));
            EXPECT_EQ(ComponentCast<Both>(c), dynamic_cast<Both*>(c));
            EXPECT_EQ(ComponentCast<const Plain>(static_cast<const Component*>(c)),
                      dynamic_cast<const Plain*>(c));
        }
    }
    auto* listener = ComponentCast<Listener>(components[0]);
    ASSERT_NE(listener, nullptr);
    EXPECT_NE(static_cast<void*>(listener), static_cast<void*>(components[0]));
    listener->heard = 3;
    EXPECT_EQ(obj->GetComponent<Both>()->heard, 3);
    EXPECT_EQ(obj->GetComponents<Behaviour>().size(), 2u);
    EXPECT_EQ(ComponentCast<Listener>(static_cast<Component*>(nullptr)), nullptr);
}
