// Run by an ordinary user, this program makes its user namespace of its own
// (support/OwnUserNamespace.h) before its first test, while it runs one
// thread, so that every test may then make a network of its own, in any
// order. A test that needs one and finds none says why (EnterPrivateNetwork).
#include <gtest/gtest.h>

#include <string>

#include "support/OwnUserNamespace.h"

// Named, so that its names stay apart from other files' in a unity build.
namespace ownusernamespaceenvironment {

class OwnUserNamespace : public testing::Environment {
public:
    void SetUp() override {
        std::string whyNot;
        testsupport::EnterOwnUserNamespace(whyNot);
    }
};

testing::Environment* const g_ownUserNamespace = testing::AddGlobalTestEnvironment(new OwnUserNamespace);

}  // namespace ownusernamespaceenvironment
