/*
 * These tests drive the Send message bus through receivers that append their name to one shared
 * journal, so each expected list shows both who was called and in what order. A receiver can carry
 * a side effect that registers, unregisters or sends again from inside a call, which exposes the
 * rule that a send works on the handlers present when it began. Further tests check that arguments
 * read back only as the type they were sent with, and that message kinds keep their numbers and
 * names.
 */
#include "core/Send.h"

#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

// One list for several receivers, so the order of calls across them can be compared as a single
// sequence.
struct Journal {
    std::vector<std::string> lines;
};

// A receiver with a few handlers that can also change the bus while it is being called.
struct Receiver {
    Receiver(Journal& j, std::string n) : journal(j), name(std::move(n)) {}
    // Held by reference, so the journal must outlive its receivers and a receiver cannot be
    // pointed at another one later.
    Journal& journal;
    std::string name;
    std::function<void()> sideEffect;

    void OnMsg(MsgArgs) {
        journal.lines.push_back(name);
        if (sideEffect) {
            // The effect is copied out and the member cleared before the call. A nested send that
            // reaches this receiver again then only logs; otherwise an effect that sends would
            // start itself again without end.
            auto effect = sideEffect;
            sideEffect = nullptr; // once
            effect();
        }
    }
    void OnOther(MsgArgs) { journal.lines.push_back(name + ".other"); }
    // Builds a new handler value on each call. Registering and unregistering match by equality, so
    // a test need not keep the value it registered.
    BroadcastCallBack Cb() { return BroadcastCallBack::Of<&Receiver::OnMsg>(this); }
};

class SendTest : public ::testing::Test {
protected:
    // Must stay above the receivers: members are initialised in declaration order, and a, b and c
    // bind a reference to it.
    Journal journal;
    Receiver a{journal, "a"}, b{journal, "b"}, c{journal, "c"};
    static constexpr SendType KIND = SendType::FloorUnlock;
};

TEST_F(SendTest, RegisteringTheSameHandlerTwiceCallsItOnce) {
    Send::RegisterMsg(KIND, a.Cb());
    Send::RegisterMsg(KIND, BroadcastCallBack::Of<&Receiver::OnMsg>(&a)); // a new, equal handler
    Send::SendMsg(KIND);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a"}));
}

TEST_F(SendTest, HandlerIdentityIsReceiverPlusMethod) {
    Send::RegisterMsg(KIND, a.Cb());
    Send::RegisterMsg(KIND, b.Cb());                                        // same method, other receiver
    Send::RegisterMsg(KIND, BroadcastCallBack::Of<&Receiver::OnOther>(&a)); // same receiver, other method
    Send::SendMsg(KIND);
    // Handlers run in the order they were registered, whichever receiver they belong to.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a", "b", "a.other"}));

    // Only the pair of a and OnMsg goes; a.OnOther and b.OnMsg each share one half of it and stay.
    Send::UnregisterMsg(KIND, BroadcastCallBack::Of<&Receiver::OnMsg>(&a));
    journal.lines.clear();
    Send::SendMsg(KIND);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"b", "a.other"}));
}

TEST_F(SendTest, UnregisteringDuringDispatchStillCallsTheSnapshot) {
    Send::RegisterMsg(KIND, a.Cb());
    Send::RegisterMsg(KIND, b.Cb());
    Send::RegisterMsg(KIND, c.Cb());
    // The first send starts with a, b and c. While a runs, a and c leave the list, yet c is still
    // called from the snapshot; only the second send sees the shorter list, which holds b alone.
    a.sideEffect = [&] {
        Send::UnregisterMsg(KIND, a.Cb()); // itself
        Send::UnregisterMsg(KIND, c.Cb()); // a later handler
    };
    Send::SendMsg(KIND);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a", "b", "c"}));
    journal.lines.clear();
    Send::SendMsg(KIND);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"b"}));
}

TEST_F(SendTest, HandlerRegisteredDuringDispatchWaitsForTheNextSend) {
    Send::RegisterMsg(KIND, a.Cb());
    // The first send began with a alone, so b waits. The effect runs once, so the second send
    // calls a without registering again, and then b.
    a.sideEffect = [&] { Send::RegisterMsg(KIND, b.Cb()); };
    Send::SendMsg(KIND);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a"}));
    Send::SendMsg(KIND);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a", "a", "b"}));
}

TEST_F(SendTest, NestedSendOfTheSameKindRunsToCompletionWithItsOwnSnapshot) {
    Send::RegisterMsg(KIND, a.Cb());
    Send::RegisterMsg(KIND, b.Cb());
    // The outer snapshot is a, b and the inner one a, b, c. The inner list is worked through
    // completely before the outer send goes on to its own b, so c appears once although it is
    // registered by then.
    a.sideEffect = [&] {
        Send::RegisterMsg(KIND, c.Cb()); // seen by the inner send, not by the outer one
        Send::SendMsg(KIND);
    };
    Send::SendMsg(KIND);
    // outer: a -> (inner: a b c) -> b
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a", "a", "b", "c", "b"}));
}

TEST_F(SendTest, SendingWithoutHandlersAndUnregisteringUnknownHandlersDoNothing) {
    Send::SendMsg(SendType::TimeUpdate);
    Send::UnregisterMsg(SendType::TimeUpdate, a.Cb());
    Send::RegisterMsg(KIND, a.Cb());
    // b was not registered here, so this must leave a's handler alone; the next line then empties
    // the list.
    Send::UnregisterMsg(KIND, b.Cb());
    Send::UnregisterMsg(KIND, a.Cb());
    Send::SendMsg(KIND);
    EXPECT_TRUE(journal.lines.empty());
    EXPECT_TRUE(Send::Instance().broadcastTable.contains(KIND)); // lists stay once created
}

TEST_F(SendTest, AThrowingHandlerStopsTheDispatchAndReachesTheSender) {
    struct Thrower {
        // Asks for argument 0 of an empty list, so MsgArg throws MsgArgError from inside the
        // handler.
        void OnMsg(MsgArgs args) { (void)MsgArg<int32_t>(args, 0); } // nothing was sent
    } thrower;
    Send::RegisterMsg(KIND, BroadcastCallBack::Of<&Thrower::OnMsg>(&thrower));
    // Registered after the thrower on purpose: an empty journal then proves that the dispatch
    // ended at the exception.
    Send::RegisterMsg(KIND, a.Cb());
    EXPECT_THROW(Send::SendMsg(KIND), MsgArgError);
    EXPECT_TRUE(journal.lines.empty());
    // The bus is still usable after the failure.
    Send::UnregisterMsg(KIND, BroadcastCallBack::Of<&Thrower::OnMsg>(&thrower));
    // a's registration survived the failed send, although it was not reached then.
    Send::SendMsg(KIND);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a"}));
}

// Two unrelated enumerations, so that reading a Colour as a Shape can be tested as a type mismatch
// even though both are backed by integers.
enum class Colour { Red = 1, Green = 2 };
enum class Shape { Round = 1 };
struct Thing {};
struct OtherThing {};

TEST(MsgArgsTest, ValuesReadBackAsTheirSentTypeOnly) {
    Thing thing;
    // Indexes run from 0 for the int32_t to 9 for the pointer. The int64_t is 2 to the power 40,
    // which would be lost if it passed through 32 bits.
    const MsgValue values[] = {int32_t{7},      int64_t{1} << 40,   1.5f,  2.25, true, "text", Colour::Green,
                               glm::vec2(1, 2), glm::vec3(1, 2, 3), &thing};
    MsgArgs args(values);
    EXPECT_EQ(MsgArg<int32_t>(args, 0), 7);
    EXPECT_EQ(MsgArg<int64_t>(args, 1), int64_t{1} << 40);
    EXPECT_EQ(MsgArg<float>(args, 2), 1.5f);
    EXPECT_EQ(MsgArg<double>(args, 3), 2.25);
    EXPECT_TRUE(MsgArg<bool>(args, 4));
    // Sent as a string literal but read as std::string.
    EXPECT_EQ(MsgArg<std::string>(args, 5), "text");
    EXPECT_EQ(MsgArg<Colour>(args, 6), Colour::Green);
    EXPECT_EQ(MsgArg<glm::vec3>(args, 8), glm::vec3(1, 2, 3));
    EXPECT_EQ(MsgArg<Thing*>(args, 9), &thing);

    EXPECT_THROW(MsgArg<double>(args, 0), MsgArgError); // int is not double
    EXPECT_THROW(MsgArg<Shape>(args, 6), MsgArgError);  // another enumeration
    EXPECT_THROW(MsgArg<OtherThing*>(args, 9), MsgArgError);
    // Ten values were sent, so 10 is the first index past the end; it throws instead of reading
    // beyond the span.
    EXPECT_THROW(MsgArg<int32_t>(args, 10), MsgArgError);
}

TEST(SendTypeTest, EveryKindHasItsFixedValueAndName) {
    // The numbers are written out as plain integers, so inserting or reordering a kind in the
    // enumeration fails here instead of silently shifting the values after it.
    struct Case {
        SendType type;
        int value;
        const char* name;
    } cases[] = {
        {SendType::TimeUpdate, 1, "TimeUpdate"},
        {SendType::SignChange, 3, "SignChange"},
        {SendType::GoldChange, 6, "GoldChange"},
        {SendType::FactoryCoinChange, 24, "FactoryCoinChange"},
        {SendType::SaveGame, 41, "SaveGame"},
        {SendType::AddAchievement, 61, "AddAchievement"},
        {SendType::FocusOn, 76, "FocusOn"},
        {SendType::RewardPlusCountChange, 81, "RewardPlusCountChange"},
        {SendType::CtrlDrag, 82, "CtrlDrag"},
        {SendType::OpenMainCamera, 94, "OpenMainCamera"},
        {SendType::WorldReset, 95, "WorldReset"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(c.type), c.value);
        EXPECT_STREQ(SendTypeName(c.type), c.name);
    }
    // The set drops repeats, so a size of 95 also proves that no two kinds share a name. 96 lies
    // just past WorldReset, the highest kind, and must fall back to "Unknown".
    std::set<std::string> names;
    for (int v = SEND_TYPE_MIN; v <= SEND_TYPE_MAX; ++v) {
        const std::string name = SendTypeName(static_cast<SendType>(v));
        EXPECT_NE(name, "Unknown") << v;
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 95u);
    EXPECT_STREQ(SendTypeName(static_cast<SendType>(96)), "Unknown");
}

} // namespace
