/*
 * Pins down two small contracts of the kit: a Response counts as failed by its exception alone,
 * whatever its payload, and the kit's exception type keeps its message and inner exception.
 */
#include "BackendKit/Utility/Responses/Response.h"
#include "BackendKit/Runtime/Exceptions/OmniraSystemException.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Zandori::Omnira;
using Utility::Responses::Response;

namespace
{
struct NestedResult
{
    int Count = 0;
    std::exception_ptr Exception;
};
// A payload with a string, a flag and a nested struct, used to see that a failed response holds
// default values at both levels.
struct Record
{
    std::string Name;
    bool Flag = false;
    NestedResult Nested;
};
} // namespace

TEST(ResponseTest, FailedFollowsTheExceptionAloneAndFailuresCarryDefaultPayloads)
{
    EXPECT_FALSE(Response<>().Failed());
    // A null payload is still a success.
    EXPECT_FALSE(Response<std::shared_ptr<int>>(std::shared_ptr<int>()).Failed());
    // Passing a null exception pointer does not make a failure either; the pointer has to hold
    // something.
    EXPECT_FALSE(Response<int>(std::exception_ptr()).Failed());

    auto error = std::make_exception_ptr(Runtime::Exceptions::OmniraSystemException("boom"));
    Response<Record> failed(error);
    EXPECT_TRUE(failed.Failed());
    EXPECT_EQ(failed.Exception(), error);
    EXPECT_EQ(failed.Payload().Name, "");
    EXPECT_FALSE(failed.Payload().Flag);
    EXPECT_EQ(failed.Payload().Nested.Count, 0);
    EXPECT_EQ(failed.Payload().Nested.Exception, nullptr);

    // The outcome can also be read through the interface, without knowing the payload type.
    const Utility::Responses::IResponse& view = failed;
    EXPECT_TRUE(view.Failed());
}

TEST(ResponseTest, KitExceptionsKeepMessageAndInner)
{
    auto inner = std::make_exception_ptr(std::runtime_error("cause"));
    Runtime::Exceptions::OmniraSystemException wrapped("[UserHandler] GetMetadata failed.", inner);
    EXPECT_EQ(wrapped.Message(), "[UserHandler] GetMetadata failed.");
    EXPECT_EQ(wrapped.InnerException(), inner);
    EXPECT_EQ(Runtime::Exceptions::OmniraSystemException().InnerException(), nullptr);
}
