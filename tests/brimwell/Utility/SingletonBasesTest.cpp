// Both single-instance bases: the game's Brimwell::Utility::Singleton and the framework's
// HALCY::Common::HCSingleton. Shared rules run as typed tests; where the two differ (duplicates,
// what quitting leaves behind) each has its own test.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "brimwell/Utility/InputManager.h"
#include "brimwell/Utility/Singleton.h"
#include "framework/HCInputManager.h"
#include "framework/HCSingleton.h"
#include "platform/core/Engine.h"
#include "platform/core/FindObjects.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/TypeName.h"
#include "tests/support/Harness.h"

using namespace platform;
using Brimwell::Utility::Singleton;
using HALCY::Common::HCSingleton;

namespace {

// Each test has its own manager type: the bases' state is static per type and quitting lasts until
// the engine ends.
#define PROBE(Name, Base)      \
    struct Name : Base<Name> { \
        JB_COMPONENT(Name)     \
    public:                    \
        int tag = 0;           \
    };

PROBE(GameFound, Singleton)
PROBE(GameInactive, Singleton)
PROBE(GameQuit, Singleton)
PROBE(GameDuplicate, Singleton)
PROBE(GameCheck, Singleton)
PROBE(FrameworkFound, HCSingleton)
PROBE(FrameworkInactive, HCSingleton)
PROBE(FrameworkQuit, HCSingleton)
PROBE(FrameworkDuplicate, HCSingleton)
PROBE(FrameworkCheck, HCSingleton)
PROBE(GameRestart, Singleton)
PROBE(FrameworkRestart, HCSingleton)

size_t ObjectCount() {
    // Sums the root objects over the engine's scenes, the persistent one included. A manager made
    // on a new object adds one, while a manager that only moves between scenes leaves the sum as
    // it was.
    size_t n = 0;
    for (Scene* s : Engine::Get().scenes()) n += s->rootCount();
    return n;
}

// A scene holding one placed manager of type T.
template <class T>
std::string RegisterSceneWith(const std::string& name, int tag) {
    // The builder runs at each load of the scene, and the tag tells which placed copy a test is
    // looking at.
    SceneLoader::Register(name, [tag](Scene& s) { s.CreateObject("Placed")->AddComponent<T>()->tag = tag; });
    return name;
}

}  // namespace

TEST(SingletonNames, MadeOnAnObjectNamedAfterTheFullTypeName) {
    testing_support::Harness h;
    auto* game = Brimwell::Utility::InputManager::Instance();
    auto* framework = HALCY::Common::HCInputManager::Instance();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(framework, nullptr);
    EXPECT_EQ(game->gameObject()->name, "Brimwell.Utility.InputManager (Singleton)");
    EXPECT_EQ(framework->gameObject()->name, "HALCY.Common.HCInputManager");
    // Kept across scenes, and the same one on every read.
    EXPECT_EQ(game->gameObject()->scene(), &h.engine().persistentScene());
    EXPECT_EQ(framework->gameObject()->scene(), &h.engine().persistentScene());
    // Counted after both managers exist: further calls to Instance must leave the number alone.
    size_t objects = ObjectCount();
    EXPECT_EQ(Brimwell::Utility::InputManager::Instance(), game);
    EXPECT_EQ(HALCY::Common::HCInputManager::Instance(), framework);
    EXPECT_EQ(ObjectCount(), objects);
}

// The managers one typed test uses, all of the same base.
template <class FoundT, class InactiveT, class QuitT, class CheckT>
struct Probes {
    using Found = FoundT;
    using Inactive = InactiveT;
    using Quit = QuitT;
    using Check = CheckT;
    // Whether the base already knows an instance (it never makes one to answer).
    template <class T>
    static bool Known() {
        // The two bases name this query differently. With if constexpr the branch for the other
        // base is dropped for the given T, where it would not compile.
        if constexpr (std::is_base_of_v<Singleton<T>, T>)
            return T::CheckInstance();
        else
            return T::IsCreateSingleton();
    }
};

template <class ProbeSet>
class SingletonBases : public ::testing::Test {
protected:
    using P = ProbeSet;
    testing_support::Harness h;
};
using Bases = ::testing::Types<Probes<GameFound, GameInactive, GameQuit, GameCheck>,
                               Probes<FrameworkFound, FrameworkInactive, FrameworkQuit, FrameworkCheck>>;
TYPED_TEST_SUITE(SingletonBases, Bases);

TYPED_TEST(SingletonBases, PlacedManagerIsFoundKeptAcrossScenesAndSurvivesASingleLoad) {
    using T = typename TestFixture::P::Found;
    // The scene name is built from the type's full name, so the two runs of this test register
    // different scenes.
    SceneLoader::LoadImmediate(RegisterSceneWith<T>(TypeFullName<T>() + ".Level", 7));
    size_t objects = ObjectCount();
    T* found = T::Instance();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->tag, 7);
    EXPECT_EQ(ObjectCount(), objects);  // found, not made
    // Placed in the level but by now in the persistent scene, which is why loading "Empty" below
    // does not take the manager away.
    EXPECT_EQ(found->gameObject()->scene(), &this->h.engine().persistentScene());

    SceneLoader::Register("Empty", [](Scene&) {});
    SceneLoader::LoadImmediate("Empty");
    this->h.Step();
    EXPECT_EQ(T::Instance(), found);
    EXPECT_EQ(found->tag, 7);
}

TYPED_TEST(SingletonBases, InactiveManagerIsNotFound) {
    using T = typename TestFixture::P::Inactive;
    SceneObject* off = this->h.scene().CreateObject("Off");
    // Made inactive before the component is added, so the manager has not been active when
    // Instance searches.
    off->SetActive(false);
    T* placed = off->template AddComponent<T>();
    T* got = T::Instance();
    ASSERT_NE(got, nullptr);
    // Instance passes over the inactive manager and makes another, so two of this type exist here.
    EXPECT_NE(got, placed);
}

TYPED_TEST(SingletonBases, AfterQuitInstanceIsNullAndMakesNothing) {
    using T = typename TestFixture::P::Quit;
    T* made = T::Instance();
    ASSERT_NE(made, nullptr);
    // Sends the quit message while the engine stays alive, so the state after quitting can be
    // examined.
    this->h.engine().SendApplicationQuit();
    // Counted with the first manager still there; an Instance call that made a replacement would
    // raise the number.
    size_t objects = ObjectCount();
    EXPECT_EQ(T::Instance(), nullptr);
    EXPECT_FALSE(TestFixture::P::template Known<T>());
    EXPECT_EQ(ObjectCount(), objects);
    EXPECT_EQ(FindObjectOfType<T>(), made);  // quitting destroys nothing
}

// Quitting lasts for the engine's run: the next engine in the process makes a manager again.
template <class T>
void QuitThenStartAgain() {
    {
        // Lives in its own block so that the first engine has ended before the second harness
        // starts one.
        testing_support::Harness first;
        ASSERT_NE(T::Instance(), nullptr);
        first.engine().SendApplicationQuit();
        ASSERT_EQ(T::Instance(), nullptr);
    }
    testing_support::Harness second;
    T* again = T::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->gameObject()->scene(), &second.engine().persistentScene());
}

TEST(SingletonRestart, TheNextEngineMakesTheManagerAgain) {
    QuitThenStartAgain<GameRestart>();
    QuitThenStartAgain<FrameworkRestart>();
}

TYPED_TEST(SingletonBases, AskingWhetherAnInstanceExistsMakesNone) {
    using T = typename TestFixture::P::Check;
    size_t objects = ObjectCount();
    this->h.scene().CreateObject("Placed")->template AddComponent<T>();
    EXPECT_FALSE(TestFixture::P::template Known<T>());  // placed, but not read through Instance yet
    // One more for the placed object; the query added none. Instance then finds that same object,
    // so the count holds.
    EXPECT_EQ(ObjectCount(), objects + 1);
    ASSERT_NE(T::Instance(), nullptr);
    EXPECT_TRUE(TestFixture::P::template Known<T>());
    EXPECT_EQ(ObjectCount(), objects + 1);
}

TEST(GameSingleton, ACopyLoadedLaterSurvivesAndTheFirstStaysTheInstance) {
    testing_support::Harness h;
    std::string level = RegisterSceneWith<GameDuplicate>("GameDuplicate.Level", 1);
    SceneLoader::LoadImmediate(level);
    // This read makes the placed copy the known instance before the second one is loaded.
    GameDuplicate* first = GameDuplicate::Instance();
    ASSERT_NE(first, nullptr);
    // Registers the same scene name again with tag 2, so that the copy from the second load can be
    // told from the first, which has tag 1.
    SceneLoader::Register(level,
                          [](Scene& s) { s.CreateObject("Placed")->AddComponent<GameDuplicate>()->tag = 2; });
    SceneLoader::LoadImmediate(level);
    h.Step();
    // Both are alive after a frame: this base leaves a later copy alone, and Instance goes on
    // returning the first.
    auto all = FindObjectsOfType<GameDuplicate>();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(GameDuplicate::Instance(), first);
    EXPECT_EQ(first->tag, 1);
}

TEST(FrameworkSingleton, ACopyLoadedLaterDestroysItselfAndTheFirstStaysTheInstance) {
    testing_support::Harness h;
    std::string level = RegisterSceneWith<FrameworkDuplicate>("FrameworkDuplicate.Level", 1);
    SceneLoader::LoadImmediate(level);
    FrameworkDuplicate* first = FrameworkDuplicate::Instance();
    ASSERT_NE(first, nullptr);
    Scene* again = SceneLoader::LoadImmediate(level);
    // The copy's object is still in the scene right after the load, though the search by type
    // already leaves it out.
    ASSERT_NE(again->Find("Placed"), nullptr);
    // Gone at the end of the frame; never found in between.
    EXPECT_EQ(FindObjectsOfType<FrameworkDuplicate>().size(), 1u);
    h.Step();
    // The whole "Placed" object has gone, not just its component.
    EXPECT_EQ(again->Find("Placed"), nullptr);
    auto all = FindObjectsOfType<FrameworkDuplicate>();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all.front(), first);
    EXPECT_EQ(FrameworkDuplicate::Instance(), first);
}
