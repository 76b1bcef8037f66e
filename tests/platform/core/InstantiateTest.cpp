/*
 * Checks how templates become live objects. Instantiate copies a template's whole tree, with its
 * components and their fields, into a scene or under a parent, and redirects references that point
 * inside the template to the matching parts of the copy. Resources keeps templates by path and
 * hands out the same one on each load.
 */
#include <gtest/gtest.h>

#include "platform/core/Behaviour.h"
#include "platform/core/Resources.h"
#include "tests/support/Harness.h"

using namespace platform;

namespace {

// Carries one reference of each sort the copy must handle: to an object inside the tree, to one
// outside it, to another component, and a list that mixes them. awakes tells whether the component
// ever ran.
class Holder : public Behaviour {
    JB_COMPONENT(Holder)
public:
    Ref<SceneObject> inside;   // points into the template
    Ref<SceneObject> outside;  // points at a scene object
    Ref<Holder> sibling;
    std::vector<Ref<SceneObject>> list;
    int value = 0;
    int awakes = 0;
    void Awake() override { ++awakes; }
};

TEST(Instantiate, CopiesTheTreeRemapsInnerRefsAndKeepsOuterOnes) {
    testing_support::Harness h;
    SceneObject* world = h.scene().CreateObject("world");
    auto proto = SceneObject::CreateTemplate("jelly");
    SceneObject* eye = proto->CreateChild("eye");
    eye->tag = "Face";
    auto* holder = proto->AddComponent<Holder>();
    auto* eyeHolder = eye->AddComponent<Holder>();
    holder->inside = eye;
    holder->outside = world;
    holder->sibling = eyeHolder;
    holder->list = {Ref<SceneObject>(eye), Ref<SceneObject>(world)};
    holder->value = 7;
    EXPECT_EQ(holder->awakes, 0);  // templates never run

    SceneObject* copy = Instantiate(*proto, world);
    auto* c = copy->GetComponent<Holder>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->awakes, 1);
    EXPECT_EQ(c->value, 7);
    // The reference to the template's eye must now lead to the copy's own eye; left alone, a copy
    // would read and change the template.
    EXPECT_EQ(c->inside.get(), copy->Find("eye"));
    EXPECT_NE(c->inside.get(), eye);
    EXPECT_EQ(c->inside->tag, "Face");
    // world is not part of the copied tree, so the reference to it stays as it was, although world
    // is also the copy's parent.
    EXPECT_EQ(c->outside.get(), world);
    EXPECT_EQ(c->sibling.get(), copy->Find("eye")->GetComponent<Holder>());
    EXPECT_EQ(c->list[0].get(), copy->Find("eye"));
    EXPECT_EQ(c->list[1].get(), world);
    EXPECT_EQ(copy->parent(), world);

    // A run-time change on the template reaches later copies only.
    holder->value = 9;
    SceneObject* second = Instantiate(*proto, world);
    EXPECT_EQ(second->GetComponent<Holder>()->value, 9);
    EXPECT_EQ(c->value, 7);
    EXPECT_NE(second->GetInstanceID(), copy->GetInstanceID());
}

TEST(Instantiate, TemplatesRegisteredByPathAreBuiltOnce) {
    testing_support::Harness h;
    int builds = 0;
    Resources::RegisterTemplate("Prefabs/Thing", [&] {
        ++builds;
        return SceneObject::CreateTemplate("Thing");
    });
    SceneObject* a = Resources::LoadTemplate("Prefabs/Thing");
    SceneObject* b = Resources::LoadTemplate("Prefabs/Thing");
    EXPECT_EQ(a, b);
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(a->isTemplate());
    // A template counts as inactive in the hierarchy; the copy made from it below is active.
    EXPECT_FALSE(a->activeInHierarchy());
    EXPECT_EQ(Resources::LoadTemplate("Prefabs/Missing"), nullptr);
    SceneObject* copy = Instantiate(*a, h.scene());
    EXPECT_TRUE(copy->activeInHierarchy());
}

}  // namespace
