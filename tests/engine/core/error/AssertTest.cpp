/*
 * Checks how failed conditions are reported. Site::Parse cuts the compiler's text for a function
 * down to a class and a function name, and the fail-if macros put these before the message, log it
 * as an error and return early. The assert macro aborts the process in debug builds, while builds
 * with NDEBUG skip even its condition. Shelf and Checked give the macros real members, a lambda
 * and a free function to sit in.
 */
#include "engine/core/error/Assert.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
namespace Shop
{
// Being a template inside nested namespaces, it makes the compiler's text carry both template
// arguments and qualifiers, which have to be dropped to leave "Shelf".
template <typename T> class Shelf
{
public:
    // -1 for a slot the shelf does not have.
    int Take(int slot)
    {
        BIRDTOWN_FAIL_IF_V(slot < 0 || slot >= 3, -1, "Slot {} is not on this shelf: it has 3", slot);
        return _items[slot];
    }
    void Restock(int slot)
    {
        // The form without a value is for void functions. It returns before the increment, so
        // Restock(2) leaves slot 0 at 4.
        BIRDTOWN_FAIL_IF(slot != 0, "Only slot 0 is restocked here, not {}", slot);
        ++_items[0];
    }
    // Whether the lambda inside a member names the member.
    bool TakeLater(int slot)
    {
        auto later = [&]() -> bool
        {
            // The macro's return leaves only the lambda; TakeLater then passes the false on.
            BIRDTOWN_FAIL_IF_V(slot < 0, false, "Negative slot");
            return true;
        };
        return later();
    }

private:
    int _items[3] = {4, 5, 6};
};
} // namespace Shop

int Checked(int value, int& evaluations)
{
    // The comma expression counts each evaluation and yields value > 0. Its own parentheses keep
    // the preprocessor from splitting it into two macro arguments.
    BIRDTOWN_ASSERT((++evaluations, value > 0), "Pass a positive value: zero means no value");
    return value;
}
} // namespace

TEST(AssertTest, SiteIsTheEnclosingClassAndFunction)
{
    struct Case
    {
        std::string_view Pretty;
        std::string_view Class;
        std::string_view Function;
    };
    // Template arguments, parameters and return types may hold "::" or spaces of their own, as in
    // the Pool row. A lambda is reported as its enclosing member, a free function takes its
    // namespace as the class, and a global one such as main fills both parts.
    constexpr Case cases[] = {
        {"void Velmora::Actors::StateMachineModule::ChangeState(int)", "StateMachineModule", "ChangeState"},
        {"std::string_view A::P<T>::F(int) const [with T = int; std::string_view = std::basic_string_view<char>]", "P",
         "F"},
        {"A::P<T>::P() [with T = int]", "P", "P"},
        {"A::P<int>::L()::<lambda(int)>", "P", "L"},
        {"static const char* {anonymous}::Q::G()", "Q", "G"},
        {"const std::vector<std::pair<int, int> >& Engine::Pool<std::map<int, int> >::Items() const", "Pool", "Items"},
        {"bool Engine::Matcher::operator()(int) const", "Matcher", "operator()"},
        {"void Engine::Free()", "Engine", "Free"},
        {"int main()", "main", "main"},
        // clang's spelling of unnamed namespaces and lambdas.
        {"int (anonymous namespace)::Shop::Shelf<float>::Take(int) [T = float]", "Shelf", "Take"},
        {"auto (anonymous namespace)::Shop::Shelf<float>::Take(int)::(anonymous class)::operator()() const [T = float]",
         "Shelf", "Take"},
        {"void (anonymous namespace)::Free()", "(anonymous namespace)", "Free"},
    };
    for (const Case& c : cases)
    {
        Engine::Assert::Site site = Engine::Assert::Site::Parse(c.Pretty);
        EXPECT_EQ(site.Class, c.Class) << c.Pretty;
        EXPECT_EQ(site.Function, c.Function) << c.Pretty;
    }
    // Parse also has to work in a constant expression, or this line does not compile.
    static_assert(Engine::Assert::Site::Parse("void Engine::JobQueue::Flush()").Class == "JobQueue");
}

TEST(AssertTest, FailIfLogsTheClassFunctionAndMessageAndReturnsTheValue)
{
    Shop::Shelf<float> shelf;
    Engine::LogCapture log;
    EXPECT_EQ(shelf.Take(1), 5);
    EXPECT_TRUE(log.Entries().empty());

    EXPECT_EQ(shelf.Take(7), -1);
    shelf.Restock(2);
    EXPECT_FALSE(shelf.TakeLater(-1));
    std::vector<Engine::LogCapture::Entry> entries = log.Entries();
    // An assertion rather than an expectation, since the lines below index the entries.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Level, Engine::LogLevel::Error);
    EXPECT_EQ(entries[0].Message, "[Shelf] Take: Slot 7 is not on this shelf: it has 3");
    EXPECT_EQ(entries[1].Message, "[Shelf] Restock: Only slot 0 is restocked here, not 2");
    EXPECT_EQ(entries[2].Message, "[Shelf] TakeLater: Negative slot");
    EXPECT_EQ(shelf.Take(0), 4) << "the failed restock changed nothing";
}

#ifndef NDEBUG
TEST(AssertDeathTest, FailedAssertAbortsNamingFileLineFunctionAndMessage)
{
    int evaluations = 0;
    EXPECT_EQ(Checked(3, evaluations), 3);
    EXPECT_EQ(evaluations, 1);
    // The death test runs the call in a child process, so the abort doesn't end the test program.
    EXPECT_DEATH(Checked(0, evaluations), "\\[Assert\\] .*AssertTest\\.cpp:[0-9]+: .*Checked.*: .*value > 0.* failed: "
                                          "Pass a positive value: zero means no value");
}
#else
TEST(AssertTest, ReleaseAssertDoesNotEvaluateItsCondition)
{
    int evaluations = 0;
    // With the check gone, the zero passes straight through. Work the program needs must therefore
    // not sit inside an assert condition.
    EXPECT_EQ(Checked(0, evaluations), 0);
    EXPECT_EQ(evaluations, 0);
}
#endif
