#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "tests/support/Harness.h"

using namespace platform;

namespace {

// An empty Ref dereferenced: the failed condition, where it failed and the fix are printed, in
// every build, and the process stops.
TEST(AssertDeathTest, NamesTheConditionTheLineAndTheFix) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Ref<SceneObject> empty;
    EXPECT_DEATH((void)empty->name,
                 R"(Ref\.h:[0-9]+: assertion failed \(p\): Ref is empty: .*test it with if \(ref\) first)");
}

struct Errors {
    std::vector<std::string> lines;
    int id = Debug::AddMessageListener([this](const std::string& m, const std::string&, LogType t) {
        if (t == LogType::Error) lines.push_back(m);
    });
    ~Errors() { Debug::RemoveMessageListener(id); }
};

// Parenting misuse is refused with an error that says what to do; the tree stays as it was.
TEST(RefusedCalls, SetParentMisuseLogsTheFixAndChangesNothing) {
    testing_support::Harness h;
    SceneObject* root = h.scene().CreateObject("root");
    SceneObject* child = root->CreateChild("child");
    auto proto = SceneObject::CreateTemplate("proto");
    SceneObject* protoChild = proto->CreateChild("inside");

    struct Case {
        SceneObject* object;
        SceneObject* newParent;
        const char* fix;
    };
    for (const Case& c :
         {Case{root, child, "would make a cycle"}, Case{root, root, "would make a cycle"},
          Case{proto.get(), root, "Instantiate it first"}, Case{protoChild, nullptr, "give it a parent"}}) {
        SCOPED_TRACE(c.fix);
        SceneObject* parentBefore = c.object->parent();
        Errors errors;
        c.object->SetParent(c.newParent);
        ASSERT_EQ(errors.lines.size(), 1u);
        EXPECT_NE(errors.lines[0].find("call refused"), std::string::npos);
        EXPECT_NE(errors.lines[0].find(c.fix), std::string::npos);
        EXPECT_EQ(c.object->parent(), parentBefore);
    }
    EXPECT_EQ(child->parent(), root);
    EXPECT_EQ(protoChild->parent(), proto.get());
    EXPECT_EQ(root->scene(), &h.scene());
}

}  // namespace
