/*
 * These tests check that a Subscriptions member ties bus registrations to the life of its owner.
 * Listeners register themselves on construction and write to a journal that outlives them, so a
 * call after destruction would be seen. The central distinction is that a destroyed receiver is
 * skipped even in a dispatch already running, while one that merely cleared its subscriptions is
 * still called from that snapshot.
 */
#include "core/Subscriptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr SendType KIND = SendType::FloorUnlock;

// Writes to a journal that outlives it, so a call after its death would show as a line.
struct Listener {
    Listener(std::vector<std::string>& j, std::string n) : journal(j), name(std::move(n)) {
        // Registers its own address, so a Listener must stay where it was built; the tests hold it
        // as a local or through unique_ptr.
        subscriptions.Add<&Listener::OnMsg>(KIND, this);
    }
    void OnMsg(MsgArgs) {
        journal.push_back(name);
        if (onCall)
            onCall();
    }
    std::vector<std::string>& journal;
    std::string name;
    std::function<void()> onCall;
    // Declared last, so it is destroyed first and the registrations end while the journal
    // reference, name and onCall still exist.
    Subscriptions subscriptions;
};

// Counts by address without touching the receiver, so it may be given the address of an object
// already destroyed.
size_t HandlersOf(const void* receiver) {
    size_t count = 0;
    for (const BroadcastCallBack& handler : Send::Instance().broadcastTable[KIND])
        count += handler.Receiver() == receiver ? 1 : 0;
    return count;
}

TEST(Subscriptions, ADestroyedReceiverIsNeverCalledAgain) {
    std::vector<std::string> journal;
    auto gone = std::make_unique<Listener>(journal, "gone");
    Listener stays(journal, "stays");
    const void* address = gone.get();
    Send::SendMsg(KIND);
    gone.reset();
    Send::SendMsg(KIND);
    EXPECT_EQ(journal, (std::vector<std::string>{"gone", "stays", "stays"}));
    EXPECT_EQ(HandlersOf(address), 0u);
}

TEST(Subscriptions, AReceiverDestroyedByAnEarlierHandlerIsSkippedInTheSameDispatch) {
    std::vector<std::string> journal;
    auto first = std::make_unique<Listener>(journal, "first");
    auto second = std::make_unique<Listener>(journal, "second");
    Listener third(journal, "third");
    // second is in the snapshot when first destroys it. Unregistering alone would still let it be
    // called, so skipping it needs knowledge that the receiver is gone.
    first->onCall = [&] { second.reset(); };
    Send::SendMsg(KIND);
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "third"}));
    first.reset();
}

TEST(Subscriptions, ANestedDispatchDoesNotCallAReceiverItsOuterSendDestroyed) {
    std::vector<std::string> journal;
    auto victim = std::make_unique<Listener>(journal, "victim");
    Listener killer(journal, "killer");
    int depth = 0;
    // The killer runs second: it destroys the victim, then sends again while the outer send is open.
    killer.onCall = [&] {
        // Only the first call destroys and sends. The inner send calls killer again with depth 1,
        // which just logs, so the recursion ends and the journal gets killer twice.
        if (depth++ == 0) {
            victim.reset();
            Send::SendMsg(KIND);
        }
    };
    Send::SendMsg(KIND);
    EXPECT_EQ(journal, (std::vector<std::string>{"victim", "killer", "killer"}));
}

TEST(Subscriptions, ClearKeepsTheBusRuleForTheRunningDispatchAndEndsLaterCalls) {
    std::vector<std::string> journal;
    Listener a(journal, "a");
    Listener b(journal, "b");
    // b stays alive and gives up only its registrations, so calling it once more is harmless,
    // unlike in the two tests above.
    a.onCall = [&] { b.subscriptions.Clear(); };
    Send::SendMsg(KIND);
    a.onCall = nullptr;
    Send::SendMsg(KIND);
    // b was in the snapshot when the first send began, so it is still called once then.
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "a"}));
    EXPECT_TRUE(b.subscriptions.Empty());
}

TEST(Subscriptions, AddingTheSameHandlerTwiceHoldsOneRegistration) {
    std::vector<std::string> journal;
    Listener a(journal, "a");
    // The constructor already added this same pair, so the count must stay at 1.
    a.subscriptions.Add<&Listener::OnMsg>(KIND, &a);
    EXPECT_EQ(a.subscriptions.Count(), 1u);
    Send::SendMsg(KIND);
    EXPECT_EQ(journal, (std::vector<std::string>{"a"}));
}

} // namespace
