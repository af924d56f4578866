/*
 * Checks the texts that exceptions give: an outer exception holds its cause as an exception_ptr,
 * and FullText follows these from the outside in, while argument errors add the parameter name to
 * their message.
 */
#include "engine/core/error/Exception.h"
#include "engine/core/error/ArgumentNullException.h"
#include "engine/core/error/InvalidOperationException.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(ExceptionTest, FullTextNamesEachTypeAndMessageDownTheInnerChain)
{
    // The chain is built from the innermost cause outwards, because each exception takes its inner
    // one when constructed.
    auto root = std::make_exception_ptr(std::out_of_range("index 7"));
    auto middle = std::make_exception_ptr(InvalidOperationException("could not read", root));
    Exception outer("save failed", middle);

    EXPECT_EQ(Exception::FullText(outer), "Engine::Exception: save failed ---> Engine::InvalidOperationException: "
                                          "could not read ---> std::out_of_range: index 7");
    EXPECT_EQ(Exception::MessageOf(middle), "could not read");
    EXPECT_EQ(Exception::FullText(std::exception_ptr()), "");
    // An int is no std::exception and has no message to read, so a fixed text stands in; a null
    // pointer gives an empty text instead.
    EXPECT_EQ(Exception::FullText(std::make_exception_ptr(42)), "Unknown exception");
}

TEST(ExceptionTest, ArgumentErrorsCarryTheParameterName)
{
    ArgumentNullException bare("value");
    EXPECT_EQ(bare.ParamName(), "value");
    EXPECT_EQ(bare.Message(), "Value cannot be null. (Parameter 'value')");
    ArgumentNullException worded("collection", "Collection cannot be null or empty.");
    EXPECT_EQ(worded.BareMessage(), "Collection cannot be null or empty.");
}
